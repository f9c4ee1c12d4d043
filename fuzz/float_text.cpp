// Fuzzes the voltage parser with any bytes, once with "." and once with ","
// as the decimal separator. Besides "no crash, no sanitizer report" it checks
// what every answer must satisfy:
//   - the same text always gives the same answer, bit for bit;
//   - a rejected text gets the message with the text in it;
//   - an accepted text gives a value, never a NaN;
//   - an independent reading of the grammar agrees on accept and reject,
//     on the sign and on where the value must overflow, saturate or vanish;
//   - the value is within one unit in the last place of std::from_chars's
//     double, and a text of digits alone parses to exactly from_chars's long
//     double rounded to double;
//   - a leading "-" negates, a leading "+" and surrounding blanks change
//     nothing, and "," as separator reads like "." with the two swapped.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "model/FloatText.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text, std::string_view separator) {
  std::fprintf(stderr, "float_text: %s (separator '%.*s', text of %zu bytes: '%.*s')\n", what,
               static_cast<int>(separator.size()), separator.data(), text.size(),
               static_cast<int>(text.size() < 200 ? text.size() : 200), text.data());
  std::abort();
}

#define CHECK(cond, what)                     \
  do {                                        \
    if (!(cond)) Fail(what, text, separator); \
  } while (0)

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

bool Same(const std::optional<double>& a, const std::optional<double>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || Bits(*a) == Bits(*b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The grammar read independently of the parser: the parts of the number, or
// nothing when the text does not follow the grammar.
struct Reading {
  bool negative = false;
  std::string digits;  // integer and fraction digits together
  long pointAt = 0;    // how many of them are integer digits
  long exponent = 0;   // signed
};

std::optional<Reading> Read(std::string_view t, std::string_view separator) {
  Reading r;
  std::size_t p = 0;
  while (p < t.size() && t[p] == ' ') ++p;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) r.negative = t[p++] == '-';
  while (p < t.size() && IsDigit(t[p])) r.digits += t[p++];
  r.pointAt = static_cast<long>(r.digits.size());
  bool any = !r.digits.empty();
  if (t.compare(p, separator.size(), separator) == 0) {
    p += separator.size();
    any = true;
    while (p < t.size() && IsDigit(t[p])) r.digits += t[p++];
  }
  if (!any) return std::nullopt;
  if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
    ++p;
    bool negative = false;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
    long e = 0;
    while (p < t.size() && IsDigit(t[p]) && e < 500) e = e * 10 + (t[p++] - '0');
    r.exponent = negative ? -e : e;
  }
  while (p < t.size() && t[p] == ' ') ++p;
  if (p != t.size()) return std::nullopt;
  return r;
}

// The decimal exponent of the leading non-zero digit; nothing for a zero.
std::optional<long> Magnitude(const Reading& r) {
  const std::size_t k = r.digits.find_first_not_of('0');
  if (k == std::string::npos) return std::nullopt;
  return r.pointAt - 1 - static_cast<long>(k) + r.exponent;
}

// "[-]digits e exponent" with the decimal point moved into the exponent.
std::string Plain(const Reading& r) {
  std::string s = r.negative ? "-" : "";
  s += r.digits.empty() ? "0" : r.digits;
  s += 'e';
  s += std::to_string(r.exponent - (static_cast<long>(r.digits.size()) - r.pointAt));
  return s;
}

void CheckOne(std::string_view text, std::string_view separator) {
  const std::optional<double> got = quelmar::ParseFloatText(text, separator);
  CHECK(Same(got, quelmar::ParseFloatText(text, separator)), "the same text gave two answers");

  if (!got) {
    const std::string message = quelmar::InvalidFloatMessage(text);
    std::string expected = "'";
    expected.append(text).append("' is not a valid floating point value");
    CHECK(message == expected, "wrong message for a rejected text");
  } else {
    CHECK(!std::isnan(*got), "accepted as NaN");
  }

  const std::optional<Reading> reading = Read(text, separator);
  if (!reading) {
    CHECK(!got, "accepted a text outside the grammar");
  } else {
    const std::optional<long> magnitude = Magnitude(*reading);
    if (!magnitude) {
      CHECK(got && *got == 0 && std::signbit(*got) == reading->negative,
            "zero digits must read as a signed zero");
    } else if (*magnitude >= 4933) {
      CHECK(!got, "accepted a value beyond the 64-bit significand's range");
    } else if (*magnitude <= 4931) {
      CHECK(got, "rejected a text within range");
      CHECK(std::signbit(*got) == reading->negative, "wrong sign");
      if (*magnitude >= 309) CHECK(std::isinf(*got), "a value beyond double must be an infinity");
      if (*magnitude <= -325) CHECK(*got == 0, "a value below double's least must be zero");
      if (*magnitude >= -300 && *magnitude <= 300) {
        const std::string plain = Plain(*reading);
        double direct = 0;
        const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), direct);
        CHECK(ec == std::errc{} && end == plain.data() + plain.size(), "reference conversion failed");
        CHECK(*got == direct || *got == std::nextafter(direct, 0.0) ||
                  *got == std::nextafter(direct, 2 * direct),
              "more than one unit in the last place from from_chars");
      }
    }
  }

  if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
    long double wide = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
    if (ec == std::errc{}) {
      CHECK(end == text.data() + text.size(), "from_chars stopped inside digits");
      CHECK(got && Bits(*got) == Bits(static_cast<double>(wide)),
            "digits differ from from_chars via long double");
    } else {
      CHECK(!got, "digits beyond long double's range accepted");
    }
  }

  if (text.empty() || (text[0] != ' ' && text[0] != '+' && text[0] != '-')) {
    const std::string minus = "-" + std::string(text);
    const std::optional<double> negated = quelmar::ParseFloatText(minus, separator);
    CHECK(Same(negated, got ? std::optional<double>(-*got) : std::nullopt),
          "a leading minus does not negate");
    CHECK(Same(quelmar::ParseFloatText("+" + std::string(text), separator), got),
          "a leading plus changes the value");
  }
  CHECK(Same(quelmar::ParseFloatText("  " + std::string(text) + " ", separator), got),
        "surrounding blanks change the answer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckOne(text, ".");
  CheckOne(text, ",");

  // With "," as the separator a text reads as it does with "." after the
  // two characters are swapped.
  std::string swapped(text);
  for (char& c : swapped) c = c == '.' ? ',' : c == ',' ? '.' : c;
  const std::string_view separator = ",";
  CHECK(Same(quelmar::ParseFloatText(text, ","), quelmar::ParseFloatText(swapped, ".")),
        "',' and '.' are not read alike");
  return 0;
}
