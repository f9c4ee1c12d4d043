#pragma once
// Asking an X11 window manager, before a window is first shown, how wide the
// frame it will put around the window is, so that the window's first
// placement is already right.
#include <QMargins>
#include <QPoint>
#include <optional>

class QWindow;

namespace quelmar {

// The frame margins the window manager will give the window (which must
// exist natively), or nothing when not on X11, no window manager runs, or
// it does not answer within a short while.
std::optional<QMargins> AskFrameExtents(QWindow& window);

// The frame margins the window manager has published on the window
// (_NET_FRAME_EXTENTS), without asking; nothing when not on X11 or none are
// published. Qt's own figure can be worked out from a frame caught halfway
// through a change.
std::optional<QMargins> PublishedFrameExtents(QWindow& window);

// The window's client position on the screen as the X server has it, in
// logical pixels; nothing when not on X11. Qt's own can lag behind.
std::optional<QPoint> ServerPosition(QWindow& window);

}  // namespace quelmar
