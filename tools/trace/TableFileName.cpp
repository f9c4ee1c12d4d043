/*
 * Pads the number with leading zeros to ten digits, so 42 and "grid" give 0000000042-grid.csv.
 */
#include "tools/trace/TableFileName.h"

#include "tools/trace/Numbers.h"

namespace quelmar::trace {

std::string TableFileName(long long number, std::string_view command) {
  std::string digits;
  AppendInt(digits, number);
  std::string name(digits.size() < 10 ? 10 - digits.size() : 0, '0');
  name += digits;
  name += '-';
  name += command;
  name += ".csv";
  return name;
}

}  // namespace quelmar::trace
