#include "ui/OwnedBox.h"

#include <QMessageBox>
#include <QWindow>

namespace quelmar {

int ExecOwnedBox(QMessageBox& box, QWindow* owner) {
  // The program's windows stay on top of others; a box that did not would
  // open behind them.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (owner) {
    box.winId();  // creates the box's native window so it can take a parent
    box.windowHandle()->setTransientParent(owner);
  }
  return box.exec();
}

}  // namespace quelmar
