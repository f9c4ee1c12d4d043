// The voltage fields' number reader: which texts it accepts and the exact
// value of each (overflow to infinity, long mantissas, negative zero), which
// it refuses (blanks inside, a second separator, hex, words), the locale's
// separator of one byte or more, and the error's wording.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/FloatText.h"

using namespace quelmar;

namespace {
const double inf = std::numeric_limits<double>::infinity();

struct Accepted {
  const char* text;
  double value;
};
}  // namespace

TEST(FloatText, AcceptedTextsAndTheirValues) {
  const Accepted cases[] = {
      {"-1", -1},
      {"20", 20},
      {"+7", 7},
      {"  12.5  ", 12.5},
      {".", 0},
      {".5", 0.5},
      {"5.", 5},
      {"007", 7},
      {"0.1", 0.1},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"1e", 1},
      {"1e-", 1},
      {".e5", 0},
      {"1e0500", inf},
      {"1e400", inf},
      {"-1e400", -inf},
      {"1e-4999", 0},
      {"1e499", inf},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
  };
  for (const Accepted& c : cases) {
    const auto v = ParseFloatText(c.text, ".");
    ASSERT_TRUE(v) << '"' << c.text << '"';
    EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
  }
  // A separator after a minus sign reads as negative zero.
  EXPECT_TRUE(std::signbit(*ParseFloatText("-.", ".")));
  EXPECT_EQ(*ParseFloatText(std::string(5000, '0') + "1", "."), 1);
}

TEST(FloatText, RejectedTexts) {
  for (const char* text :
       {"",     " ",   "-",   "+",   "--1",    "1-",      "-+1",     "1..2", "1.2.3", "a",    "1a",  "e5",
        "1e5e", "\t1", "1\t", "1,5", "1e4999", "1e50000", "1e-5000", "1 2",  "- 1",   "0x10", "inf", "nan"})
    EXPECT_FALSE(ParseFloatText(text, ".")) << '"' << text << '"';
}

TEST(FloatText, UsesTheGivenSeparator) {
  EXPECT_EQ(*ParseFloatText("2,5", ","), 2.5);
  EXPECT_EQ(*ParseFloatText(",", ","), 0);
  EXPECT_FALSE(ParseFloatText("2.5", ","));
  EXPECT_EQ(*ParseFloatText("2\u066b5", "\u066b"), 2.5);  // a separator of more than one byte
}

TEST(FloatText, Message) {
  EXPECT_EQ(InvalidFloatMessage("1-"), "'1-' is not a valid floating point value");
  EXPECT_EQ(InvalidFloatMessage(""), "'' is not a valid floating point value");
}
