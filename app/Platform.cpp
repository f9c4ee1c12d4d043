#include "app/Platform.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace quelmar {

namespace {
bool IsSet(const char* value) { return value && *value; }

std::string Shown(const char* value) { return IsSet(value) ? std::string(value) : std::string("unset"); }

QtMessageHandler previousHandler = nullptr;
std::string failureLine;

// Qt ends its start-up with a fatal message, and then an abort, when no
// platform can be opened; the program says so in one line and exits
// instead, so that nobody logs a crash.
void FailStartUp(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previousHandler) previousHandler(type, context, message);
    return;
  }
  std::fputs(failureLine.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}
}  // namespace

PlatformChoice ChoosePlatform(const DisplayEnvironment& environment) {
  if (IsSet(environment.QtPlatform)) return {};  // the user's choice stands
  // Wayland lets no client place its windows, so X11 comes first, through
  // XWayland on a Wayland desktop; Wayland stays as the fallback should the
  // X display fail.
  if (IsSet(environment.X11Display)) return {IsSet(environment.WaylandDisplay) ? "xcb;wayland" : "xcb", {}};
  if (IsSet(environment.WaylandDisplay)) return {"wayland", {}};
  return {{}, "quelmar: no display to open: neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set\n"};
}

bool PreparePlatform() {
  DisplayEnvironment environment;
  environment.QtPlatform = std::getenv("QT_QPA_PLATFORM");
  environment.X11Display = std::getenv("DISPLAY");
  environment.WaylandDisplay = std::getenv("WAYLAND_DISPLAY");
  const PlatformChoice choice = ChoosePlatform(environment);
  if (!choice.Error.empty()) {
    std::fputs(choice.Error.c_str(), stderr);
    return false;
  }
  if (!choice.Platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray(choice.Platform.c_str()));

  failureLine = "quelmar: the display cannot be opened (QT_QPA_PLATFORM " +
                Shown(std::getenv("QT_QPA_PLATFORM")) + ", DISPLAY " + Shown(environment.X11Display) +
                ", WAYLAND_DISPLAY " + Shown(environment.WaylandDisplay) + ")\n";
  previousHandler = qInstallMessageHandler(FailStartUp);
  return true;
}

void PlatformReady() {
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}

}  // namespace quelmar
