#pragma once
// Windows are designed at a fixed density with a known text height. On a
// screen of another density the font is scaled by the density ratio; if the
// text in that font is then taller or shorter than designed, every child's
// bounds follow the ratio of the two text heights, so the content keeps its
// proportions to the text.
#include <QRect>

class QWidget;

namespace quelmar {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

// Scales a child's bounds by m / d, edges rather than sizes, so that controls
// that touched keep touching.
QRect ScaleBounds(const QRect& bounds, int m, int d);

struct DesignDensity {
  int PixelsPerInch;  // density the window was laid out at
  int FontPixels;     // character height of the window's font, design pixels
  int TextHeight;     // height of a line of text in that font, design pixels
};

// The screen density the windows are scaled to (the primary screen's
// logical density, rounded).
int ScreenPixelsPerInch();

// A ratio m / d that bounds were scaled by.
struct ScaleRatio {
  int M = 1, D = 1;
};

// Sets the window's font ("MS Sans Serif" at the scaled character height)
// and, when the density differs from the design, rescales every child
// widget's bounds by the text-height ratio. Returns the ratio applied
// (1 / 1 when nothing was scaled). Call after the children have their
// design bounds and before the window is shown.
ScaleRatio ScaleToScreen(QWidget& window, const DesignDensity& design);

}  // namespace quelmar
