/*
 * Finds the X11 connection that Qt holds and makes blocking requests on it for atoms and window
 * properties. Failures come back as null, XCB_ATOM_NONE or an empty list, and a property asked for
 * by XCB_ATOM_NONE is empty without a request.
 */
#include "app/X11Properties.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace quelmar {

xcb_connection_t* X11Connection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // The 0 asks the server to create an atom it does not know yet, so XCB_ATOM_NONE comes back only
  // when the request fails.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

std::vector<uint32_t> PropertyValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, uint32_t limit) {
  std::vector<uint32_t> out;
  if (property == XCB_ATOM_NONE) return out;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, limit), nullptr);
  if (reply && reply->type == type && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    out.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return out;
}

}  // namespace quelmar
