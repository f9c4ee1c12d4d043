#include "app/Arrangement.h"

#include <QRect>
#include <algorithm>

#include "app/WindowPlacement.h"
#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "view/Unit1.h"

namespace quelmar {

void ArrangeWindows(TForm1& view, TfrmOptions& panel, TfrmAbout& about) {
  const QRect area = ArrangementArea();
  about.hide();
  PlaceOuterFrame(panel, Fixed(QRect(area.x(), area.y(), 200, area.height())));
  panel.show();
  PlaceOuterFrame(view, Fixed(QRect(area.x() + 200, area.y(), area.width() - 200, area.height())));
  view.raise();
  view.requestActivate();
}

void CentreAbout(TfrmAbout& about, const TfrmOptions& panel) {
  const QRect area = ArrangementArea();
  const QSize client = about.size();
  PlaceOuterFrame(
      about,
      [area, client](const QMargins& frame) {
        const QSize outer = client.grownBy(frame);
        return QRect(QPoint(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                            area.y() + std::max(0, (area.height() - outer.height()) / 2)),
                     outer);
      },
      FrameMarginsOr(panel.windowHandle(), {}));
}

}  // namespace quelmar
