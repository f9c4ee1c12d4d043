/*
 * Carries out the tool's descriptor, folder and signal work with POSIX calls, reporting failures
 * through return values and errno instead of exceptions. A folder stays open as a descriptor, and
 * files are made and removed relative to it. The stop handler shares its state with the rest of
 * the tool through NoteStop.
 */
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/trace/Numbers.h"
#include "tools/trace/Stop.h"
#include "tools/trace/System.h"

namespace quelmar::trace {

static_assert(BrokenPipeSignal == SIGPIPE);

std::string ErrorText(int errnum) {
  // strerrordesc_np: the English text, never translated, and thread-safe.
  if (const char* text = strerrordesc_np(errnum)) return text;
  // Reached for a number the system has no text for.
  std::string s = "error ";
  AppendInt(s, errnum);
  return s;
}

std::array<bool, 3> ReserveStandardDescriptors() {
  std::array<bool, 3> closed{};
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is fd itself: the ones below it are open.
    closed[fd] = open("/dev/null", O_RDWR) == fd;
  }
  return closed;
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int WaitWritable(int fd, int milliseconds) {
  pollfd p{fd, POLLOUT, 0};
  const int ready = poll(&p, 1, milliseconds);
  // A positive result also covers POLLERR and POLLHUP, so the caller goes on to write and gets the
  // actual error from that.
  return ready > 0 ? 1 : ready;
}

std::size_t WholeWriteBytes() { return PIPE_BUF; }

bool IsRegularFile(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// With the offset and the size both at 100 and 30 bytes to cut, the file ends at 70. The offset
// moves back too, or the next write would leave a gap of zeros. A failed lseek gives -1 and
// returns early.
void CutBack(int fd, std::size_t bytes) {
  struct stat st {};
  const off_t end = lseek(fd, 0, SEEK_CUR);
  const auto cut = static_cast<off_t>(bytes);
  if (end < cut || fstat(fd, &st) != 0 || st.st_size != end) return;
  if (ftruncate(fd, end - cut) == 0) lseek(fd, end - cut, SEEK_SET);
}

int MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

int OpenFolder(const std::string& path, FolderHandle& folder, bool& empty) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // closedir closes the descriptor it was given, so the listing uses a copy and fd stays open for
  // the folder handle.
  const int listFd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
  if (!dir) {
    // Saved first, because close may change errno.
    const int errnum = errno;
    if (listFd >= 0) close(listFd);
    close(fd);
    return errnum;
  }
  empty = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") empty = false;
  }
  closedir(dir);
  folder.path = path;
  folder.fd = fd;
  return 0;
}

void CloseFolder(FolderHandle& folder) {
  if (folder.fd >= 0) close(folder.fd);
  folder.fd = -1;
}

int CreateInFolder(const FolderHandle& folder, const std::string& name) {
  return openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

void RemoveInFolder(const FolderHandle& folder, const std::string& name) {
  unlinkat(folder.fd, name.c_str(), 0);
}

namespace {

// May run on any thread, the solver's too.
void OnStopSignal(int signal) {
  // _exit is allowed in a signal handler, unlike exit, which would run exit handlers and flush
  // stdio.
  if (NoteStop(signal)) _exit(128 + signal);
}

}  // namespace

void HandleStopSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write blocked on a full pipe returns, so the stop is seen.
  action.sa_flags = 0;
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    action.sa_handler = OnStopSignal;
    sigaction(signal, &action, nullptr);
  }
  // A broken pipe and the file-size limit are write failures like others.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace quelmar::trace
