#pragma once
// The window system the program runs on, chosen before Qt starts. Its
// window arrangement needs to place windows, which X11 allows and Wayland
// does not; so where an X display is at hand (XWayland included) it is
// preferred, unless the user named a platform.
#include <string>

namespace quelmar {

// The environment that the choice depends on; null or empty means unset.
struct DisplayEnvironment {
  const char* QtPlatform = nullptr;      // QT_QPA_PLATFORM
  const char* X11Display = nullptr;      // DISPLAY
  const char* WaylandDisplay = nullptr;  // WAYLAND_DISPLAY
};

struct PlatformChoice {
  // The value to give QT_QPA_PLATFORM; empty: leave it as it is.
  std::string Platform;
  // Set when there is no display at all: the line to print before exiting.
  std::string Error;
};

PlatformChoice ChoosePlatform(const DisplayEnvironment& environment);

// Reads the environment, applies the choice, and returns false (after
// printing one line on standard error) when there is no display to run on.
// A display that is named but cannot be opened also ends the program with
// one line and exit status 1, from inside Qt's start-up, not with an abort.
// Call before the application object is made.
bool PreparePlatform();

// Ends the watch for a failing display that PreparePlatform started; call
// once the application object exists.
void PlatformReady();

}  // namespace quelmar
