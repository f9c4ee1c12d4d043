#include <direct.h>
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <signal.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "tools/trace/Stop.h"
#include "tools/trace/System.h"

namespace quelmar::trace {

std::string ErrorText(int errnum) {
  // The C runtime's texts are English and the same on every Windows.
  return std::strerror(errnum);
}

std::array<bool, 3> ReserveStandardDescriptors() {
  std::array<bool, 3> closed{};
  for (int fd = 0; fd < 3; ++fd) {
    // A program started without standard handles (from a window, say)
    // still has the three numbers, only without a file behind them.
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2) {
      const int nul = _open("NUL", _O_RDWR | _O_BINARY | _O_NOINHERIT);
      if (nul >= 0 && nul != fd) {
        closed[fd] = _dup2(nul, fd) == 0;
        _close(nul);
      } else {
        closed[fd] = nul == fd;
      }
    }
    // Text mode would write "\r\n" for "\n" and drop "\r" on reading.
    _setmode(fd, _O_BINARY);
  }
  return closed;
}

int OpenForReading(const std::string& path) {
  return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

// Windows cannot tell whether a pipe has room; the stop handler bounds a
// write that blocks instead.
int WaitWritable(int, int) { return 1; }

std::size_t WholeWriteBytes() { return 4096; }

bool IsRegularFile(int fd) {
  struct _stati64 st {};
  return _fstati64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}

void CutBack(int fd, std::size_t bytes) {
  struct _stati64 st {};
  const long long end = _lseeki64(fd, 0, SEEK_CUR);
  const auto cut = static_cast<long long>(bytes);
  if (end < cut || _fstati64(fd, &st) != 0 || st.st_size != end) return;
  if (_chsize_s(fd, end - cut) == 0) _lseeki64(fd, end - cut, SEEK_SET);
}

int MakeFolder(const std::string& path) { return _mkdir(path.c_str()) == 0 ? 0 : errno; }

int OpenFolder(const std::string& path, FolderHandle& folder, bool& empty) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return errno;
  empty = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") empty = false;
  }
  closedir(dir);
  folder.path = path;
  return 0;
}

void CloseFolder(FolderHandle&) {}

int CreateInFolder(const FolderHandle& folder, const std::string& name) {
  // _O_EXCL fails on any existing name, a link's included.
  return _open((folder.path + "/" + name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}

void RemoveInFolder(const FolderHandle& folder, const std::string& name) {
  _unlink((folder.path + "/" + name).c_str());
}

namespace {

// After a stop, the run gets this long to write out what it printed;
// longer, and the output is taken not to be read any more.
constexpr DWORD StopGraceMs = 1000;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
  if (!NoteStop(signal)) Sleep(StopGraceMs);
  TerminateProcess(GetCurrentProcess(), 128 + signal);
  return TRUE;
}

}  // namespace

void HandleStopSignals() {
  // Ctrl+C is not delivered at all where the tool was started with it
  // ignored, as SIG_IGN is kept on Linux; a broken pipe (EPIPE) and a full
  // disk are write errors anyway.
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace quelmar::trace
