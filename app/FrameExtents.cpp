#include "app/FrameExtents.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/X11Properties.h"

namespace quelmar {

namespace {
// Left, right, top, bottom in device pixels, to logical margins.
QMargins Logical(const QWindow& window, const std::vector<uint32_t>& v) {
  const qreal ratio = window.devicePixelRatio();
  const auto logical = [ratio](uint32_t pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
  return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
}
}  // namespace

std::optional<QMargins> AskFrameExtents(QWindow& window) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window.handle()) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

  // Without a window manager nobody would answer.
  if (PropertyValues(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1).empty())
    return std::nullopt;

  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(window.winId());
  request.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(c);

  // The answer is a property on the window; a window manager that does not
  // know the request leaves it unset. Each read is a round trip, after
  // which the window manager has usually answered.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const std::vector<uint32_t> v = PropertyValues(c, request.window, extents, XCB_ATOM_CARDINAL, 4);
    if (v.size() == 4) return Logical(window, v);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

}  // namespace quelmar
