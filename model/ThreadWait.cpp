// The standard library's sleep on a word: on Linux a futex, which loses no
// wake-up.
#include "model/ThreadWait.h"

namespace quelmar {

void SleepWhile(const std::atomic<std::uint32_t>& word, std::uint32_t seen) {
  word.wait(seen, std::memory_order_acquire);
}

void WakeSleeper(std::atomic<std::uint32_t>& word) { word.notify_one(); }

}  // namespace quelmar
