#include "app/FrameExtents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace quelmar {

namespace {
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The CARDINAL or WINDOW values of a property, up to four of them.
int ReadProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 uint32_t values[4]) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4), nullptr);
  int count = 0;
  if (reply && reply->type == type && reply->format == 32) {
    count = std::min(4, xcb_get_property_value_length(reply) / 4);
    std::memcpy(values, xcb_get_property_value(reply), static_cast<std::size_t>(count) * 4);
  }
  std::free(reply);
  return count;
}
}  // namespace

std::optional<QMargins> AskFrameExtents(QWindow& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !window.handle()) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

  // Without a window manager nobody would answer.
  uint32_t check[4] = {};
  if (ReadProperty(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, check) < 1)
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
    uint32_t v[4] = {};
    if (ReadProperty(c, request.window, extents, XCB_ATOM_CARDINAL, v) == 4) {
      // Left, right, top, bottom, in device pixels.
      const qreal ratio = window.devicePixelRatio();
      const auto logical = [ratio](uint32_t pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
      return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

}  // namespace quelmar
