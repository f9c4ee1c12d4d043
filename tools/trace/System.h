#pragma once
// What the trace tool needs of the operating system beyond standard C++:
// descriptors, the table folder, the system's error texts and the stop
// signals. One file for each system: SystemPosix.cpp, SystemWindows.cpp.
#include <array>
#include <cstddef>
#include <string>

namespace quelmar::trace {

// A broken pipe ends the tool with 128 + this, the number of SIGPIPE on
// Linux, on every system alike.
inline constexpr int BrokenPipeSignal = 13;

// The system's English text for an errno value ("No space left on device"),
// whatever the locale.
std::string ErrorText(int errnum);

// Opens the null device onto those of descriptors 0, 1 and 2 that are
// closed, so that no file the tool opens takes their number, and makes all
// three pass bytes unchanged; tells which were closed.
std::array<bool, 3> ReserveStandardDescriptors();

// A descriptor for reading the file, or -1 with errno set.
int OpenForReading(const std::string& path);

// Waits at most the given time until the descriptor takes output without
// blocking: 1 when it does, 0 when it did not in time, -1 when interrupted.
int WaitWritable(int fd, int milliseconds);

// The most bytes that a pipe with room takes whole in one write.
std::size_t WholeWriteBytes();

// Whether the descriptor is a regular file.
bool IsRegularFile(int fd);

// Removes the last `bytes` bytes written to a regular file, if they are
// the file's end (so never text of others after them).
void CutBack(int fd, std::size_t bytes);

// The folder that takes the tables' files.
struct FolderHandle {
  std::string path;
  int fd = -1;
};

// Makes the folder: 0, or the errno value (EEXIST if it is there).
int MakeFolder(const std::string& path);

// Opens the folder and tells whether it holds nothing: 0, or the errno value.
int OpenFolder(const std::string& path, FolderHandle& folder, bool& empty);
void CloseFolder(FolderHandle& folder);

// Makes a new file directly in the folder for writing, never over an
// existing file or through a link: a descriptor, or -1 with errno set.
int CreateInFolder(const FolderHandle& folder, const std::string& name);

// Removes a file that the tool made in the folder.
void RemoveInFolder(const FolderHandle& folder, const std::string& name);

// Installs the stop handler (see Stop.h) for SIGINT and SIGTERM, unless the
// tool was started with them ignored, and makes a broken pipe and a file
// over the size limit write errors.
void HandleStopSignals();

}  // namespace quelmar::trace
