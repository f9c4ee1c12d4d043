#pragma once
// Start-up to the first frame on the screen, measured from outside: a probe
// program is started and reports the moment its first frame can be read
// back from the screen. Both ends read CLOCK_MONOTONIC, which all processes
// share.
#include <optional>

namespace quelmar::bench {

// Starts the probe of that name (beside this program) and returns the
// seconds from just before its start to its report; nothing if it failed.
std::optional<double> SecondsToFirstFrame(const char* probe);

}  // namespace quelmar::bench
