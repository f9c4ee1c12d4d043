#pragma once
// Where the trace tool's script comes from and where its tables go, as two
// small interfaces, so that the runner works the same on files, pipes and
// the strings of tests and fuzzers.
#include <cstddef>
#include <string>
#include <string_view>

namespace quelmar::trace {

// A failure to read the script or to write a table. The message is the whole
// error line without its line end; it is empty where the tool ends quietly
// (a broken pipe, a stop signal during a write).
struct IoError {
  int status;
  std::string message;
};

class Source {
 public:
  virtual ~Source() = default;
  // Reads up to n bytes into buf; returns 0 at the end. Throws IoError.
  virtual std::size_t Read(char* buf, std::size_t n) = 0;
};

// Takes the tables in whole pieces: each Write is a whole table, or for a
// table printed in parts (track) its head or one whole frame, so that a stop
// between two writes never leaves a part of one.
class Sink {
 public:
  virtual ~Sink() = default;
  // A table of COMMAND begins. Returns true when it goes to a stream of its
  // own (a file), false when it follows the previous table in one stream.
  virtual bool BeginTable(std::string_view /*command*/) { return false; }
  virtual void EndTable() {}
  // Both throw IoError.
  virtual void Write(std::string_view piece) = 0;
  // Hands everything written so far on to the system.
  virtual void Flush() {}
};

class StringSource : public Source {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  std::size_t Read(char* buf, std::size_t n) override {
    const std::size_t k = text_.copy(buf, n);
    text_.remove_prefix(k);
    return k;
  }

 private:
  std::string_view text_;
};

class StringSink : public Sink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace quelmar::trace
