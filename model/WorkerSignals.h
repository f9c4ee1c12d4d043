#pragma once
// The model's worker threads keep out of the way of the signals that ask a
// program to stop (SIGINT, SIGTERM): the kernel may hand such a signal to
// any thread that does not block it, and a handler that ran on a worker
// could not interrupt what the program's own thread is waiting in.
namespace quelmar {

// Called by a worker thread first thing; a no-op where the platform has no
// such signals.
void BlockStopSignalsInThisThread();

}  // namespace quelmar
