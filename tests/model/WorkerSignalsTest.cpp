// The solver's worker threads block the stop signals, so that the kernel
// hands a process-directed SIGINT or SIGTERM to the program's own thread;
// the thread that runs a job keeps its mask.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <array>

#include "model/WorkerPool.h"

TEST(WorkerSignals, WorkersBlockTheStopSignalsTheCallerDoesNot) {
  quelmar::WorkerPool pool(2);
  ASSERT_EQ(pool.Grow(2), 2u);
  std::array<int, 3> blocked{};
  pool.Run(3, [&](int part) {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    blocked[part] = sigismember(&mask, SIGINT) + sigismember(&mask, SIGTERM);
  });
  EXPECT_EQ(blocked, (std::array<int, 3>{0, 2, 2}));
}
