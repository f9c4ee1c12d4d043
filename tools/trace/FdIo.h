#pragma once
// The trace tool's script and tables on file descriptors: reads and writes
// whose every failure becomes an IoError with the system's reason, writes
// that keep nothing back when a stop signal comes, and the folder that takes
// one file per table.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/trace/TraceIo.h"

namespace quelmar::trace {

// The system's English text for an errno value ("No space left on device"),
// whatever the locale.
std::string ErrorText(int errnum);

// A name given on the command line as an error message shows it.
std::string ShownName(std::string_view name);

// Opens /dev/null onto those of descriptors 0, 1 and 2 that are closed, so
// that no file the tool opens takes their number; tells which were closed.
std::array<bool, 3> ReserveStandardDescriptors();

class FdSource : public Source {
 public:
  // name: as messages show it. beforeRead runs before each read, which may
  // block.
  FdSource(int fd, std::string name, bool closed, std::function<void()> beforeRead = {});
  std::size_t Read(char* buf, std::size_t n) override;

 private:
  int fd_;
  std::string name_;
  bool closed_;
  std::function<void()> beforeRead_;
};

// Buffered writes of whole pieces (see Sink) to one descriptor. A failure
// throws IoError with failurePrefix + the reason; a broken pipe ends quietly
// with 128 + SIGPIPE. A regular file that a failure (a full disk, the
// file-size limit) leaves with part of a piece is cut back to the end of the
// last whole one.
class FdWriter {
 public:
  FdWriter(int fd, std::string failurePrefix, bool closed = false);
  void Write(std::string_view piece);
  void Flush();
  int Fd() const { return fd_; }
  // How many bytes of whole pieces reached the descriptor.
  long long WholeBytes() const { return whole_; }

 private:
  // Writes text, whose pieces end at `ends`; clears the buffer.
  void Send(std::string_view text, std::span<const std::size_t> ends);
  [[noreturn]] void Fail(int errnum, std::size_t done, std::span<const std::size_t> ends);

  int fd_;
  std::string failurePrefix_;
  bool closed_;
  bool regular_ = false;
  std::string buf_;
  std::vector<std::size_t> ends_;  // where each piece in buf_ ends
  long long whole_ = 0;
  // Once a stop signal has come: the end of the time the output gets.
  std::optional<std::chrono::steady_clock::time_point> stopDeadline_;
};

// Standard output: every table in one stream.
class StdoutSink : public Sink {
 public:
  explicit StdoutSink(bool closed);
  void Write(std::string_view piece) override { writer_.Write(piece); }
  void Flush() override { writer_.Flush(); }

 private:
  FdWriter writer_;
};

// One new file per table in a folder, named by TableFileName. A file is made
// when its table's first piece comes, so a stop never leaves one empty, and
// one that a failure leaves without a whole piece is removed.
class FolderSink : public Sink {
 public:
  // Creates the folder if it does not exist; an existing one must be empty.
  // Throws IoError.
  explicit FolderSink(std::string path);
  ~FolderSink() override;
  bool BeginTable(std::string_view command) override;
  void EndTable() override;
  void Write(std::string_view piece) override;
  void Flush() override;

 private:
  template <typename Action>
  void Guarded(Action action);

  std::string path_;
  int dirFd_ = -1;
  long long tables_ = 0;
  std::optional<FdWriter> file_;
  std::string fileName_;
};

}  // namespace quelmar::trace
