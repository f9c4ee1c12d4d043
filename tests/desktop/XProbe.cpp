/*
 * Asks the X server over its own connection where windows really are and what the window manager
 * has published about them. Geometry comes from window attributes and from walking the window
 * tree; states, frame extents, work area and struts are read as 32-bit properties through one
 * helper, which gives an empty list when there is nothing usable. Requests to the manager go the
 * other way, as client messages sent to the root window. They are only requests, so a caller has
 * to wait for their effect.
 */
#include "XProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace desktoptest {

// A throw here means the destructor never runs, so XCloseDisplay always gets an open connection.
// Windows made by MapTopDock belong to this connection and vanish with it at the latest.
XProbe::XProbe() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
}

XProbe::~XProbe() { XCloseDisplay(display_); }

// Climbs from parent to parent until the next one is the root. A client directly under the root is
// returned itself, which is how Framed tells that no manager has reparented it.
unsigned long XProbe::TopLevel(unsigned long client) {
  Window window = client;
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

bool XProbe::Framed(unsigned long client) { return TopLevel(client) != client; }

XBounds XProbe::OuterFrame(unsigned long client) {
  XSync(display_, False);
  XWindowAttributes a{};
  XGetWindowAttributes(display_, TopLevel(client), &a);
  return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

unsigned long XProbe::MapTopDock(const XBounds& b) {
  const Window root = DefaultRootWindow(display_);
  const Window dock = XCreateSimpleWindow(display_, root, b.X, b.Y, b.Width, b.Height, 0, 0, 0);
  const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  const Atom dockType = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display_, dock, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dockType), 1);
  // left, right, top, bottom, then the start and end of each strip.
  const long partial[12] = {0, 0, b.Y + b.Height, 0, 0, 0, 0, 0, b.X, b.X + b.Width - 1, 0, 0};
  // Struts count from the edge of the whole screen, not from the dock: bounds 0,0 800x30 reserve
  // 30 at the top, from column 0 to 799. Format 32 data is passed to Xlib as an array of long,
  // even where long has 64 bits.
  XChangeProperty(display_, dock, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(partial), 12);
  XChangeProperty(display_, dock, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(partial), 4);
  XMapWindow(display_, dock);
  XSync(display_, False);
  return dock;
}

void XProbe::Destroy(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

namespace {
// Up to count CARDINAL, ATOM or WINDOW values of a property.
std::vector<unsigned long> Values(Display* d, Window w, const char* name, Atom type, long count) {
  Atom actual = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  // A missing property or one of another type still returns Success, but with no items, so the
  // result is empty.
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, count, False, type, &actual, &format, &n,
                         &after, &data) == Success &&
      data && format == 32)
    out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + n);
  if (data) XFree(data);
  return out;
}

void SendToRoot(Display* d, Window client, const char* type, long a0, long a1) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = client;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = a0;
  e.xclient.data.l[1] = a1;
  // The two substructure masks are what route the event to the window manager, which selects them
  // on the root.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d, False);
}
}  // namespace

XBounds XProbe::VisibleFrame(unsigned long client) {
  const auto extents = Values(display_, client, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (extents.size() != 4) return OuterFrame(client);
  XWindowAttributes a{};
  XGetWindowAttributes(display_, client, &a);
  int x = 0, y = 0;
  Window child = 0;
  // A framed client's own x and y are relative to its frame, so its origin is translated to the
  // root. With the origin at 105,130, size 400x300 and extents 5,5,30,5 the result is 100,100
  // 410x335.
  XTranslateCoordinates(display_, client, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  // left, right, top, bottom
  return {x - int(extents[0]), y - int(extents[2]), a.width + int(extents[0] + extents[1]),
          a.height + int(extents[2] + extents[3])};
}

bool XProbe::Maximised(unsigned long client) {
  const auto states = Values(display_, client, "_NET_WM_STATE", XA_ATOM, 32);
  int found = 0;
  for (unsigned long s : states)
    if (s == XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False) ||
        s == XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False))
      ++found;
  // Maximised in one direction only counts as not maximised.
  return found == 2;
}

void XProbe::CloseByManager(unsigned long client) {
  SendToRoot(display_, client, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

// The source indication 2 (a pager) comes first here and the time second, the reverse of
// _NET_CLOSE_WINDOW.
void XProbe::Activate(unsigned long client) {
  SendToRoot(display_, client, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

XBounds XProbe::Screen() {
  XWindowAttributes a{};
  XGetWindowAttributes(display_, DefaultRootWindow(display_), &a);
  return {0, 0, a.width, a.height};
}

XBounds XProbe::PublishedWorkArea() {
  const Window root = DefaultRootWindow(display_);
  const auto desktop = Values(display_, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
  const unsigned long index = desktop.empty() ? 0 : desktop[0];
  // Four values per desktop, in order: desktop 2 needs 12 values and starts at the ninth. A
  // shorter list falls back to the whole screen.
  const auto area = Values(display_, root, "_NET_WORKAREA", XA_CARDINAL, 4 * (long(index) + 1));
  if (area.size() < 4 * (index + 1)) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, root, &a);
    return {0, 0, a.width, a.height};
  }
  const unsigned long* v = &area[4 * index];
  return {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
}

std::vector<XBounds> XProbe::Docks() {
  std::vector<XBounds> docks;
  const Window root = DefaultRootWindow(display_);
  Window r = 0, p = 0, *top = nullptr;
  unsigned n = 0;
  if (!XQueryTree(display_, root, &r, &p, &top, &n)) return docks;
  for (unsigned k = 0; k < n; ++k) {
    std::vector<Window> candidates{top[k]};
    Window* inner = nullptr;
    unsigned m = 0;
    if (XQueryTree(display_, top[k], &r, &p, &inner, &m)) {
      // A manager may have framed the dock, leaving the strut on a child of the top-level window,
      // so direct children are looked at too.
      candidates.insert(candidates.end(), inner, inner + m);
      if (inner) XFree(inner);
    }
    for (Window w : candidates) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) continue;
      if (Values(display_, w, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, 12).empty() &&
          Values(display_, w, "_NET_WM_STRUT", XA_CARDINAL, 4).empty())
        continue;
      int x = 0, y = 0;
      Window child = 0;
      XTranslateCoordinates(display_, w, root, 0, 0, &x, &y, &child);
      docks.push_back({x, y, a.width, a.height});
    }
  }
  if (top) XFree(top);
  return docks;
}

}  // namespace desktoptest
