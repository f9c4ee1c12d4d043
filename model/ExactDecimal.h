#pragma once
// Exact decimal-to-binary conversion of a voltage's digits: the value is
// rounded once, to nearest with ties to even, to the 64-bit significand, then
// stored as double. Only integer operations, so every CPU and compiler gives
// the same bits.
#include <optional>
#include <string_view>

namespace quelmar {

// The value of [-]INTEGER.FRACTION × 10^exponent (either digit string may be
// empty); nothing when it overflows the 64-bit significand's range. A value
// within that range but beyond double's becomes an infinity.
std::optional<double> DecimalToDouble(bool negative, std::string_view integer, std::string_view fraction,
                                      int exponent);

}  // namespace quelmar
