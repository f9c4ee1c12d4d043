#pragma once
// Numbers as text through to_chars, never through the locale.
#include <charconv>
#include <string>

namespace quelmar::bench {

inline std::string Fixed(double value, int digits) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits).ptr;
  return std::string(text, end);
}

inline std::string Whole(long long value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace quelmar::bench
