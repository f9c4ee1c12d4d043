#include "model/ExactDecimal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/X87Bits.h"

namespace quelmar {

namespace {

// An unsigned integer of any size in 32-bit limbs, least significant first,
// with no leading zero limb; only what the conversion needs.
class BigInt {
 public:
  explicit BigInt(std::uint32_t v = 0) {
    if (v) limbs_.push_back(v);
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOf10(std::int64_t n) {
    for (; n >= 9; n -= 9) MultiplyAdd(1000000000, 0);
    std::uint32_t rest = 1;
    while (n-- > 0) rest *= 10;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits == 0) return;
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  // this -= other, for other <= this.
  void Subtract(const BigInt& other) {
    std::uint32_t borrow = 0;
    for (std::size_t k = 0; k < limbs_.size(); ++k) {
      const std::uint64_t o = std::uint64_t{k < other.limbs_.size() ? other.limbs_[k] : 0} + borrow;
      borrow = limbs_[k] < o;
      limbs_[k] = static_cast<std::uint32_t>(limbs_[k] - o);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
  }

  bool IsZero() const { return limbs_.empty(); }

  friend bool operator>=(const BigInt& a, const BigInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    return !std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                         b.limbs_.rend());
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// Decimal positions (powers of ten) that can matter. A value of at least
// 10^4933 overflows the 64-bit significand's range (its largest value is
// about 1.19e4932). A value below 10^-1200 is far below half of double's
// least subnormal, and so is its rounding: it is stored as zero. Above it,
// every 64-bit-significand value and half-way point that can decide the
// rounding ends at a decimal position of -1140 or higher, so digits below
// position -1200 can only tell whether something non-zero follows.
constexpr std::int64_t OverflowPosition = 4933;
constexpr std::int64_t LowestPosition = -1200;

}  // namespace

std::optional<double> DecimalToDouble(bool negative, std::string_view integer, std::string_view fraction,
                                      int exponent) {
  const double zero = negative ? -0.0 : 0.0;
  std::string digits;
  digits.reserve(integer.size() + fraction.size());
  digits.append(integer).append(fraction);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return zero;
  const std::size_t last = digits.find_last_not_of('0');
  // The significant digits d_first..d_last; the value is their integer
  // times 10^scale, and the leading digit stands at position `leading`.
  std::int64_t scale = std::int64_t{exponent} - static_cast<std::int64_t>(fraction.size()) +
                       static_cast<std::int64_t>(digits.size() - 1 - last);
  const std::int64_t count = static_cast<std::int64_t>(last - first + 1);
  const std::int64_t leading = scale + count - 1;
  if (leading >= OverflowPosition) return std::nullopt;
  if (leading < LowestPosition) return zero;

  std::int64_t kept = count;
  if (scale < LowestPosition) {
    kept = leading - LowestPosition + 1;
    scale = LowestPosition;
  }
  // Whether non-zero digits were dropped: the last digit is never zero.
  bool sticky = kept < count;

  BigInt a, b(1);
  for (std::int64_t k = 0; k < kept;) {
    std::uint32_t chunk = 0, factor = 1;
    for (int n = 0; n < 9 && k < kept; ++n, ++k) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[first + static_cast<std::size_t>(k)] - '0');
      factor *= 10;
    }
    a.MultiplyAdd(factor, chunk);
  }
  if (scale >= 0)
    a.MultiplyByPowerOf10(scale);
  else
    b.MultiplyByPowerOf10(-scale);

  // The value is a / b. Align them so that b <= a < 2b; the value is then
  // (a / b) × 2^binaryExponent with the quotient in [1, 2).
  std::int64_t binaryExponent = a.BitLength() - b.BitLength();
  if (binaryExponent > 0)
    b.ShiftLeft(binaryExponent);
  else
    a.ShiftLeft(-binaryExponent);
  if (!(a >= b)) {
    a.ShiftLeft(1);
    --binaryExponent;
  }
  // 64 quotient bits, a rounding bit, and whether anything is left.
  std::uint64_t significand = 0;
  bool roundBit = false;
  for (int bit = 0; bit < 65; ++bit) {
    const bool one = a >= b;
    if (one) a.Subtract(b);
    a.ShiftLeft(1);
    if (bit < 64)
      significand = (significand << 1) | one;
    else
      roundBit = one;
  }
  sticky = sticky || !a.IsZero();
  if (roundBit && (sticky || (significand & 1))) {
    if (++significand == 0) {
      significand = 1ULL << 63;
      ++binaryExponent;
    }
  }
  if (binaryExponent > X87Bias) return std::nullopt;

  const X87Bits value{significand,
                      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (binaryExponent + X87Bias))};
  return std::bit_cast<double>(X87ToDoubleBits(value));
}

}  // namespace quelmar
