/*
 * Runs a probe as a child process with its standard output on a pipe, reads until end of file, and
 * subtracts the start time from the time the child printed.
 */
#include "StartUp.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <charconv>
#include <string>

#include "ProcessCpu.h"

extern char** environ;

namespace quelmar::bench {

std::optional<double> SecondsToFirstFrame(const char* probe) {
  const std::string path =
      (QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(probe)).toStdString();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};

  // Taken before the spawn, so creating and loading the process count too.
  const double start = MonotonicSeconds();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed before the loop, or read would never see end of file.
  close(pipeEnds[1]);

  std::string report;
  char buffer[256];
  for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;

  double shown = 0;
  // Reads the leading number and ignores what follows, such as the probe's newline.
  const auto [end, error] = std::from_chars(report.data(), report.data() + report.size(), shown);
  if (error != std::errc{}) return std::nullopt;
  return shown - start;
}

}  // namespace quelmar::bench
