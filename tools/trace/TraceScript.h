#pragma once
// The trace tool's script runner: one command a line against one freshly
// created container, results written as tables of exact numbers, in hex bit
// patterns or as CSV.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>

#include "tools/trace/TraceIo.h"

namespace quelmar::trace {

// A command line may be this long (its line end not counted).
inline constexpr std::size_t DefaultMaxLineBytes = 1024 * 1024;

enum class Format { Hex, Csv };

struct Options {
  Format format = Format::Hex;
  // Caps every `frames` and `track` command (fuzzing keeps runs short).
  std::optional<std::uint64_t> maxFramesPerCommand;
  std::size_t maxLineBytes = DefaultMaxLineBytes;
  // Once this holds a signal's number, the run stops between two frames or
  // two commands, with everything printed so far flushed.
  const std::atomic<int>* stop = nullptr;
};

// Runs the whole script. Returns 0 when it ran to its end; 2 after writing
// one "quelmar-trace: line L: MESSAGE" line, or the message of an IoError,
// to err; an IoError's status when it has no message; 128 + the signal's
// number after a stop.
int RunScript(Source& in, Sink& out, std::ostream& err, const Options& options = {});

}  // namespace quelmar::trace
