#include "app/Platform.h"

// On Windows there is one window system, and Qt's own plugin for it places
// windows as asked: nothing to choose and no display to check.

namespace quelmar {

PlatformChoice ChoosePlatform(const DisplayEnvironment&) { return {}; }

bool PreparePlatform() { return true; }

void PlatformReady() {}

}  // namespace quelmar
