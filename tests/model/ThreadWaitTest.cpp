// The sleeps between solves: several threads, each asleep on a word of its
// own, woken one by one for many rounds, the waker asleep on a word of its
// own until all are done, as the solver's workers are. A wait that can
// wake the wrong sleeper, or lose a wake-up, hangs this at once.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "model/ThreadWait.h"

TEST(ThreadWait, SleepersOnNeighbouringWordsWakeEveryRound) {
  constexpr int Sleepers = 4;
  constexpr std::uint32_t Rounds = 10000;
  std::array<std::atomic<std::uint32_t>, Sleepers> calls{};
  std::atomic<std::uint32_t> pending{0};
  auto run = std::async(std::launch::async, [&] {
    std::vector<std::thread> sleepers;
    for (int s = 0; s < Sleepers; ++s)
      sleepers.emplace_back([&, s] {
        for (std::uint32_t seen = 0; seen < Rounds;) {
          quelmar::SleepWhile(calls[s], seen);
          seen = calls[s].load(std::memory_order_acquire);
          if (pending.fetch_sub(1, std::memory_order_acq_rel) == 1) quelmar::WakeSleeper(pending);
        }
      });
    for (std::uint32_t round = 0; round < Rounds; ++round) {
      pending.store(Sleepers, std::memory_order_relaxed);
      for (auto& word : calls) {
        word.fetch_add(1, std::memory_order_release);
        quelmar::WakeSleeper(word);
      }
      for (std::uint32_t left; (left = pending.load(std::memory_order_acquire)) != 0;)
        quelmar::SleepWhile(pending, left);
    }
    for (auto& t : sleepers) t.join();
  });
  if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "a wake-up was lost: the threads still sleep after 60 s (" << pending.load()
                  << " of the round's sleepers not done)";
    std::_Exit(1);  // the threads cannot be joined
  }
}
