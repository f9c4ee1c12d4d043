#pragma once
// The x87 80-bit format and its arithmetic, in software: for CPUs whose long
// double is something else (binary128 on aarch64 and riscv64, double-double
// on ppc64el, plain double on armhf). Every operation gives the bits that x87
// gives with its default control word (64-bit precision, round to nearest
// even, every exception masked): subnormals, infinities, the default NaN and
// x87's choice between two NaN operands included. Integer operations only;
// unsigned __int128 where the compiler has it, 32-bit halves elsewhere.
// Pseudo-denormals, unnormals and the other encodings x87 itself never makes
// are not given a meaning.
#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "model/X87Bits.h"

namespace quelmar {

namespace soft {

// 128-bit unsigned arithmetic on two halves.
struct U128 {
  std::uint64_t hi = 0, lo = 0;
};

// The full product from 32-bit halves, for CPUs without a 128-bit type.
constexpr U128 MultiplyByHalves(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffff) + (p10 & 0xffffffff);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffff)};
}

constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return MultiplyByHalves(a, b);
#endif
}

constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo), lo};
}

constexpr U128 Subtract(U128 a, U128 b) { return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo}; }

constexpr int CountLeadingZeros(U128 a) {
  return a.hi ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

constexpr U128 ShiftLeft(U128 a, int n) {  // 0 <= n < 128
  if (n == 0) return a;
  if (n >= 64) return {a.lo << (n - 64), 0};
  return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

// Shifted right with every bit shifted out or-ed into the lowest bit, so
// that rounding still sees that something non-zero was there.
constexpr U128 ShiftRightJamming(U128 a, int n) {
  if (n == 0) return a;
  if (n >= 128) return {0, (a.hi | a.lo) != 0};
  if (n >= 64) {
    const std::uint64_t lost = (n == 64 ? 0 : a.hi << (128 - n)) | a.lo;
    return {0, (n == 64 ? a.hi : a.hi >> (n - 64)) | (lost != 0)};
  }
  const std::uint64_t lost = a.lo << (64 - n);
  return {a.hi >> n, (a.hi << (64 - n)) | (a.lo >> n) | (lost != 0)};
}

// The sum of two finite non-zero values, each significand × 2^(exponent − 63)
// with bit 63 of the significand set: exact but for the bits shifted out of
// the smaller one, which are jammed into the lowest bit. The result is
// value × 2^(exponent − 127) with bit 127 set, or a zero value.
struct WideSum {
  U128 value;
  int exponent;
  bool sign;
};

constexpr WideSum AddSignificands(bool signA, int exponentA, std::uint64_t a, bool signB, int exponentB,
                                  std::uint64_t b) {
  if (exponentB > exponentA || (exponentB == exponentA && b > a)) {
    const bool s = signA;
    signA = signB;
    signB = s;
    const int e = exponentA;
    exponentA = exponentB;
    exponentB = e;
    const std::uint64_t m = a;
    a = b;
    b = m;
  }
  // One bit of headroom above the larger operand for the carry.
  const U128 big{a >> 1, a << 63};
  const int distance = exponentA - exponentB;
  const U128 small = ShiftRightJamming({b >> 1, b << 63}, distance < 128 ? distance : 128);
  const U128 s = signA == signB ? Add(big, small) : Subtract(big, small);
  if (s.hi == 0 && s.lo == 0) return {s, 0, false};
  const int shift = CountLeadingZeros(s);
  return {ShiftLeft(s, shift), exponentA + 1 - shift, signA};
}

}  // namespace soft

class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  constexpr explicit SoftExtended(X87Bits bits) : bits_(bits) {}
  constexpr SoftExtended(double v) : bits_(FromIeee<52, 11>(std::bit_cast<std::uint64_t>(v))) {}
  constexpr SoftExtended(float v) : bits_(FromIeee<23, 8>(std::bit_cast<std::uint32_t>(v))) {}
  template <std::integral T>
  constexpr SoftExtended(T v) : bits_(FromInteger(v)) {}

  constexpr X87Bits Bits() const { return bits_; }
  constexpr explicit operator double() const { return std::bit_cast<double>(X87ToDoubleBits(bits_)); }
  constexpr explicit operator float() const { return std::bit_cast<float>(X87ToFloatBits(bits_)); }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Sum(a, b, false); }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return Sum(a, b, true); }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Product(a, b); }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Quotient(a, b); }
  constexpr SoftExtended operator-() const {
    return SoftExtended(X87Bits{bits_.significand, static_cast<std::uint16_t>(bits_.signExponent ^ 0x8000)});
  }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == Order::Equal; }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == Order::Less; }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == Order::Greater; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    const Order o = Compare(a, b);
    return o == Order::Less || o == Order::Equal;
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    const Order o = Compare(a, b);
    return o == Order::Greater || o == Order::Equal;
  }

  friend constexpr SoftExtended fabs(SoftExtended a) {
    return SoftExtended(
        X87Bits{a.bits_.significand, static_cast<std::uint16_t>(a.bits_.signExponent & 0x7fff)});
  }

  // Nearest integer, ties to even; a NaN, an infinity or a value outside
  // int64 gives INT64_MIN, x87's integer indefinite.
  friend constexpr std::int64_t llrint(SoftExtended a) {
    const Parts p = Unpack(a.bits_);
    if (p.kind == Kind::Zero) return 0;
    if (p.kind != Kind::Finite || p.exponent >= 63) return INT64_MIN;
    if (p.exponent < -1) return 0;
    const int shift = 63 - p.exponent;  // 1 to 64
    const std::uint64_t whole = shift == 64 ? 0 : p.significand >> shift;
    const std::uint64_t rest = shift == 64 ? p.significand : p.significand << (64 - shift);
    const std::uint64_t half = std::uint64_t{1} << 63;
    const std::uint64_t rounded = whole + (rest > half || (rest == half && (whole & 1)));
    if (rounded >> 63) return INT64_MIN;
    return p.sign ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
  }

 private:
  enum class Kind { Zero, Finite, Infinite, NaN };
  enum class Order { Less, Equal, Greater, Unordered };
  // A finite non-zero value is significand × 2^(exponent − 63), the
  // significand normalised (bit 63 set) even for an x87 subnormal.
  struct Parts {
    Kind kind;
    bool sign;
    int exponent;
    std::uint64_t significand;
  };

  static constexpr std::uint64_t Top = std::uint64_t{1} << 63, Quiet = std::uint64_t{1} << 62;
  static constexpr X87Bits DefaultNaN{Top | Quiet, 0xffff};

  static constexpr X87Bits Make(bool sign, int biased, std::uint64_t significand) {
    return {significand, static_cast<std::uint16_t>((sign ? 0x8000 : 0) | biased)};
  }
  static constexpr X87Bits Zero(bool sign) { return Make(sign, 0, 0); }
  static constexpr X87Bits Infinity(bool sign) { return Make(sign, X87MaxExponent, Top); }

  static constexpr Parts Unpack(X87Bits b) {
    const bool sign = b.signExponent >> 15;
    const int biased = b.signExponent & X87MaxExponent;
    const std::uint64_t m = b.significand;
    if (biased == X87MaxExponent) return {(m << 1) == 0 ? Kind::Infinite : Kind::NaN, sign, 0, m};
    if (m == 0) return {Kind::Zero, sign, 0, 0};
    const int shift = std::countl_zero(m);
    return {Kind::Finite, sign, (biased == 0 ? 1 : biased) - X87Bias - shift, m << shift};
  }

  // Rounds value × 2^(exponent − 127), the value's bit 127 set, to the
  // format: ties to even, x87 subnormals below 2^-16382, infinity above.
  static constexpr X87Bits Round(bool sign, int exponent, soft::U128 v) {
    int biased = exponent + X87Bias;
    if (biased < 1) {
      v = soft::ShiftRightJamming(v, 1 - biased < 128 ? 1 - biased : 128);
      biased = 0;
    }
    std::uint64_t m = v.hi;
    if (v.lo > Top || (v.lo == Top && (m & 1))) {
      if (++m == 0) {
        m = Top;
        ++biased;
      } else if (biased == 0 && m == Top) {
        biased = 1;  // rounded up into the least normal
      }
    }
    if (biased >= X87MaxExponent) return Infinity(sign);
    return Make(sign, biased, m);
  }

  template <int FractionBits, int ExponentBits>
  static constexpr X87Bits FromIeee(std::uint64_t bits) {
    constexpr int bias = (1 << (ExponentBits - 1)) - 1;
    constexpr int maxField = (1 << ExponentBits) - 1;
    const bool sign = (bits >> (FractionBits + ExponentBits)) & 1;
    const int field = static_cast<int>((bits >> FractionBits) & maxField);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << FractionBits) - 1);
    if (field == maxField) {
      if (fraction == 0) return Infinity(sign);
      return Make(sign, X87MaxExponent, Top | Quiet | (fraction << (63 - FractionBits)));  // loading quiets
    }
    if (field == 0) {
      if (fraction == 0) return Zero(sign);
      const int shift = std::countl_zero(fraction);
      return Make(sign, 1 - bias - FractionBits + 63 - shift + X87Bias, fraction << shift);
    }
    return Make(sign, field - bias + X87Bias, Top | (fraction << (63 - FractionBits)));
  }

  template <std::integral T>
  static constexpr X87Bits FromInteger(T v) {
    bool negative = false;
    std::uint64_t magnitude = static_cast<std::uint64_t>(v);
    if constexpr (std::is_signed_v<T>) {
      negative = v < 0;
      if (negative) magnitude = 0 - magnitude;
    }
    if (magnitude == 0) return Zero(false);
    const int shift = std::countl_zero(magnitude);
    return Make(negative, 63 - shift + X87Bias, magnitude << shift);
  }

  // Of two operands one or both NaN: a quiet NaN wins over a signalling
  // one, then the larger significand, then the positive sign; the result
  // is quiet.
  static constexpr SoftExtended PropagateNaN(X87Bits a, X87Bits b) {
    const Kind ka = Unpack(a).kind, kb = Unpack(b).kind;
    X87Bits r = a;
    if (ka != Kind::NaN) {
      r = b;
    } else if (kb == Kind::NaN) {
      const bool qa = a.significand & Quiet, qb = b.significand & Quiet;
      if (qa != qb)
        r = qa ? a : b;
      else if (a.significand != b.significand)
        r = a.significand > b.significand ? a : b;
      else
        r = a.signExponent < b.signExponent ? a : b;
    }
    r.significand |= Quiet;
    return SoftExtended(r);
  }

  static constexpr SoftExtended Sum(SoftExtended x, SoftExtended y, bool subtract) {
    const Parts a = Unpack(x.bits_);
    Parts b = Unpack(y.bits_);
    if (a.kind == Kind::NaN || b.kind == Kind::NaN) return PropagateNaN(x.bits_, y.bits_);
    b.sign ^= subtract;
    if (a.kind == Kind::Infinite) {
      if (b.kind == Kind::Infinite && a.sign != b.sign) return SoftExtended(DefaultNaN);
      return SoftExtended(Infinity(a.sign));
    }
    if (b.kind == Kind::Infinite) return SoftExtended(Infinity(b.sign));
    if (a.kind == Kind::Zero) {
      if (b.kind == Kind::Zero) return SoftExtended(Zero(a.sign && b.sign));
      return SoftExtended(
          X87Bits{y.bits_.significand,
                  static_cast<std::uint16_t>((y.bits_.signExponent & 0x7fff) | (b.sign ? 0x8000 : 0))});
    }
    if (b.kind == Kind::Zero) return x;
    const soft::WideSum s =
        soft::AddSignificands(a.sign, a.exponent, a.significand, b.sign, b.exponent, b.significand);
    if (s.value.hi == 0) return SoftExtended(Zero(false));
    return SoftExtended(Round(s.sign, s.exponent, s.value));
  }

  static constexpr SoftExtended Product(SoftExtended x, SoftExtended y) {
    const Parts a = Unpack(x.bits_), b = Unpack(y.bits_);
    if (a.kind == Kind::NaN || b.kind == Kind::NaN) return PropagateNaN(x.bits_, y.bits_);
    const bool sign = a.sign != b.sign;
    if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
      if (a.kind == Kind::Zero || b.kind == Kind::Zero) return SoftExtended(DefaultNaN);
      return SoftExtended(Infinity(sign));
    }
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return SoftExtended(Zero(sign));
    const soft::U128 p = soft::Multiply(a.significand, b.significand);
    const int shift = p.hi >> 63 ? 0 : 1;
    return SoftExtended(Round(sign, a.exponent + b.exponent + 1 - shift, soft::ShiftLeft(p, shift)));
  }

  static constexpr SoftExtended Quotient(SoftExtended x, SoftExtended y) {
    const Parts a = Unpack(x.bits_), b = Unpack(y.bits_);
    if (a.kind == Kind::NaN || b.kind == Kind::NaN) return PropagateNaN(x.bits_, y.bits_);
    const bool sign = a.sign != b.sign;
    if (a.kind == Kind::Infinite) return SoftExtended(b.kind == Kind::Infinite ? DefaultNaN : Infinity(sign));
    if (b.kind == Kind::Infinite) return SoftExtended(Zero(sign));
    if (b.kind == Kind::Zero) return SoftExtended(a.kind == Kind::Zero ? DefaultNaN : Infinity(sign));
    if (a.kind == Kind::Zero) return SoftExtended(Zero(sign));
    int exponent = a.exponent - b.exponent;
    if (b.significand == Top) return SoftExtended(Round(sign, exponent, {a.significand, 0}));
    // Long division, one quotient bit at a time: 64 bits, a rounding bit
    // and whether a remainder is left. The remainder needs 65 bits.
    std::uint64_t rest = a.significand;
    bool carry = false;
    if (a.significand < b.significand) {
      --exponent;
      carry = rest >> 63;
      rest <<= 1;
    }
    std::uint64_t q = 0;
    for (int k = 0; k < 64; ++k) {
      const bool one = carry || rest >= b.significand;
      if (one) rest -= b.significand;
      q = (q << 1) | one;
      carry = rest >> 63;
      rest <<= 1;
    }
    const bool half = carry || rest >= b.significand;
    if (half) {
      rest -= b.significand;
      carry = false;
    }
    const bool sticky = carry || rest != 0;
    return SoftExtended(Round(sign, exponent, {q, (half ? Top : 0) | sticky}));
  }

  static constexpr Order Compare(SoftExtended x, SoftExtended y) {
    const Parts a = Unpack(x.bits_), b = Unpack(y.bits_);
    if (a.kind == Kind::NaN || b.kind == Kind::NaN) return Order::Unordered;
    if (a.kind == Kind::Zero && b.kind == Kind::Zero) return Order::Equal;
    if (a.sign != b.sign) return a.sign ? Order::Less : Order::Greater;
    const std::uint16_t ea = x.bits_.signExponent & 0x7fff, eb = y.bits_.signExponent & 0x7fff;
    Order magnitude = Order::Equal;
    if (ea != eb || x.bits_.significand != y.bits_.significand)
      magnitude =
          ea < eb || (ea == eb && x.bits_.significand < y.bits_.significand) ? Order::Less : Order::Greater;
    if (!a.sign || magnitude == Order::Equal) return magnitude;
    return magnitude == Order::Less ? Order::Greater : Order::Less;
  }

  X87Bits bits_;
};

}  // namespace quelmar
