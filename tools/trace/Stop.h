#pragma once
// How the trace tool stops on SIGINT and SIGTERM: the handler notes the
// signal, and ends the process at once when nothing printed is still waiting
// in a buffer (in a solve, a run of frames, the making of a table or a read
// of the script); otherwise the run stops at its next check, after flushing.
// A table still being made is not printed yet: it is left out.
#include <atomic>

namespace quelmar::trace {

// The signal that asked for the stop, 0 while none has.
extern std::atomic<int> StopSignal;

// Set by the output's writer: non-zero while it holds no unwritten text. An
// int, because atomic<bool> is not lock-free on every CPU (riscv64 with GCC
// 12), and the handler reads it.
extern std::atomic<int> NothingPending;

// Installs the handler for SIGINT and SIGTERM (unless the tool was started
// with them ignored) and ignores SIGPIPE and SIGXFSZ, so that a broken pipe
// and a file over the size limit are write errors.
void HandleStopSignals();

}  // namespace quelmar::trace
