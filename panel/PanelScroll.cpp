/*
 * Scrolls the panel by moving its direct child widgets, with the scroll bar's value as the wanted
 * offset and offset_ as the one already applied. A resize or show of the panel runs Layout, which
 * measures the unscrolled content and sets the bar's range. Wheel turns and focus changes go to
 * the bar, whose valueChanged signal then leads to ScrollTo, where the children move.
 */
#include "panel/PanelScroll.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace quelmar {

PanelScroll::PanelScroll(QWidget& panel, QWidget& pinned, int gap, int bottomMargin)
    : QObject(&panel),
      panel_(panel),
      pinned_(pinned),
      bar_(new QScrollBar(Qt::Vertical, &panel)),
      cover_(new QWidget(&panel)),
      gap_(gap),
      bottomMargin_(bottomMargin) {
  bar_->setObjectName(QStringLiteral("PanelScrollBar"));
  bar_->setFocusPolicy(Qt::NoFocus);  // not in the panel's tab order
  bar_->hide();
  cover_->setObjectName(QStringLiteral("PanelScrollCover"));
  cover_->setAutoFillBackground(true);
  cover_->hide();
  connect(bar_, &QScrollBar::valueChanged, this, &PanelScroll::ScrollTo);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now != &panel_ && now->window() == &panel_ && panel_.isAncestorOf(now) &&
        !pinned_.isAncestorOf(now) && now != &pinned_)
      EnsureVisible(*now);
  });
  panel.installEventFilter(this);
}

// Uses the pinned widget's height and not its position, because the event filter sees a resize
// before the panel's own handler can move that widget.
QRect PanelScroll::Viewport() const {
  const int bottom = panel_.height() - bottomMargin_ - pinned_.height() - gap_;
  return QRect(0, 0, panel_.width(), std::max(0, bottom));
}

// For a widget taller than the viewport the smaller downward step wins, which stops its top at the
// viewport's top. In a 400-pixel view, a control at rows 350 to 449 scrolls by 50.
void PanelScroll::EnsureVisible(const QWidget& widget) {
  if (!bar_->isVisible()) return;
  const QRect r(widget.mapTo(&panel_, QPoint(0, 0)), widget.size());
  const QRect view = Viewport();
  // r is where it is now; the bar's value is the offset that shows it.
  if (r.top() < view.top())
    bar_->setValue(offset_ - (view.top() - r.top()));
  else if (r.bottom() > view.bottom())
    bar_->setValue(offset_ + std::min(r.bottom() - view.bottom(), r.top() - view.top()));
}

bool PanelScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &panel_) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Layout();
    if (event->type() == QEvent::Wheel && bar_->isVisible()) {
      // Wheel turns over the controls that do not take them come here.
      QApplication::sendEvent(bar_, event);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

int PanelScroll::ContentBottom() const {
  int bottom = 0;
  for (QWidget* child : panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == &pinned_ || child == bar_ || child == cover_ || child->isWindow()) continue;
    // Adding offset_ back undoes the scroll: a child 31 high laid out at 500 and scrolled by 40
    // sits at 460, yet still ends at 531.
    bottom = std::max(bottom, child->geometry().bottom() + 1 + offset_);
  }
  return bottom;
}

int PanelScroll::RequiredHeight() const { return ContentBottom() + gap_ + pinned_.height() + bottomMargin_; }

int PanelScroll::ContentRight() const {
  int right = 0;
  for (QWidget* child : panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == &pinned_ || child == bar_ || child == cover_ || child->isWindow()) continue;
    right = std::max(right, child->geometry().right() + 1);
  }
  return right;
}

void PanelScroll::Layout() {
  const QRect view = Viewport();
  const int excess = ContentBottom() - view.height();
  if (excess <= 0 || view.height() <= 0) {
    bar_->hide();
    cover_->hide();
    // Without the return to 0 the controls would stay shifted with no bar to bring them back.
    bar_->setValue(0);
    ScrollTo(0);
    return;
  }
  const int width = std::clamp(panel_.width() - ContentRight(), MinBarWidth,
                               panel_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_));
  bar_->setGeometry(panel_.width() - width, 0, width, view.height());
  bar_->setRange(0, excess);
  bar_->setPageStep(view.height());
  bar_->setSingleStep(std::max(1, view.height() / 20));
  cover_->setGeometry(0, view.height(), panel_.width(), panel_.height() - view.height());
  bar_->show();
  cover_->show();
  // The order matters: the cover must lie above the controls, and the pinned widget above the
  // cover.
  bar_->raise();
  cover_->raise();
  pinned_.raise();
  ScrollTo(bar_->value());
}

// Moves by the difference from offset_, so repeating a value does nothing; controls inside a group
// box travel with it.
void PanelScroll::ScrollTo(int value) {
  const int delta = offset_ - value;
  if (delta == 0) return;
  offset_ = value;
  for (QWidget* child : panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child == &pinned_ || child == bar_ || child == cover_ || child->isWindow()) continue;
    child->move(child->x(), child->y() + delta);
  }
}

}  // namespace quelmar
