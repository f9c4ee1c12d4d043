#include "app/WindowPlacement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>
#include <utility>

#include "app/FrameExtents.h"
#include "app/ServerFrame.h"
#include "app/WorkArea.h"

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
// window a bottom handle first, then takes it away), and its events can come
// in any order beside the program's own requests; so on X11 every change the
// server reports is checked against the server's own figures, in device
// pixels, and the frame asked for again until it stands where it should and
// stays there a while. After that nothing is corrected, so neither a window
// manager that sizes the window itself (a tiling one), which is given up on
// after a few requests, nor a later change of frame (a maximised window
// loses its border) moves the window back. Elsewhere Qt's margins are
// followed up to the first exposure, and the frame checked a while after it.
class FramePlacer : public QObject {
 public:
  // setClient gives the window its client bounds for the outer bounds and
  // the frame margins, told whether the window has been on screen before;
  // the frame position then follows.
  FramePlacer(QWindow& window, std::function<void(const QRect&, const QMargins&, bool)> setClient)
      : QObject(&window), window_(window), setClient_(std::move(setClient)), server_(ServerFramesKnown()) {
    window.installEventFilter(this);
    WatchServerFrame(window, *this, [this] {
      Observe();
      soon_.start();
    });
    // Events come in bursts: checked once the burst is over.
    soon_.setSingleShot(true);
    soon_.setInterval(EventBurstMs);
    connect(&soon_, &QTimer::timeout, this, [this] { Check(); });
    // A manager's answer that no event reports (or one that is lost).
    poll_.setInterval(PollMs);
    connect(&poll_, &QTimer::timeout, this, [this] {
      if (++polls_ > MaxPolls) return Finish();
      Check();
    });
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
      if (!server_)
        CheckWithQt();
      else if (Check())
        Finish();
    });
  }

  void Place(OuterBounds bounds, const QMargins& frame, DeviceBounds inDevicePixels) {
    bounds_ = std::move(bounds);
    deviceBounds_ = std::move(inDevicePixels);
    corrections_ = requests_ = polls_ = qtChecks_ = 0;
    shift_ = QPoint();
    asked_ = QRect();
    matched_.reset();
    settle_.stop();
    active_ = true;
    Apply(frame);
    if (server_) {
      poll_.start();
      soon_.start();
    } else if (window_.isExposed()) {
      settle_.start();  // already on screen: no exposure comes
    }
  }

  bool Active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool onScreen = type == QEvent::Expose && window_.isExposed();
    if (onScreen) shownBefore_ = true;
    if (onScreen && server_) Observe();
    if (active_ && !server_ && (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)) {
      const QMargins actual = window_.frameMargins();
      if (Usable(actual) && actual != used_ && corrections_ < MaxCorrections) {
        ++corrections_;
        Apply(actual);
      }
      if (onScreen) settle_.start();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int MaxCorrections = 4;
  static constexpr int MaxRequests = 6;
  static constexpr int EventBurstMs = 15;
  static constexpr int PollMs = 200;
  static constexpr int MaxPolls = 50;
  static constexpr int SettleMs = 400;
  static constexpr int AnswerMs = 600;
  static constexpr int MaxQtChecks = 3;

  // No margins at all, where a frame was expected, is a window not framed
  // yet (or no longer, while hidden).
  bool Usable(const QMargins& m) const {
    return Plausible(m, window_.size()) && !(m.isNull() && !used_.isNull());
  }

  // Device margins in logical pixels.
  QMargins Logical(const QMargins& m) const {
    const qreal ratio = window_.devicePixelRatio();
    const auto logical = [ratio](int pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
    return QMargins(logical(m.left()), logical(m.top()), logical(m.right()), logical(m.bottom()));
  }

  // Notes a frame that stands right as soon as the server says so, before
  // the program can move the window itself.
  void Observe() {
    if (!active_) return;
    const std::optional<ServerFrame> now = ServerFrameOf(window_);
    if (now && now->Client.marginsAdded(now->Extents) == Target(*now)) matched_ = *now;
  }

  // Whether the frame stands where it should; if not, asks for it again.
  bool Check() {
    if (!active_) return false;
    // Maximised, full screen or minimised: the manager's to place.
    if (window_.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
      Finish();
      return false;
    }
    const std::optional<ServerFrame> now = ServerFrameOf(window_);
    // Not on screen or not framed yet; or a frame caught halfway.
    if (!now || !Plausible(now->Extents, now->Client.size())) return false;
    // Qt's own figures follow the frame first (the panel's width can
    // depend on it); the server's are put right below.
    const QMargins logical = Logical(now->Extents);
    if (logical != used_ && corrections_ < MaxCorrections) {
      ++corrections_;
      Apply(logical);
      asked_ = QRect();
    }
    const QRect got = now->Client.marginsAdded(now->Extents);
    target_ = Target(*now);
    if (got == target_) {
      matched_ = *now;
      // Without a window manager nothing else moves it.
      if (!now->Manager)
        Finish();
      else if (!settle_.isActive())
        settle_.start();
      return true;
    }
    settle_.stop();
    // Moved alone after it stood right, frame and size unchanged: the user
    // (or the program) moved it, not the manager framing it.
    if (matched_ && matched_->Extents == now->Extents && matched_->Client.size() == now->Client.size()) {
      Finish();
      return false;
    }
    // Asked, and the manager has not answered yet.
    if (got == asked_ && answer_.isValid() && answer_.elapsed() < AnswerMs) return false;
    if (requests_ >= MaxRequests) {
      Finish();
      return false;
    }
    // Asked again, the manager took the frame position as the client's (i3
    // does, whatever the gravity): asking for the client's lands it.
    const QPoint offset(now->Extents.left(), now->Extents.top());
    if (requests_ > 0 && got.size() == target_.size() && got.topLeft() == target_.topLeft() + shift_ - offset)
      shift_ += offset;
    ++requests_;
    asked_ = got;
    answer_.start();
    RequestServerFrame(window_, target_.topLeft() + shift_, target_.marginsRemoved(now->Extents).size());
    return false;
  }

  // Without the server's figures, Qt's a while after the window is on
  // screen, put right twice at most: a window system can frame a window
  // only after showing it (Windows under Wine does).
  void CheckWithQt() {
    const QMargins actual = window_.frameMargins();
    if (!window_.isExposed() || !Usable(actual)) {
      if (++qtChecks_ < MaxQtChecks)
        settle_.start();
      else
        Finish();
      return;
    }
    if ((actual == used_ && window_.frameGeometry() == bounds_(actual)) || ++qtChecks_ >= MaxQtChecks) {
      Finish();
      return;
    }
    Apply(actual);
    settle_.start();
  }

  // The outer frame wanted, in device pixels, for the frame as it is.
  QRect Target(const ServerFrame& now) const {
    return deviceBounds_ ? deviceBounds_(now.Extents, now.Client.size()) : target_;
  }

  void Finish() {
    active_ = false;
    soon_.stop();
    poll_.stop();
    settle_.stop();
  }

  void Apply(const QMargins& frame) {
    used_ = frame;
    const QRect outer = bounds_(frame);
    if (server_ && window_.screen()) target_ = InDevicePixels(outer, *window_.screen());
    // The client bounds first: setting them makes Qt take the position as
    // the client's, which the frame position that follows undoes.
    setClient_(outer, frame, shownBefore_);
    window_.setFramePosition(outer.topLeft());
  }

  QWindow& window_;
  std::function<void(const QRect&, const QMargins&, bool)> setClient_;
  const bool server_;  // the X server can be asked
  OuterBounds bounds_;
  DeviceBounds deviceBounds_;  // where given, the bounds in device pixels
  QMargins used_;
  QRect target_;                        // the outer frame wanted, in device pixels
  QRect asked_;                         // the frame seen when last asked for the target
  QPoint shift_;                        // added to the position asked for
  std::optional<ServerFrame> matched_;  // as it last stood right
  bool active_ = false;
  bool shownBefore_ = false;
  int corrections_ = 0;
  int requests_ = 0;
  int polls_ = 0;
  int qtChecks_ = 0;
  QElapsedTimer answer_;
  QTimer soon_, poll_, settle_;
};

FramePlacer* FindPlacer(const QWindow& window) {
  // Not findChild: without a meta-object of its own it would take any child.
  for (QObject* child : window.children())
    if (auto* placer = dynamic_cast<FramePlacer*>(child)) return placer;
  return nullptr;
}

// The margins known for the window; for a window not framed yet, those the
// window manager says it will give, else the guess.
QMargins ExpectedMargins(QWindow& window, const QMargins& guess) {
  const QMargins known = window.frameMargins();
  if (!known.isNull()) return known;
  return AskFrameExtents(window).value_or(guess);
}

FramePlacer& PlacerOf(QWindow& window, std::function<void(const QRect&, const QMargins&, bool)> setClient) {
  if (FramePlacer* placer = FindPlacer(window)) return *placer;
  return *new FramePlacer(window, std::move(setClient));
}

}  // namespace

bool StillPlacing(const QWindow* window) {
  const FramePlacer* placer = window ? FindPlacer(*window) : nullptr;
  return placer && placer->Active();
}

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
  }).Place(std::move(bounds), frame, {});
}

void PlaceOuterFrame(QWidget& window, OuterBounds bounds, const QMargins& guess,
                     DeviceBounds inDevicePixels) {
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
  }).Place(std::move(bounds), frame, std::move(inDevicePixels));
}

}  // namespace quelmar
