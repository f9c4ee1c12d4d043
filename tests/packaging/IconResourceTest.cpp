// The icon is compiled into every program built on the UI library, in each
// size the desktop and the window manager ask for.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

namespace {

TEST(IconResource, EachPngHasItsSizeAndShowsTheElectrodes) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage image(QStringLiteral(":/icons/quelmar-%1.png").arg(size));
    ASSERT_EQ(image.width(), size);
    ASSERT_EQ(image.height(), size);
    // Drawn, not blank: an opaque middle, some red of the anode and
    // some blue of the cathode and the electrons.
    const QColor middle = image.pixelColor(size / 2, size / 2);
    EXPECT_EQ(middle.alpha(), 255);
    bool red = false, blue = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() < 128) continue;
        red = red || (c.red() > 150 && c.red() > 2 * c.blue());
        blue = blue || (c.blue() > 150 && c.blue() > 2 * c.red());
      }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
  }
}

TEST(IconResource, ScalableIconIsThere) {
  QFile svg(QStringLiteral(":/icons/quelmar.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
}

}  // namespace
