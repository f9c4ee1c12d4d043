#pragma once
// Sizes of the random tables that tests compare against a reference:
// QUELMAR_TABLE_SCALE=N makes them N times larger, for a long run by hand.
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace quelmar::testing {

inline int TableScale() {
  const char* text = std::getenv("QUELMAR_TABLE_SCALE");
  int scale = 1;
  if (text) std::from_chars(text, text + std::strlen(text), scale);
  return scale < 1 ? 1 : scale;
}

inline int TableSize(int n) { return n * TableScale(); }

}  // namespace quelmar::testing
