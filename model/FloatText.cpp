#include "model/FloatText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "model/Extended.h"

namespace quelmar {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the leading non-zero digit of a canonical text
// (see ParseFloatText); only its sign matters, to tell overflow from
// underflow.
long DecimalMagnitude(std::string_view canonical) {
  const std::size_t e = canonical.find('e');
  long exponent = 0;
  if (e != std::string_view::npos)
    std::from_chars(canonical.data() + e + 1 + (canonical[e + 1] == '-'), canonical.data() + canonical.size(),
                    exponent);
  if (e != std::string_view::npos && canonical[e + 1] == '-') exponent = -exponent;
  const std::string_view mantissa = canonical.substr(0, e);
  long position = -1;  // decimal exponent of the digit just read
  std::size_t dot = mantissa.find('.');
  if (dot == std::string_view::npos) dot = mantissa.size();
  for (std::size_t k = 0; k < mantissa.size(); ++k) {
    if (!IsDigit(mantissa[k])) continue;
    position = k < dot ? static_cast<long>(dot - k) - 1 : -static_cast<long>(k - dot);
    if (mantissa[k] != '0') return position + exponent;
  }
  return 0;
}
}  // namespace

std::optional<double> ParseFloatText(std::string_view text, std::string_view separator) {
  std::size_t p = 0;
  const std::size_t n = text.size();
  const auto skipBlanks = [&] {
    while (p < n && text[p] == ' ') ++p;
  };

  skipBlanks();
  bool negative = false;
  if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';

  // The number is rebuilt as a canonical text "[-]I[.F][e[-]N]": I the
  // digits before the separator as typed ("0" if none), F those after it
  // (left out with the point if none), N the exponent's value. The
  // conversion below is then locale-free and rounds once to Ext.
  std::string canonical = negative ? "-" : "";
  bool any = false;
  const std::size_t intStart = p;
  while (p < n && IsDigit(text[p])) ++p;
  any = p > intStart;
  canonical.append(any ? text.substr(intStart, p - intStart) : "0");
  if (!separator.empty() && text.substr(p, separator.size()) == separator) {
    p += separator.size();
    any = true;
    const std::size_t fracStart = p;
    while (p < n && IsDigit(text[p])) ++p;
    if (p > fracStart) canonical.append(".").append(text.substr(fracStart, p - fracStart));
  }
  if (!any) return std::nullopt;

  if (p < n && (text[p] == 'E' || text[p] == 'e')) {
    ++p;
    bool expNegative = false;
    if (p < n && (text[p] == '+' || text[p] == '-')) expNegative = text[p++] == '-';
    // Reading stops once the exponent reaches 500: a further digit is
    // trailing text and makes the whole text fail.
    int exponent = 0;
    while (p < n && IsDigit(text[p]) && exponent < 500) exponent = exponent * 10 + (text[p++] - '0');
    canonical.append(expNegative ? "e-" : "e").append(std::to_string(exponent));
  }

  skipBlanks();
  if (p != n) return std::nullopt;

  Ext value = 0;
  const char* first = canonical.data();
  const char* last = first + canonical.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (end != last) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow fails; underflow reads as a zero of the right sign.
    if (DecimalMagnitude(canonical) > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (ec != std::errc{}) return std::nullopt;
  return static_cast<double>(value);
}

std::string InvalidFloatMessage(std::string_view text) {
  std::string message = "'";
  message.append(text).append("' is not a valid floating point value");
  return message;
}

}  // namespace quelmar
