#pragma once
// The trace tool's script and tables on file descriptors: reads and writes
// whose every failure becomes an IoError with the system's reason, writes
// that keep nothing back when a stop signal comes, and the folder that takes
// one file per table.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Buffered writes to one descriptor. A failure throws IoError with
// failurePrefix + the reason; a broken pipe ends quietly with 128 + SIGPIPE.
class FdWriter {
 public:
  FdWriter(int fd, std::string failurePrefix, bool closed = false);
  void Write(std::string_view text);
  void Flush();
  int Fd() const { return fd_; }

 private:
  [[noreturn]] void Fail(int errnum);

  int fd_;
  std::string failurePrefix_;
  bool closed_;
  std::string buf_;
};

// Standard output: every table in one stream.
class StdoutSink : public Sink {
 public:
  explicit StdoutSink(bool closed);
  void Write(std::string_view text) override { writer_.Write(text); }
  void Flush() override { writer_.Flush(); }

 private:
  FdWriter writer_;
};

// One new file per table in a folder: NNNNNN-COMMAND.csv, numbered from
// 000001 in the order the tables are printed.
class FolderSink : public Sink {
 public:
  // Creates the folder if it does not exist; an existing one must be empty.
  // Throws IoError.
  explicit FolderSink(std::string path);
  ~FolderSink() override;
  bool BeginTable(std::string_view command) override;
  void EndTable() override;
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  std::string path_;
  int dirFd_ = -1;
  long long tables_ = 0;
  std::optional<FdWriter> file_;
  std::string fileName_;
};

}  // namespace quelmar::trace
