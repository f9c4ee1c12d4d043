#pragma once
// What the X server itself says about windows, independent of what Qt
// believes: the outer frame that the window manager put around a client,
// and a dock window that reserves a strip of the screen.
#include <string>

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

  // Whether the window manager has put the client into a frame.
  bool Framed(unsigned long client);

  // Maps a dock at the given bounds that reserves height pixels at the top
  // of the screen, over its own width; returns its id.
  unsigned long MapTopDock(const XBounds& bounds);
  void Destroy(unsigned long window);

 private:
  unsigned long TopLevel(unsigned long client);
  _XDisplay* display_;
};

}  // namespace desktoptest
