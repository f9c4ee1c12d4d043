#pragma once
// How the trace tool stops on SIGINT and SIGTERM: the handler notes the
// signal, and ends the process at once when nothing printed is still waiting
// in a buffer (in a solve, a run of frames or a read of the script);
// otherwise the run stops at its next check, after flushing.
#include <atomic>

namespace quelmar::trace {

// The signal that asked for the stop, 0 while none has.
extern std::atomic<int> StopSignal;

// Set by the output's writer: true while it holds no unwritten text.
extern std::atomic<bool> NothingPending;

// Installs the handler for SIGINT and SIGTERM (unless the tool was started
// with them ignored) and ignores SIGPIPE, so that a broken pipe is a write
// error.
void HandleStopSignals();

}  // namespace quelmar::trace
