#pragma once
// Splits a script into lines without ever holding more than one command line
// of at most the limit: blank and comment lines are numbered and skipped as
// they stream past, at any length.
#include <cstddef>
#include <string>
#include <string_view>

#include "tools/trace/TraceIo.h"

namespace quelmar::trace {

class LineReader {
 public:
  LineReader(Source& source, std::size_t maxLineBytes);

  enum class Result { Line, TooLong, End };

  // The next line that holds a command: leading blanks and a CR before the
  // line end are left out. TooLong: the line has more than maxLineBytes bytes
  // (not counting its line end); the rest of the script is not read.
  Result Next(std::string_view& line);

  // The number of the line Next returned last (1 for the first line).
  long long Number() const { return number_; }

 private:
  bool Fill();

  Source& source_;
  const std::size_t max_;
  std::string buf_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  std::string line_;
  long long number_ = 0;
};

}  // namespace quelmar::trace
