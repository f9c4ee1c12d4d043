#pragma once
// How the solver's threads wait for each other: spinning briefly, then
// giving the processor away; and sleeping on a word until another thread
// changes it. Every wait of the solver goes through here, so that a
// platform whose own waiting is not to be trusted can replace this file.
#include <atomic>
#include <cstdint>
#include <thread>

namespace quelmar {

// The first rounds of a wait spin; the later ones give the processor away,
// since the thread waited for may not be running at all.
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

// Returns once the word no longer holds `seen`, sleeping meanwhile.
inline void SleepWhile(const std::atomic<std::uint32_t>& word, std::uint32_t seen) {
  word.wait(seen, std::memory_order_acquire);
}

// Wakes the thread that sleeps on the word, after the word was changed.
inline void WakeSleeper(std::atomic<std::uint32_t>& word) { word.notify_one(); }

}  // namespace quelmar
