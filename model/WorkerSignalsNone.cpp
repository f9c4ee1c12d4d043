#include "model/WorkerSignals.h"

namespace quelmar {

// No process-directed signals to keep away from the workers.
void BlockStopSignalsInThisThread() {}

}  // namespace quelmar
