#include "model/Random.h"

namespace quelmar {

std::uint32_t RandSeed = 0;

}  // namespace quelmar
