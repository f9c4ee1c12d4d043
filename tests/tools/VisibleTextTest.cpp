// Words quoted in the trace tool's messages: control bytes, backslashes,
// invalid UTF-8 and line separators escaped so that a message stays one
// line, and long words cut at 40 characters, never inside a character.
#include <gtest/gtest.h>

#include <string>

#include "tools/trace/VisibleText.h"

using quelmar::trace::VisibleText;

TEST(VisibleText, ShowsEveryWordAsOneBoundedLine) {
  struct Case {
    std::string word, shown;
  };
  const std::string forty(40, 'w');
  const Case cases[] = {
      {"solve", "solve"},
      {std::string("a\0b", 3), "a\\0b"},
      {"\t\r\n\x1b\x7f", "\\t\\r\\n\\x1b\\x7f"},
      {"a\\0", "a\\\\0"},                              // a backslash is never mistaken for an escape
      {"Пуск", "Пуск"},                                // UTF-8 stays, a character for each sequence
      {"\xc3(\xff\xe2\x82", "\\xc3(\\xff\\xe2\\x82"},  // bytes that are not UTF-8
      {"\xc0\xaf", "\\xc0\\xaf"},                      // an overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},             // a surrogate
      {"\xc2\x85 \xe2\x80\xa8", "\\u0085 \\u2028"},    // C1 control, line separator
      // Format characters: byte order mark, direction override and isolate,
      // zero-width space and joiner, soft hyphen, a tag character.
      {"\xef\xbb\xbf\xe2\x80\xae\xe2\x81\xa6\xe2\x80\x8b\xe2\x80\x8d\xc2\xad\xf3\xa0\x81\x81",
       "\\ufeff\\u202e\\u2066\\u200b\\u200d\\u00ad\\U000e0041"},
      {"a\u200cb\u2010", "a\\u200cb\u2010"},  // a hyphen (U+2010) is visible
      {forty, forty},
      {forty + "x", forty + "\u2026"},
      {std::string(39, 'w') + "\r\r", std::string(39, 'w') + "\\r\u2026"},
      {std::string(39, 'w') + "ж" + "x", std::string(39, 'w') + "ж\u2026"},
      {std::string(1000000, '\0'),
       [] {
         std::string s;
         for (int k = 0; k < 40; ++k) s += "\\0";
         return s + "\u2026";
       }()},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.word), c.shown) << c.shown;
  EXPECT_EQ(quelmar::trace::Quoted("a\rb"), "'a\\rb'");
}
