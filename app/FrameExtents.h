#pragma once
// Asking an X11 window manager, before a window is first shown, how wide the
// frame it will put around the window is, so that the window's first
// placement is already right.
#include <QMargins>
#include <optional>

class QWindow;

namespace quelmar {

// The frame margins the window manager will give the window (which must
// exist natively), or nothing when not on X11, no window manager runs, or
// it does not answer within a short while.
std::optional<QMargins> AskFrameExtents(QWindow& window);

}  // namespace quelmar
