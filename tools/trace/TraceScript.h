#pragma once
// The trace tool's script runner: one command a line against one freshly
// created container, results written as exact hex bit patterns.
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>

namespace quelmar::trace {

struct Limits {
  // Caps every `frames` command (fuzzing keeps runs short); none by default.
  std::optional<std::uint64_t> maxFramesPerCommand;
};

// Runs the whole script. Returns 0 when it ran to its end, 2 after writing
// one "quelmar-trace: line L: MESSAGE" line to err.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const Limits& limits = {});

}  // namespace quelmar::trace
