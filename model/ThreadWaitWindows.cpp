// Windows' own sleep on an address. GCC 12's libstdc++ for MinGW has no
// futex, and its fallback for std::atomic's wait and notify_one shares its
// waiters among addresses, so a wake-up can go to the wrong sleeper and the
// right one sleeps on: a solve hangs.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0602  // WaitOnAddress: Windows 8 and later
#endif
#include <windows.h>

#include "model/ThreadWait.h"

namespace quelmar {

void SleepWhile(const std::atomic<std::uint32_t>& word, std::uint32_t seen) {
  // WaitOnAddress may also return while the word is unchanged.
  while (word.load(std::memory_order_acquire) == seen)
    WaitOnAddress(const_cast<std::atomic<std::uint32_t>*>(&word), &seen, sizeof seen, INFINITE);
}

void WakeSleeper(std::atomic<std::uint32_t>& word) { WakeByAddressSingle(&word); }

}  // namespace quelmar
