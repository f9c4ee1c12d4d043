#pragma once
// The program-wide random source: a 32-bit linear congruential generator,
// state := state * 134775813 + 1 (mod 2^32). It starts at 0 and is never
// reseeded, so every run draws the same sequence.
#include <cstdint>

namespace quelmar {

extern std::uint32_t RandSeed;

// A uniform integer from 0 to n - 1: the high 32 bits of state * n.
inline std::int32_t Random(std::int32_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n)) >>
                                   32);
}

}  // namespace quelmar
