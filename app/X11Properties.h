#pragma once
// The few X11 calls the arrangement makes of its own, beside Qt: the
// connection Qt opened, atoms and window properties.
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace quelmar {

// Qt's X11 connection, or null when the program does not run on X11 (other
// platforms, offscreen among them, may offer Qt's X11 interface too).
xcb_connection_t* X11Connection();

xcb_atom_t Atom(xcb_connection_t* c, const char* name);

// The 32-bit values of a property of the given type, up to limit of them;
// none when it is unset or of another type.
std::vector<uint32_t> PropertyValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type, uint32_t limit);

}  // namespace quelmar
