// The voltage fields' key filter: for any character and any current text,
// a character passes only if it is backspace, "-", a digit, or the decimal
// separator while the text holds none; the same input gets the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "panel/VoltageKeys.h"

namespace {

char32_t Take(const std::uint8_t*& data, std::size_t& size) {
  char32_t c = 0;
  for (int k = 0; k < 4 && size > 0; ++k, ++data, --size) c = c << 8 | *data;
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char32_t separators[] = {U'.', U',', U'\u066b', U'\u00b7'};
  const char32_t separator = separators[data[0] % 4];
  ++data, --size;
  const char32_t ch = Take(data, size);
  std::u32string text;
  while (size > 0) text.push_back(Take(data, size));

  const bool accepted = quelmar::AcceptVoltageKey(ch, text, separator);
  const bool hasSeparator = text.find(separator) != std::u32string::npos;
  const bool expected =
      ch == 8 || ch == U'-' || (ch >= U'0' && ch <= U'9') || (ch == separator && !hasSeparator);
  if (accepted != expected) std::abort();
  if (quelmar::AcceptVoltageKey(ch, text, separator) != accepted) std::abort();
  return 0;
}
