#include "app/Application.h"

#include <QFont>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <exception>

#include "app/AppIcon.h"
#include "app/OwnedBox.h"
#include "view/Unit1.h"

namespace quelmar {

QString ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back() <= QChar(u'.')) return message;
  return message + u'.';
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(ApplicationTitle));
  // The windows' designed face; DejaVu Sans has the Cyrillic the texts need.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
  setWindowIcon(AppIcon());
  setDesktopFileName(QStringLiteral("org.example.Quelmar"));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    HandleException(QString::fromUtf8(error.what()));
  } catch (...) {
    HandleException(QStringLiteral("Unknown exception"));
  }
  return true;  // the handler ran, and failed; nobody else is to have the event
}

void Application::HandleException(const QString& message) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  for (QWindow* window : QGuiApplication::allWindows()) window->setMouseGrabEnabled(false);

  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), ErrorBoxText(message),
                  QMessageBox::Ok);
  // The message may quote a pasted text, which is shown as it stands: taken
  // for markup it would show other text, and nested tables take minutes to
  // lay out.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  ExecOwnedBox(box, Form1);
}

}  // namespace quelmar
