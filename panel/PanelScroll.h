#pragma once
// A panel whose controls are laid out taller than its client area (a short
// screen at a high scale) scrolls them: a scroll bar at its right edge
// moves the controls above the about button, which keeps to the bottom
// edge; the wheel scrolls them too, and a control that takes the focus is
// scrolled into view. The controls keep their parent and their layout;
// with room enough nothing changes.
#include <QObject>
#include <QRect>

class QScrollBar;
class QWidget;

namespace quelmar {

class PanelScroll : public QObject {
 public:
  // pinned keeps to the bottom edge, gap pixels below the controls and
  // bottomMargin above the edge; everything else on the panel scrolls.
  PanelScroll(QWidget& panel, QWidget& pinned, int gap, int bottomMargin);

  // The part of the panel that the scrolled controls show in.
  QRect Viewport() const;
  // Scrolls the widget (a control of the panel) wholly into the viewport.
  void EnsureVisible(const QWidget& widget);
  QScrollBar& Bar() const { return *bar_; }
  // The panel height below which the controls scroll, and the least width
  // that the scroll bar then takes at the right edge (it takes the style's
  // width where the controls leave room for it).
  int RequiredHeight() const;
  static constexpr int MinBarWidth = 8;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  int ContentBottom() const;  // the controls' extent, unscrolled
  int ContentRight() const;
  void ScrollTo(int value);

  QWidget& panel_;
  QWidget& pinned_;
  QScrollBar* bar_;
  QWidget* cover_;  // hides what scrolls past the viewport's bottom
  int gap_, bottomMargin_;
  int offset_ = 0;  // how far the controls are scrolled up
};

}  // namespace quelmar
