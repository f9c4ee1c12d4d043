/*
 * Masks SIGINT and SIGTERM for the calling thread and threads it later creates, no others.
 */
#include <pthread.h>
#include <signal.h>

#include "model/WorkerSignals.h"

namespace quelmar {

void BlockStopSignalsInThisThread() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

}  // namespace quelmar
