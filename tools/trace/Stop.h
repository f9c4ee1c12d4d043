#pragma once
// How the trace tool stops on SIGINT and SIGTERM (on Windows: Ctrl+C and
// Ctrl+Break as SIGINT, closing the console as SIGTERM): the handler notes
// the signal, and ends the process at once when nothing printed is still
// waiting in a buffer (in a solve, a run of frames, the making of a table or
// a read of the script); otherwise the run stops at its next check, after
// flushing. A table still being made is not printed yet: it is left out.
// The handler itself is the system's (System.h).
#include <atomic>

namespace quelmar::trace {

// The signal that asked for the stop, 0 while none has.
extern std::atomic<int> StopSignal;

// Set by the output's writer: non-zero while it holds no unwritten text. An
// int, because atomic<bool> is not lock-free on every CPU (riscv64 with GCC
// 12), and the handler reads it.
extern std::atomic<int> NothingPending;

// Notes the stop; true when the process may end at once with 128 + signal.
// Safe in a signal handler, on any thread.
bool NoteStop(int signal);

}  // namespace quelmar::trace
