#pragma once
// Threads that work in step hand each other values through hand-over lines:
// a cache line of seven values and the number of the round they belong to,
// so that one move of the line between cores carries both the values and
// the news that they are there.
#include <atomic>
#include <cstdint>
#include <thread>

namespace quelmar {

struct alignas(64) HandOverLine {
  static constexpr int Values = 7;

  double value[Values];
  std::atomic<std::uint32_t> rounds{0};  // r + 1 once the values of round r are in
};

// Waiting for another thread: the first rounds spin, the later ones give the
// processor away, since the thread waited for may not be running at all.
inline constexpr unsigned SpinRounds = 256;

inline void BackOff(unsigned round) {
  if (round < SpinRounds) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  } else {
    std::this_thread::yield();
  }
}

// Publishes the values of the given round.
inline void Post(HandOverLine& line, const double* values, int round) {
  for (int k = 0; k < HandOverLine::Values; ++k) line.value[k] = values[k];
  line.rounds.store(static_cast<std::uint32_t>(round + 1), std::memory_order_release);
}

// Waits until the line holds the values of the given round, or until
// giveUp() says to stop; true if the values are in. giveUp is asked every
// 64 rounds of spinning, and after every round that gives the processor
// away: such a round can last another program's whole time slice.
template <typename GiveUp>
bool Await(const HandOverLine& line, int round, GiveUp giveUp) {
  const auto wanted = static_cast<std::uint32_t>(round + 1);
  for (unsigned r = 0; line.rounds.load(std::memory_order_acquire) < wanted; ++r) {
    BackOff(r);
    if ((r >= SpinRounds || r % 64 == 63) && giveUp()) return false;
  }
  return true;
}

}  // namespace quelmar
