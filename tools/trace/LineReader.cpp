#include "tools/trace/LineReader.h"

#include <cstring>

namespace quelmar::trace {

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LineReader::LineReader(Source& source, std::size_t maxLineBytes)
    : source_(source), max_(maxLineBytes), buf_(ChunkBytes, '\0') {
  // Room for the longest line at once, so that it is never copied as it
  // grows; pages the lines never reach are never touched.
  line_.reserve(max_ + 1);
}

bool LineReader::Fill() {
  if (eof_) return false;
  pos_ = 0;
  end_ = source_.Read(buf_.data(), buf_.size());
  eof_ = end_ == 0;
  return !eof_;
}

LineReader::Result LineReader::Next(std::string_view& line) {
  while (true) {
    // Leading blanks are only counted; from the first other byte on, a
    // comment is only counted and a command is stored.
    enum class Part { Leading, Command, Comment } part = Part::Leading;
    std::size_t length = 0;
    bool started = false;
    line_.clear();
    ++number_;
    while (true) {
      if (pos_ == end_ && !Fill()) {
        if (!started) {
          --number_;
          return Result::End;
        }
        break;  // the last line has no line end
      }
      started = true;
      const char* p = buf_.data() + pos_;
      const std::size_t avail = end_ - pos_;
      const void* newline = std::memchr(p, '\n', avail);
      const std::size_t take =
          newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - p) : avail;
      std::size_t i = 0;
      if (part == Part::Leading) {
        while (i < take && IsBlank(p[i])) ++i;
        length += i;
        if (i < take) part = p[i] == '#' ? Part::Comment : Part::Command;
      }
      if (part == Part::Command) {
        // One byte more than the limit may be the CR of a CR LF line end.
        if (length + (take - i) > max_ + 1) return Result::TooLong;
        line_.append(p + i, take - i);
      }
      length += take - i;
      pos_ += take;
      if (newline) {
        ++pos_;
        break;
      }
    }
    if (part != Part::Command) continue;
    if (line_.back() == '\r') {
      line_.pop_back();
      --length;
    }
    if (length > max_) return Result::TooLong;
    if (line_.empty()) continue;
    line = line_;
    return Result::Line;
  }
}

}  // namespace quelmar::trace
