// The trace tool's line reader: the same lines (CR LF, a missing last line
// end, blank and comment lines skipped at any length) whichever position of
// a read their ends and the length limit fall on, and a too long line refused
// without holding more than the limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/trace/LineReader.h"

using quelmar::trace::LineReader;

namespace {

// Hands the text on in pieces of `piece` bytes, so that line ends and the
// limit fall on every position of a read.
class PieceSource : public quelmar::trace::Source {
 public:
  PieceSource(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  std::size_t Read(char* buf, std::size_t n) override {
    const std::size_t k = text_.copy(buf, std::min(n, piece_), pos_);
    pos_ += k;
    return k;
  }

 private:
  std::string text_;
  std::size_t piece_, pos_ = 0;
};

// "N:line" for each line, "N:too long" for the error.
std::vector<std::string> ReadAll(const std::string& text, std::size_t limit, std::size_t piece) {
  PieceSource source(text, piece);
  LineReader reader(source, limit);
  std::vector<std::string> got;
  std::string_view line;
  while (true) {
    const auto result = reader.Next(line);
    if (result == LineReader::Result::End) return got;
    const std::string n = std::to_string(reader.Number()) + ":";
    if (result == LineReader::Result::TooLong) {
      got.push_back(n + "too long");
      return got;
    }
    got.push_back(n + std::string(line));
  }
}

}  // namespace

TEST(LineReader, SplitsAndLimitsLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string eight = "state 12";  // as long as the limit
  const Case cases[] = {
      {"", {}},
      {"\n\n", {}},
      {"a\nb", {"1:a", "2:b"}},
      {"  \ta b \r\n\r\nc\r", {"1:a b ", "3:c"}},
      {"\r\r\n", {"1:\r"}},
      {eight + "\n" + eight + "\r\n" + eight, {"1:" + eight, "2:" + eight, "3:" + eight}},
      {eight + "9\nstate\n", {"1:too long"}},
      {"x\n" + eight + "\r\r\n", {"1:x", "2:too long"}},
      {"x\n  " + eight + "\n", {"1:x", "2:too long"}},  // leading blanks count
      {eight + "9", {"1:too long"}},
      // Blank and comment lines are skipped at any length.
      {std::string(100, ' ') + "\n#" + std::string(100, 'x') + "\n  # \r\nstate\n", {"4:state"}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {1, 2, 3, 7, 1000}) EXPECT_EQ(ReadAll(c.text, 8, piece), c.lines) << c.text;
  }
}

TEST(LineReader, NeverHoldsMoreThanTheLimit) {
  // A 64 MiB line is refused after reading little more than the limit.
  class Endless : public quelmar::trace::Source {
   public:
    std::size_t Read(char* buf, std::size_t n) override {
      read += n;
      std::fill(buf, buf + n, 'a');
      return n;
    }
    std::size_t read = 0;
  } source;
  LineReader reader(source, 1 << 20);
  std::string_view line;
  EXPECT_EQ(reader.Next(line), LineReader::Result::TooLong);
  EXPECT_LE(source.read, (1u << 20) + 64 * 1024);
}
