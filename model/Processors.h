#pragma once
// The processors this process may run on: its affinity mask where the
// system has one (Linux), else every processor.

namespace quelmar {

unsigned UsableProcessors();

}  // namespace quelmar
