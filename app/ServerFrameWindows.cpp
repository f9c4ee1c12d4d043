#include "app/ServerFrame.h"

// Windows has no X server to ask: Qt's own figures are the frames there.

namespace quelmar {

bool ServerFramesKnown() { return false; }

std::optional<ServerFrame> ServerFrameOf(QWindow&) { return std::nullopt; }

void RequestServerFrame(QWindow&, const QPoint&, const QSize&) {}

void WatchServerFrame(QWindow&, QObject&, std::function<void()>) {}

}  // namespace quelmar
