#pragma once
// The names of the files that take one table each: NNNNNNNNNN-COMMAND.csv,
// numbered from 1 in the order the tables are printed. The number always has
// ten digits, so a plain sorted listing follows the print order; no folder
// can hold as many files as that allows.
#include <string>
#include <string_view>

namespace quelmar::trace {

inline constexpr long long MaxTableFiles = 9'999'999'999;

// number: 1 to MaxTableFiles.
std::string TableFileName(long long number, std::string_view command);

}  // namespace quelmar::trace
