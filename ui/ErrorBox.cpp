#include "ui/ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include "ui/OwnedBox.h"

namespace quelmar {

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back() <= QChar(u'.')) return message;
  return message + u'.';
}

void ShowErrorBox(const QString& message, QWindow* owner) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  for (QWindow* window : QGuiApplication::allWindows()) window->setMouseGrabEnabled(false);

  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), ErrorBoxText(message),
                  QMessageBox::Ok);
  // The message may quote a pasted text, which is shown as it stands: taken
  // for markup it would show other text, and nested tables take minutes to
  // lay out.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  ExecOwnedBox(box, owner);
}

}  // namespace quelmar
