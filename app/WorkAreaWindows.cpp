#include <QScreen>

#include "app/WorkArea.h"

// Windows tells each monitor's work area, less the taskbar, itself.

namespace quelmar {

QRect MonitorWorkArea(const QScreen& screen) { return screen.availableGeometry(); }

}  // namespace quelmar
