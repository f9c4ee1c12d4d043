/*
 * Takes Qt's available geometry as the work area and scales rectangles to device pixels about the
 * screen's origin.
 */
#include <QScreen>

#include "app/WorkArea.h"

// Windows tells each monitor's work area, less the taskbar, itself.

namespace quelmar {

QRect MonitorWorkArea(const QScreen& screen) { return screen.availableGeometry(); }

QRect MonitorWorkAreaInDevicePixels(const QScreen& screen) {
  return InDevicePixels(screen.availableGeometry(), screen);
}

QRect InDevicePixels(const QRect& logical, const QScreen& screen) {
  const QPoint origin = screen.geometry().topLeft();
  const qreal ratio = screen.devicePixelRatio();
  // From origin 0 at ratio 1.5, 400x300 at (10, 20) becomes 600x450 at (15, 30).
  return QRect(origin + (QPointF(logical.topLeft() - origin) * ratio).toPoint(),
               (QSizeF(logical.size()) * ratio).toSize());
}

}  // namespace quelmar
