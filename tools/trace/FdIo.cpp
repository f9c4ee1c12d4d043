#include "tools/trace/FdIo.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/trace/Numbers.h"
#include "tools/trace/Stop.h"
#include "tools/trace/TableFileName.h"
#include "tools/trace/VisibleText.h"

namespace quelmar::trace {

namespace {

// Text is handed to the system in pieces of about this size.
constexpr std::size_t BufferBytes = 64 * 1024;

// Once a stop signal has come, the output gets this long to take what is
// still buffered (a pipe whose reader has stopped reading never would).
constexpr std::chrono::milliseconds StopGrace{40};

[[noreturn]] void ThrowStop(int signal) { throw IoError{128 + signal, ""}; }

}  // namespace

std::string ShownName(std::string_view name) { return VisibleText(name, PATH_MAX); }

FdSource::FdSource(int fd, std::string name, bool closed, std::function<void()> beforeRead)
    : fd_(fd), name_(std::move(name)), closed_(closed), beforeRead_(std::move(beforeRead)) {}

std::size_t FdSource::Read(char* buf, std::size_t n) {
  const auto fail = [&](int errnum) {
    return IoError{2, "quelmar-trace: " + name_ + ": cannot be read: " + ErrorText(errnum)};
  };
  if (closed_) throw fail(EBADF);
  if (beforeRead_) beforeRead_();
  while (true) {
    const ssize_t k = read(fd_, buf, n);
    if (k >= 0) return static_cast<std::size_t>(k);
    if (errno != EINTR) throw fail(errno);
    if (const int signal = StopSignal.load()) ThrowStop(signal);
  }
}

FdWriter::FdWriter(int fd, std::string failurePrefix, bool closed)
    : fd_(fd), failurePrefix_(std::move(failurePrefix)), closed_(closed) {
  regular_ = !closed_ && IsRegularFile(fd_);
}

void FdWriter::Fail(int errnum, std::size_t done, std::span<const std::size_t> ends) {
  std::size_t whole = 0;
  for (const std::size_t end : ends)
    if (end <= done) whole = end;
  whole_ += static_cast<long long>(whole);
  if (regular_ && done > whole) CutBack(fd_, done - whole);
  buf_.clear();
  ends_.clear();
  NothingPending.store(true);
  if (errnum == EPIPE) throw IoError{128 + BrokenPipeSignal, ""};
  throw IoError{2, failurePrefix_ + ErrorText(errnum)};
}

void FdWriter::Write(std::string_view piece) {
  if (piece.empty()) return;
  if (closed_) Fail(EBADF, 0, {});
  if (piece.size() >= BufferBytes) {
    // A large piece goes out from where it lies, after the ones before it.
    // Not through an empty flush: that would mark nothing pending, or stop,
    // before this piece is out, and a table file could be left empty.
    if (!buf_.empty()) Flush();
    NothingPending.store(false);
    const std::size_t end = piece.size();
    Send(piece, {&end, 1});
    return;
  }
  if (buf_.empty()) NothingPending.store(false);
  buf_.append(piece);
  ends_.push_back(buf_.size());
  if (buf_.size() >= BufferBytes) Flush();
}

void FdWriter::Flush() { Send(buf_, ends_); }

void FdWriter::Send(std::string_view text, std::span<const std::size_t> ends) {
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t n = text.size() - done;
    if (const int signal = StopSignal.load()) {
      // Stopping: write only what the output takes without blocking, in
      // pieces that a pipe with room takes whole.
      if (!stopDeadline_) stopDeadline_ = std::chrono::steady_clock::now() + StopGrace;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *stopDeadline_ - std::chrono::steady_clock::now());
      const int ready = WaitWritable(fd_, static_cast<int>(std::max<long long>(left.count(), 0)));
      if (ready == 0) {
        buf_.clear();
        ends_.clear();
        NothingPending.store(true);
        ThrowStop(signal);
      }
      if (ready < 0) continue;
      n = std::min(n, WholeWriteBytes());
    }
    const ssize_t k = write(fd_, text.data() + done, n);
    if (k >= 0) {
      done += static_cast<std::size_t>(k);
    } else if (errno != EINTR) {
      Fail(errno, done, ends);
    }
  }
  whole_ += static_cast<long long>(text.size());
  buf_.clear();
  ends_.clear();
  NothingPending.store(true);
  if (const int signal = StopSignal.load()) ThrowStop(signal);
}

StdoutSink::StdoutSink(bool closed) : writer_(1, "quelmar-trace: cannot write the output: ", closed) {}

FolderSink::FolderSink(std::string path) : path_(std::move(path)) {
  const std::string shown = "quelmar-trace: " + ShownName(path_) + ": ";
  if (const int errnum = MakeFolder(path_); errnum != 0 && errnum != EEXIST)
    throw IoError{2, shown + "cannot be created: " + ErrorText(errnum)};
  // An existing folder must be empty, so that no table of another run is
  // taken for one of this run.
  bool empty = false;
  if (const int errnum = OpenFolder(path_, folder_, empty); errnum != 0)
    throw IoError{2, shown + "cannot be used: " + ErrorText(errnum)};
  if (!empty) {
    CloseFolder(folder_);
    throw IoError{2, shown + "the folder is not empty"};
  }
}

FolderSink::~FolderSink() {
  if (file_) close(file_->Fd());
  CloseFolder(folder_);
}

bool FolderSink::BeginTable(std::string_view command) {
  if (tables_ == MaxTableFiles) {
    std::string m = "quelmar-trace: " + ShownName(path_) + ": more than ";
    AppendInt(m, MaxTableFiles);
    throw IoError{2, m + " tables"};
  }
  fileName_ = TableFileName(++tables_, command);
  return true;
}

// A file that holds no whole piece after a failure is removed.
template <typename Action>
void FolderSink::Guarded(Action action) {
  try {
    action();
  } catch (const IoError& e) {
    if (e.status == 2 && file_ && file_->WholeBytes() == 0) {
      close(file_->Fd());
      file_.reset();
      RemoveInFolder(folder_, fileName_);
    }
    throw;
  }
}

void FolderSink::EndTable() {
  if (!file_) return;
  Guarded([&] { file_->Flush(); });
  const int fd = file_->Fd();
  file_.reset();
  if (close(fd) != 0) {
    throw IoError{2, "quelmar-trace: " + ShownName(path_ + "/" + fileName_) +
                         ": cannot be written: " + ErrorText(errno)};
  }
}

void FolderSink::Write(std::string_view piece) {
  if (piece.empty()) return;
  if (!file_) {
    const std::string shown = "quelmar-trace: " + ShownName(path_ + "/" + fileName_) + ": ";
    // Held as unwritten text from here on, so that a stop that comes before
    // the piece is in the file waits for it rather than leave the file empty.
    NothingPending.store(false);
    const int fd = CreateInFolder(folder_, fileName_);
    if (fd < 0) {
      const int errnum = errno;
      NothingPending.store(true);
      throw IoError{2, shown + "cannot be created: " + ErrorText(errnum)};
    }
    file_.emplace(fd, shown + "cannot be written: ");
  }
  Guarded([&] { file_->Write(piece); });
}

void FolderSink::Flush() {
  if (file_) Guarded([&] { file_->Flush(); });
}

}  // namespace quelmar::trace
