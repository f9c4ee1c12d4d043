#include "app/Application.h"

#include <QFont>
#include <QString>
#include <exception>

#include "app/AppIcon.h"
#include "app/Translations.h"
#include "ui/ErrorBox.h"
#include "view/Unit1.h"

namespace quelmar {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(ApplicationTitle));
  // The windows' designed face; DejaVu Sans has the Cyrillic the texts need.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
  setWindowIcon(AppIcon());
  setDesktopFileName(QStringLiteral("org.example.Quelmar"));
  LoadTranslations(*this);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(ErrorMessage(error), Form1);
  } catch (...) {
    //: Error box text for a failure that carries no message of its own.
    ShowErrorBox(QCoreApplication::translate("quelmar::Application", "Unknown exception"), Form1);
  }
  return true;  // the handler ran, and failed; nobody else is to have the event
}

}  // namespace quelmar
