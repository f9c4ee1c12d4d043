#pragma once
// Placing top-level windows by their outer frames, title bar and border
// included. The window system tells a window's frame margins only once it
// has framed the window, which is after the first show; a placement made
// before that is made again when the margins turn out different, and on X11
// the frame is checked against the server's figures until it stands.
#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;
class QWindow;

namespace quelmar {

// The outer bounds wanted, given the frame margins.
using OuterBounds = std::function<QRect(const QMargins& frame)>;

// The window's frame margins where the window system has told them, else
// guess.
QMargins FrameMarginsOr(QWindow* window, const QMargins& guess);

// Gives the window the outer bounds now, with its known frame margins (for a
// window not framed yet, those the window manager says it will give, else
// guess), and once more if the margins it gets differ.
// Positions are frame-inclusive: the frame's top-left lands on the bounds'
// top-left whatever the frame's size.
void PlaceOuterFrame(QWindow& window, OuterBounds bounds, const QMargins& guess = {});
// Where the window system places in device pixels (X11), inDevicePixels,
// if given, gives the outer bounds there for the frame's margins and the
// client's size there, for bounds that rounding each edge would not keep
// exact (a centred frame).
using DeviceBounds = std::function<QRect(const QMargins& frame, const QSize& client)>;
void PlaceOuterFrame(QWidget& window, OuterBounds bounds, const QMargins& guess = {},
                     DeviceBounds inDevicePixels = {});

// The same, with the frame margins taken to be assumed until the window has
// its real ones.
void PlaceOuterFrameAssuming(QWindow& window, OuterBounds bounds, const QMargins& assumed);

// Whether the window's placement is still following what the window manager
// does with it (on X11 until its frame has stood where it should for a
// while).
bool StillPlacing(const QWindow* window);

// The same for fixed bounds.
inline OuterBounds Fixed(const QRect& bounds) {
  return [bounds](const QMargins&) { return bounds; };
}

}  // namespace quelmar
