/*
 * Appends numbers to the caller's string, leaving its earlier text in place. Decimal forms come
 * straight from std::to_chars, which ignores the locale; hex forms first copy the value's bits
 * into an integer of the same size and then print that at a fixed width.
 */
#include "tools/trace/Numbers.h"

#include <charconv>
#include <cstring>

namespace quelmar::trace {

namespace {

template <typename Bits>
void AppendBits(std::string& s, Bits bits) {
  char buf[2 * sizeof(Bits)];
  char digits[2 * sizeof(Bits)];
  const auto end = std::to_chars(digits, digits + sizeof digits, bits, 16).ptr;
  const std::size_t len = static_cast<std::size_t>(end - digits);
  // The digits are laid right-aligned over zeros, as to_chars writes no leading ones: 0.0f yields
  // the single digit 0 and still prints as 00000000.
  std::memset(buf, '0', sizeof buf);
  std::memcpy(buf + sizeof buf - len, digits, len);
  s.append(buf, sizeof buf);
}

template <typename Float>
void AppendDecimal(std::string& s, Float v) {
  char buf[64];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

void AppendHex(std::string& s, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  AppendBits(s, bits);
}

void AppendHex(std::string& s, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  AppendBits(s, bits);
}

void AppendShortest(std::string& s, double v) { AppendDecimal(s, v); }
void AppendShortest(std::string& s, float v) { AppendDecimal(s, v); }

void AppendInt(std::string& s, long long v) {
  char buf[24];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void AppendUnsigned(std::string& s, std::uint64_t v) {
  char buf[24];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace quelmar::trace
