#pragma once
// What may be typed into a voltage field: backspace, "-", the digits and one
// decimal separator. No Qt here, so the rule can be exercised on its own.
#include <string_view>

namespace quelmar {

inline constexpr char32_t Backspace = 8;

// True when the character ch may go into a field whose text is currentText;
// false means it is swallowed (with a beep).
bool AcceptVoltageKey(char32_t ch, std::u32string_view currentText, char32_t separator);

}  // namespace quelmar
