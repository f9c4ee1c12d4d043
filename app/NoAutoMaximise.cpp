/*
 * Withholds a window's maximise button until its first exposure: MapWithoutAutoMaximise hands the
 * window's flags to a FlagsBack child, then sets reduced ones, and the child's event filter
 * restores the saved set and deletes itself.
 */
#include "app/NoAutoMaximise.h"

#include <QEvent>
#include <QObject>
#include <QWindow>

namespace quelmar {

namespace {
// Gives the window its own flags back at its first exposure: by then the
// window manager has placed it.
class FlagsBack : public QObject {
 public:
  FlagsBack(QWindow& window, Qt::WindowFlags flags) : QObject(&window), window_(window), flags_(flags) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt also sends Expose when a window stops being exposed, hence the isExposed test.
    if (watched == &window_ && event->type() == QEvent::Expose && window_.isExposed()) {
      window_.removeEventFilter(this);
      window_.setFlags(flags_);
      // Deferred, because this object is still running its own event filter.
      deleteLater();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWindow& window_;
  Qt::WindowFlags flags_;
};
}  // namespace

void MapWithoutAutoMaximise(QWindow& window) {
  if (window.isExposed()) return;
  for (QObject* child : window.children())
    if (dynamic_cast<FlagsBack*>(child)) return;  // already held off
  const Qt::WindowFlags own = window.flags();
  // Without CustomizeWindowHint Qt supplies default buttons, so a missing maximise hint alone does
  // not mean there is nothing to withhold.
  if (!(own & Qt::WindowMaximizeButtonHint) && (own & Qt::CustomizeWindowHint)) return;
  new FlagsBack(window, own);
  window.setFlags((own | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) &
                  ~Qt::WindowMaximizeButtonHint);
}

}  // namespace quelmar
