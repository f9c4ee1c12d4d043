// The panel's group boxes as drawn: the frame's top line runs through the
// caption, and every control of the box lies below that line.
#include <algorithm>

#include "panel/GroupBox.h"
#include "tests/support/GuiTest.h"

namespace {
int Luminance(QRgb p) { return qGray(p); }

// The darkest row, in device pixels, above the box's controls and right of
// the caption, where only the frame's top line can be.
int FrameLineRow(const QImage& image, const QGroupBox& box, int captionRight) {
  const qreal ratio = image.devicePixelRatio();
  const int x0 = static_cast<int>((captionRight + 3) * ratio);
  const int x1 = static_cast<int>((box.width() - 4) * ratio);
  int top = box.height() / 2;
  for (QWidget* child : box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    top = std::min(top, child->y());
  const int rows = static_cast<int>(top * ratio);
  int best = -1, bestSum = 0;
  for (int y = 0; y < rows; ++y) {
    int sum = 0;
    for (int x = x0; x < x1; ++x) sum += Luminance(image.pixel(x, y));
    if (best < 0 || sum < bestSum) best = y, bestSum = sum;
  }
  return best;
}
}  // namespace

class GroupBoxTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;

 private slots:
  void initTestCase() {
    windows = guitest::StartProgram();
    QVERIFY(QTest::qWaitForWindowExposed(frmOptions));
  }
  void cleanupTestCase() { windows.reset(); }

  void captionOnTheFrameLine() {
    const auto boxes = frmOptions->findChildren<TGroupBox*>();
    QCOMPARE(boxes.size(), 7);
    for (TGroupBox* box : boxes) {
      const QString name = box->objectName();
      const QImage image = box->grab().toImage();
      const qreal ratio = image.devicePixelRatio();
      const QRect caption = box->CaptionRect();
      QVERIFY2(caption.right() + 8 < box->width(), qPrintable(name));
      const int line = FrameLineRow(image, *box, caption.right());

      // The line runs through the middle of the caption's text height.
      const qreal middle = caption.center().y() * ratio;
      QVERIFY2(std::abs(line - middle) <= 1.5 * ratio,
               qPrintable(name + QStringLiteral(": line at ") + QString::number(line)));
      // The caption's ink lies both above and below the line.
      int inkTop = -1, inkBottom = -1;
      for (int y = 0; y < static_cast<int>(caption.bottom() * ratio); ++y)
        for (int x = static_cast<int>(caption.left() * ratio); x < static_cast<int>(caption.right() * ratio);
             ++x)
          if (Luminance(image.pixel(x, y)) < 100) {
            if (inkTop < 0) inkTop = y;
            inkBottom = y;
          }
      QVERIFY2(inkTop >= 0 && inkTop < line && inkBottom > line, qPrintable(name));

      // Nothing of the box's own sits on or above the line, with a pixel
      // between them.
      for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(child->y() * ratio > line + ratio, qPrintable(child->objectName()));
    }
  }
};

QUELMAR_GUI_TEST_MAIN(GroupBoxTest)
#include "GroupBoxTest.moc"
