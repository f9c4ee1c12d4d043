#include "ui/DesignScale.h"

#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdint>

namespace quelmar {

int MulDiv(int a, int b, int c) {
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -c : c) / 2;
  // Round half away from zero: bias the magnitude by half the divisor.
  const bool negative = (p < 0) != (c < 0);
  const std::int64_t mag = ((p < 0 ? -p : p) + half) / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -mag : mag);
}

QRect ScaleBounds(const QRect& bounds, int m, int d) {
  const int left = MulDiv(bounds.x(), m, d);
  const int top = MulDiv(bounds.y(), m, d);
  const int right = MulDiv(bounds.x() + bounds.width(), m, d);
  const int bottom = MulDiv(bounds.y() + bounds.height(), m, d);
  return QRect(left, top, right - left, bottom - top);
}

int ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

namespace {
void ScaleChildren(QWidget& parent, int m, int d) {
  for (QObject* object : parent.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow()) continue;
    child->setGeometry(ScaleBounds(child->geometry(), m, d));
    // Only containers hold designed children; other widgets' inner parts
    // lay themselves out.
    if (qobject_cast<QGroupBox*>(child)) ScaleChildren(*child, m, d);
  }
}
}  // namespace

ScaleRatio ScaleToScreen(QWidget& window, const DesignDensity& design) {
  const int ppi = ScreenPixelsPerInch();
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // The sans-serif faces that stand in for the designed bitmap font run
  // wider at the same height; narrowing them keeps the texts inside the
  // bounds that were drawn for it.
  font.setStretch(QFont::SemiCondensed);
  if (ppi == design.PixelsPerInch) {
    font.setPixelSize(design.FontPixels);
    window.setFont(font);
    return {};
  }
  font.setPixelSize(MulDiv(design.FontPixels, ppi, design.PixelsPerInch));
  window.setFont(font);
  const int textHeight = QFontMetrics(font).height();
  if (textHeight == design.TextHeight) return {};
  ScaleChildren(window, textHeight, design.TextHeight);
  return {textHeight, design.TextHeight};
}

}  // namespace quelmar
