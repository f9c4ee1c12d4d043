#include "ui/ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include "ui/OwnedBox.h"
#include "ui/TextError.h"

namespace quelmar {

QString ErrorMessage(const std::exception& error) {
  if (const auto* text = dynamic_cast<const TextError*>(&error)) {
    const std::string& message = text->Message();
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  }
  return QString::fromUtf8(error.what());
}

QString ErrorBoxText(const QString& message) {
  QString text = message;
  if (!text.isEmpty() && text.back() > QChar(u'.')) text += u'.';
  // Plain text would show a NUL as nothing at all.
  return text.replace(QChar(u'\0'), QChar(u'\u2400'));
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
