#include "app/WindowPlacement.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "app/FrameExtents.h"

namespace quelmar {

namespace {

// While a window manager is still framing a window, Qt can work its margins
// out from a frame that has not taken its size yet; such margins are
// negative or as large as the window itself and are waited out.
bool Plausible(const QMargins& m, const QSize& client) {
  return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 &&
         m.left() + m.right() < client.width() && m.top() + m.bottom() < client.height();
}

// Lives as a child of the window it places: applies the bounds, and applies
// them again when the window's real frame margins differ from those used.
// While a window manager frames a window its margins can pass through
// several values before the window is on screen (fluxbox gives a fixed
// window a bottom handle first, then takes it away), so every change up to
// the first exposure counts. A short while after that exposure the frame is
// checked, as the X server has it, and put right if the manager left it
// elsewhere (a resize handled before the window was managed, or a position
// taken as the client's), and checked once more. After that nothing is
// corrected, so neither a window manager that keeps changing its frame or
// sizes the window itself (a tiling one) nor a later change of frame (a
// maximised window loses its border) moves the window back.
class FramePlacer : public QObject {
 public:
  // setClient gives the window its client bounds for the outer bounds and
  // the frame margins, told whether the window has been on screen before;
  // the frame position then follows.
  FramePlacer(QWindow& window, std::function<void(const QRect&, const QMargins&, bool)> setClient)
      : QObject(&window), window_(window), setClient_(std::move(setClient)) {
    window.installEventFilter(this);
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { Settle(); });
  }

  void Place(OuterBounds bounds, const QMargins& frame) {
    bounds_ = std::move(bounds);
    Apply(frame);
    corrections_ = settleRounds_ = unframedChecks_ = 0;
    // Already on screen, no exposure comes: only the checks after a while.
    armed_ = !window_.isExposed();
    if (!armed_) settle_.start();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool onScreen = type == QEvent::Expose && window_.isExposed();
    if (armed_ && !settle_.isActive() &&
        (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)) {
      const QMargins actual = window_.frameMargins();
      if (Usable(actual) && actual != used_ && corrections_ < MaxCorrections) {
        ++corrections_;
        Apply(actual);
      }
      if (onScreen) {
        armed_ = false;
        settle_.start();
      }
    }
    if (onScreen) shownBefore_ = true;
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int MaxCorrections = 4;
  static constexpr int SettleMs = 150;
  static constexpr int MaxSettleRounds = 2;
  static constexpr int MaxUnframedChecks = 10;

  // The margins the window manager publishes, else Qt's; Qt's can be
  // worked out from a frame caught halfway through a change, and serve
  // only until the window is on screen.
  QMargins Margins() const { return PublishedFrameExtents(window_).value_or(window_.frameMargins()); }

  // No margins at all, where a frame was expected, is a window not framed
  // yet (or no longer, while hidden).
  bool Usable(const QMargins& m) const {
    return Plausible(m, window_.size()) && !(m.isNull() && !used_.isNull());
  }

  void Settle() {
    const QMargins actual = Margins();
    // Not on screen again yet, or not framed: no window manager runs, or it
    // is slow; a while longer tells.
    if (!window_.isExposed() || !Usable(actual) || actual.isNull()) {
      if (++unframedChecks_ < MaxUnframedChecks) settle_.start();
      return;
    }
    const QPoint client = ServerPosition(window_).value_or(window_.position());
    const QRect got = QRect(client, window_.size()).marginsAdded(actual);
    if (actual == used_ && got == outer_) return;
    if (++settleRounds_ > MaxSettleRounds) return;
    const QPoint offset(actual.left(), actual.top());
    if (settleRounds_ > 1 && actual == used_ && got == outer_.translated(-offset)) {
      // Asked again, the manager took the frame position as the client's
      // (i3 does, whatever the gravity): asking for the client's lands it.
      window_.setFramePosition(outer_.topLeft() + offset);
    } else {
      Apply(actual);
    }
    settle_.start();
  }

 private:
  void Apply(const QMargins& frame) {
    used_ = frame;
    const QRect outer = outer_ = bounds_(frame);
    // The client bounds first: setting them makes Qt take the position as
    // the client's, which the frame position that follows undoes.
    setClient_(outer, frame, shownBefore_);
    window_.setFramePosition(outer.topLeft());
  }

  QWindow& window_;
  std::function<void(const QRect&, const QMargins&, bool)> setClient_;
  OuterBounds bounds_;
  QMargins used_;
  bool armed_ = false;
  bool shownBefore_ = false;
  int corrections_ = 0;
  int settleRounds_ = 0;
  int unframedChecks_ = 0;
  QTimer settle_;
  QRect outer_;  // the outer bounds last applied
};

// The margins known for the window; for a window not framed yet, those the
// window manager says it will give, else the guess.
QMargins ExpectedMargins(QWindow& window, const QMargins& guess) {
  const QMargins known = window.frameMargins();
  if (!known.isNull()) return known;
  return AskFrameExtents(window).value_or(guess);
}

FramePlacer& PlacerOf(QWindow& window, std::function<void(const QRect&, const QMargins&, bool)> setClient) {
  // Not findChild: without a meta-object of its own it would take any child.
  for (QObject* child : window.children())
    if (auto* placer = dynamic_cast<FramePlacer*>(child)) return *placer;
  return *new FramePlacer(window, std::move(setClient));
}

}  // namespace

QMargins FrameMarginsOr(QWindow* window, const QMargins& guess) {
  const QMargins known = window ? window->frameMargins() : QMargins();
  return known.isNull() ? guess : known;
}

void PlaceOuterFrame(QWindow& window, OuterBounds bounds, const QMargins& guess) {
  PlaceOuterFrameAssuming(window, std::move(bounds), ExpectedMargins(window, guess));
}

void PlaceOuterFrameAssuming(QWindow& window, OuterBounds bounds, const QMargins& frame) {
  PlacerOf(window, [&window](const QRect& outer, const QMargins& frame, bool) {
    window.resize(outer.marginsRemoved(frame).size());
  }).Place(std::move(bounds), frame);
}

void PlaceOuterFrame(QWidget& window, OuterBounds bounds, const QMargins& guess) {
  window.winId();  // the native window, whose frame is placed
  QWindow* handle = window.windowHandle();
  const QMargins frame = ExpectedMargins(*handle, guess);
  // The widget's own geometry is kept to the client bounds, so that its
  // resize handler follows at once and showing it does not put back an
  // older position. A window shown before and hidden since has no frame as
  // Qt counts it (the window manager took the frame away), and showing it
  // would move it by the frame it had: its client position is then counted
  // as Qt does, without margins.
  PlacerOf(*handle, [&window, handle](const QRect& outer, const QMargins& frame, bool shownBefore) {
    const QMargins counted = shownBefore && !window.isVisible() ? handle->frameMargins() : frame;
    window.move(outer.topLeft() + QPoint(counted.left(), counted.top()));
    window.resize(outer.marginsRemoved(frame).size());
  }).Place(std::move(bounds), frame);
}

}  // namespace quelmar
