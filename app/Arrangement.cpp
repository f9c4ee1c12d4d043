#include "app/Arrangement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "view/Unit1.h"

namespace quelmar {

// Window bounds include the frame; Qt sizes the client area, so the frame's
// margins (where the window system has told them) come off the size.
void SetOuterBounds(QWindow& w, const QRect& r) {
  const QMargins m = w.frameMargins();
  w.setFramePosition(r.topLeft());
  w.resize(r.width() - m.left() - m.right(), r.height() - m.top() - m.bottom());
}

void SetOuterBounds(QWidget& w, const QRect& r) {
  const QSize frame = w.frameGeometry().size() - w.size();
  w.move(r.topLeft());
  w.resize(r.size() - frame);
}

void ArrangeWindows(TForm1& view, TfrmOptions& panel, TfrmAbout& about) {
  const QSize screenSize = QGuiApplication::primaryScreen()->geometry().size();
  about.hide();
  SetOuterBounds(panel, QRect(0, 0, 200, screenSize.height()));
  panel.show();
  SetOuterBounds(view, QRect(200, 0, screenSize.width() - 200, screenSize.height()));
  view.raise();
  view.requestActivate();
}

}  // namespace quelmar
