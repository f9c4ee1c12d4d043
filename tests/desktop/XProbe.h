#pragma once
// What the X server itself says about windows, independent of what Qt
// believes: the outer frame that the window manager put around a client,
// and a dock window that reserves a strip of the screen.
#include <string>
#include <vector>

struct _XDisplay;

namespace desktoptest {

struct XBounds {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

class XProbe {
 public:
  XProbe();  // connects to DISPLAY
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  // The bounds of the client's top-level ancestor (the window manager's
  // frame, or the client itself when nothing framed it), border included.
  XBounds OuterFrame(unsigned long client);

  // The frame as the user sees it: the client grown by the extents that the
  // window manager publishes (_NET_FRAME_EXTENTS), which leave out the
  // invisible borders some managers grab resizes with; without them, the
  // outer frame.
  XBounds VisibleFrame(unsigned long client);

  // Whether the window manager has put the client into a frame.
  bool Framed(unsigned long client);

  // Maps a dock at the given bounds that reserves height pixels at the top
  // of the screen, over its own width; returns its id.
  unsigned long MapTopDock(const XBounds& bounds);
  void Destroy(unsigned long window);

  // Whether the window manager lists both maximised states for the client.
  bool Maximised(unsigned long client);
  // Asks the window manager to close the client, as its close box does.
  void CloseByManager(unsigned long client);
  // Asks the window manager to activate the client, as a taskbar does.
  void Activate(unsigned long client);
  // The whole screen, in device pixels.
  XBounds Screen();
  // The work area the window manager publishes for the current desktop.
  XBounds PublishedWorkArea();
  // The outer frames of the dock windows that reserve space (struts).
  std::vector<XBounds> Docks();

 private:
  unsigned long TopLevel(unsigned long client);
  _XDisplay* display_;
};

}  // namespace desktoptest
