#pragma once
// The work area of one monitor: the monitor less the bars, docks and
// taskbars that the desktop reserves on it. Qt's own figure takes the
// window manager's work area only with a single monitor (with several,
// _NET_WORKAREA covers the whole desktop and says nothing of any monitor).
#include <QRect>

class QScreen;

namespace quelmar {

// In the screen's logical coordinates, as windows are placed.
QRect MonitorWorkArea(const QScreen& screen);

// The same in device pixels.
QRect MonitorWorkAreaInDevicePixels(const QScreen& screen);

// Bounds in the screen's logical coordinates, in its device pixels: each
// edge scaled from the screen's origin and rounded, and an edge on an edge of
// the work area put on that edge's device pixel, so that windows that tile
// the work area tile it to the device pixel at any scale.
QRect InDevicePixels(const QRect& logical, const QScreen& screen);

// (Linux) The same from X11's figures in device pixels: the monitor, the work area
// the window manager publishes for the current desktop (empty: none), and
// the struts of the dock windows as _NET_WM_STRUT_PARTIAL has them (left,
// right, top, bottom, then each strip's start and end), all relative to
// the root window of the given size.
struct Strut {
  long Values[12] = {};
};
QRect MonitorWorkArea(const QRect& monitor, const QRect& published, const QSize& root, const Strut* struts,
                      int count);

}  // namespace quelmar
