#include "app/Arrangement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <memory>

#include "app/NoAutoMaximise.h"
#include "app/WindowPlacement.h"
#include "app/WorkArea.h"
#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "view/Unit1.h"

namespace quelmar {

namespace {
constexpr int PanelWidth = 200;  // outer, frame included

// The primary monitor's work area: the monitor less the bars and docks
// that the desktop reserves on it; without them, the whole monitor.
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? MonitorWorkArea(*screen) : QRect();
}
}  // namespace

void ArrangeWindows(TForm1& view, TfrmOptions& panel, TfrmAbout& about) {
  const QRect area = WorkArea();
  about.hide();
  // A frame wider than the strip leaves for it (weston counts its shadows)
  // would cut the controls off: the panel then keeps the width they need,
  // and the view starts right of it.
  auto panelWidth = std::make_shared<int>(PanelWidth);
  PlaceOuterFrame(panel, [area, panelWidth, &panel](const QMargins& frame) {
    const int content = panel.ContentWidth(area.height() - frame.top() - frame.bottom());
    *panelWidth = std::max(PanelWidth, content + frame.left() + frame.right());
    return QRect(area.x(), area.y(), *panelWidth, area.height());
  });
  panel.show();
  if (!(view.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    MapWithoutAutoMaximise(view);
    PlaceOuterFrame(view, [area, panelWidth](const QMargins&) {
      return QRect(area.x() + *panelWidth, area.y(), area.width() - *panelWidth, area.height());
    });
  }
  view.raise();
  view.requestActivate();
}

void ArrangeWhenShown(TForm1& view, TfrmOptions& panel, TfrmAbout& about) {
  QObject::connect(&view, &TForm1::Shown, &view, [&] { ArrangeWindows(view, panel, about); });
  QObject::connect(&view, &QWindow::windowStateChanged, &view,
                   [&, minimised = false](Qt::WindowState state) mutable {
                     // Restored: the window manager shows it again, without a
                     // show event of Qt's.
                     if (minimised && state != Qt::WindowMinimized) ArrangeWindows(view, panel, about);
                     minimised = state == Qt::WindowMinimized;
                   });
}

void CentreAbout(TfrmAbout& about, const TfrmOptions& panel) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Centred in logical pixels for Qt, and in device pixels where the window
  // system places in them, so that no rounding puts it off centre.
  const auto centred = [](const QRect& area, const QSize& client, const QMargins& frame) {
    const QSize outer = client.grownBy(frame);
    return QRect(QPoint(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                        area.y() + std::max(0, (area.height() - outer.height()) / 2)),
                 outer);
  };
  const QRect area = MonitorWorkArea(*screen), deviceArea = MonitorWorkAreaInDevicePixels(*screen);
  const QSize client = about.size();
  PlaceOuterFrame(
      about, [=](const QMargins& frame) { return centred(area, client, frame); },
      FrameMarginsOr(panel.windowHandle(), {}),
      [=](const QMargins& frame, const QSize& deviceClient) {
        return centred(deviceArea, deviceClient, frame);
      });
}

}  // namespace quelmar
