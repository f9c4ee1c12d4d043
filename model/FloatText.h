#pragma once
// The voltage fields' number reader: optional blanks, an optional sign,
// digits with at most one decimal separator, an optional exponent, optional
// blanks. The value is computed with a 64-bit significand and then stored
// as double, so a value beyond double's range but within Ext's becomes an
// infinity without error.
#include <optional>
#include <string>
#include <string_view>

namespace quelmar {

// The separator may be any non-empty text (the user's locale decides).
std::optional<double> ParseFloatText(std::string_view text, std::string_view separator);

// "'TEXT' is not a valid floating point value"
std::string InvalidFloatMessage(std::string_view text);

}  // namespace quelmar
