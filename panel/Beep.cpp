/*
 * Bumps a file-local counter, then asks Qt for the system beep.
 */
#include "panel/Beep.h"

#include <QApplication>

namespace quelmar {

namespace {
int beeps = 0;
}

void DefaultBeep() {
  ++beeps;
  QApplication::beep();
}

int BeepCount() { return beeps; }

}  // namespace quelmar
