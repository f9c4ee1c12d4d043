#include "panel/VoltageKeys.h"

namespace quelmar {

bool AcceptVoltageKey(char32_t ch, std::u32string_view currentText, char32_t separator) {
  if (ch == separator) return currentText.find(separator) == std::u32string_view::npos;
  // "-" goes anywhere and any number of times; the parser judges the result.
  return ch == Backspace || ch == U'-' || (ch >= U'0' && ch <= U'9');
}

}  // namespace quelmar
