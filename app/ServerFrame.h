#pragma once
// A top-level window's frame as the X server has it, in device pixels, and
// asking for one in device pixels. Qt keeps window geometry in whole logical
// pixels and learns of a window manager's changes only as they arrive, so at
// fractional scales, or while a manager is still framing a window, its
// figures can be a pixel or a whole frame off; the server's are not.
#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>

class QObject;
class QWindow;

namespace quelmar {

struct ServerFrame {
  QRect Client;         // the client area on the screen
  QMargins Extents;     // the frame around it, as the user sees it
  bool Manager = true;  // whether a window manager runs
};

// Whether the program runs on X11, where the server can be asked.
bool ServerFramesKnown();

// The window's client area and frame, or nothing while it is not on screen
// or a window manager runs that has not framed it yet. The frame is the one
// the manager publishes (_NET_FRAME_EXTENTS, which leaves out the invisible
// borders some managers grab resizes with), else its frame window's; without
// a manager, none.
std::optional<ServerFrame> ServerFrameOf(QWindow& window);

// Asks for the frame's top-left and the client's size, with north-west
// gravity, so that the manager takes the position as the frame's.
void RequestServerFrame(QWindow& window, const QPoint& frameTopLeft, const QSize& client);

// Calls changed when the server reports that the window moved, changed size,
// was framed anew, shown, or had a property changed (its frame extents among
// them), for as long as owner
// lives: at once, from inside Qt's event handling, so it may ask the server
// but should leave Qt's windows alone.
void WatchServerFrame(QWindow& window, QObject& owner, std::function<void()> changed);

}  // namespace quelmar
