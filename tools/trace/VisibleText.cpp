/*
 * Walks a word one character at a time, copying printable ASCII and visible UTF-8 as they stand
 * and writing the rest as escapes. Utf8Length tells whether the front of the word is a well-formed
 * character, and IsInvisible whether such a character must be escaped. A malformed sequence uses
 * up a single byte, so the walk resumes at the byte after it.
 */
#include "tools/trace/VisibleText.h"

#include <cstdint>

namespace quelmar::trace {

namespace {

// Takes the hex digits from the highest down, so the width is fixed: 0x1b with 2 digits is shifted
// by 4, then by 0, giving 1 and b.
void AppendHexEscape(std::string& s, const char* prefix, unsigned value, int digits) {
  static constexpr char Hex[] = "0123456789abcdef";
  s += prefix;
  for (int d = digits - 1; d >= 0; --d) s += Hex[(value >> (4 * d)) & 0xf];
}

// The length of the valid UTF-8 sequence at the start of text, 0 if none.
std::size_t Utf8Length(std::string_view text, char32_t& code) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = b(0);
  std::size_t n;
  char32_t min;
  if (lead >= 0xc2 && lead <= 0xdf) {
    n = 2, min = 0x80, code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    n = 3, min = 0x800, code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    n = 4, min = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to text[n - 1].
  if (text.size() < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (b(k) & 0x3f);
  }
  // Refuses overlong forms, surrogates and values past the last code point: e0 80 af decodes to
  // 0x2f, below the 0x800 that three bytes must reach.
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return n;
}

// Unicode's format characters (byte order mark, bidirectional controls,
// zero-width characters...) and the line and paragraph separators: shown
// raw they hide in a message or reorder it.
bool IsInvisible(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range Ranges[] = {
      {0x00ad, 0x00ad},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},   {0x070f, 0x070f},
      {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x180e, 0x180e},   {0x200b, 0x200f},   {0x2028, 0x202e},
      {0x2060, 0x2064},   {0x2066, 0x206f},   {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd},
      {0x110cd, 0x110cd}, {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
      {0xe0020, 0xe007f},
  };
  for (const Range& r : Ranges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

}  // namespace

std::string VisibleText(std::string_view word, std::size_t maxCharacters) {
  std::string s;
  std::size_t shown = 0;
  while (!word.empty()) {
    // Tested only while bytes are left, so a word of exactly maxCharacters gets no ellipsis.
    if (shown == maxCharacters) {
      s += "\u2026";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(word[0]);
    std::size_t used = 1;
    char32_t code = 0;
    if (c == '\0') {
      s += "\\0";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\\') {
      s += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      AppendHexEscape(s, "\\x", c, 2);
    } else if (c < 0x80) {
      s += static_cast<char>(c);
    } else if ((used = Utf8Length(word, code)) == 0) {
      // The failed test left 0 here; without this reset remove_prefix would drop nothing and the
      // same byte would be shown again.
      used = 1;
      AppendHexEscape(s, "\\x", c, 2);
    } else if (code < 0xa0 || IsInvisible(code)) {
      if (code <= 0xffff) {
        AppendHexEscape(s, "\\u", static_cast<unsigned>(code), 4);
      } else {
        AppendHexEscape(s, "\\U", static_cast<unsigned>(code), 8);
      }
    } else {
      s.append(word.substr(0, used));
    }
    word.remove_prefix(used);
    ++shown;
  }
  return s;
}

std::string Quoted(std::string_view word) {
  std::string s(1, '\'');
  s += VisibleText(word);
  s += '\'';
  return s;
}

}  // namespace quelmar::trace
