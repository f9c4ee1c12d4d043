/*
 * Reads a number in one pass from left to right: the cursor p only moves forward, and the digit
 * runs stay views into the caller's text until DecimalToDouble combines them with the sign and
 * exponent.
 */
#include "model/FloatText.h"

#include "model/ExactDecimal.h"

namespace quelmar {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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

  const std::size_t intStart = p;
  while (p < n && IsDigit(text[p])) ++p;
  const std::string_view integer = text.substr(intStart, p - intStart);
  bool any = !integer.empty();
  std::string_view fraction;
  // An empty separator would match at any position and let blank text through as a number.
  if (!separator.empty() && text.substr(p, separator.size()) == separator) {
    p += separator.size();
    // The separator alone is enough: with "," as separator, the text "," passes with both digit
    // runs empty.
    any = true;
    const std::size_t fracStart = p;
    while (p < n && IsDigit(text[p])) ++p;
    fraction = text.substr(fracStart, p - fracStart);
  }
  if (!any) return std::nullopt;

  // Stays 0 when no digit follows the E, so "5e" is accepted like "5". After 499 one more digit is
  // still read, so the magnitude can reach 4999.
  int exponent = 0;
  if (p < n && (text[p] == 'E' || text[p] == 'e')) {
    ++p;
    bool expNegative = false;
    if (p < n && (text[p] == '+' || text[p] == '-')) expNegative = text[p++] == '-';
    // Reading stops once the exponent reaches 500: a further digit is
    // trailing text and makes the whole text fail.
    while (p < n && IsDigit(text[p]) && exponent < 500) exponent = exponent * 10 + (text[p++] - '0');
    if (expNegative) exponent = -exponent;
  }

  skipBlanks();
  if (p != n) return std::nullopt;
  return DecimalToDouble(negative, integer, fraction, exponent);
}

std::string InvalidFloatMessage(std::string_view text) {
  std::string message = "'";
  message.append(text).append("' is not a valid floating point value");
  return message;
}

}  // namespace quelmar
