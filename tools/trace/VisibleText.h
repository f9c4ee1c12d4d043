#pragma once
// Words of a script as error messages show them: one readable line of
// bounded length, whatever bytes the word holds.
#include <cstddef>
#include <string>
#include <string_view>

namespace quelmar::trace {

inline constexpr std::size_t MaxShownCharacters = 40;

// The first maxCharacters characters of word, then "…" if there are more.
// Control characters, line separators and format characters are written as
// escapes (\0, \t, \r, \x1b, \u0085, \u2028, \ufeff, \U000e0041), a byte that
// is not part of valid UTF-8 as \xNN and a backslash as \\; each escape counts
// as one character.
std::string VisibleText(std::string_view word, std::size_t maxCharacters = MaxShownCharacters);

// VisibleText in single quotes.
std::string Quoted(std::string_view word);

}  // namespace quelmar::trace
