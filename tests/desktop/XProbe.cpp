#include "XProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace desktoptest {

XProbe::XProbe() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
}

XProbe::~XProbe() { XCloseDisplay(display_); }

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

}  // namespace desktoptest
