#pragma once
// The application object: its title, its fonts and icon, and the one error
// path of the program. An exception that escapes an event handler ends that
// handler and is shown in an error box; the event loop goes on.
#include <QApplication>
#include <QString>
#include <exception>

namespace quelmar {

// The application title: the caption of error boxes.
inline constexpr char ApplicationTitle[] = "Quelmar";

// The error box's text: the message with a full stop appended, unless it is
// empty or its last character already sorts at or below '.'.
QString ErrorBoxText(const QString& message);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Catches what a handler throws where Qt dispatches the event.
  bool notify(QObject* receiver, QEvent* event) override;

  // Releases any mouse grab and shows an application-modal error box with
  // the title as caption; returns when the user has closed it.
  static void HandleException(const QString& message);
};

// Wraps a handler that a signal calls. Qt's signal delivery is not built to
// let exceptions through, so what the handler throws ends it here and takes
// the same error path as an exception caught by notify.
template <typename Handler>
auto Guarded(Handler handler) {
  return [handler] {
    try {
      handler();
    } catch (const std::exception& error) {
      Application::HandleException(QString::fromUtf8(error.what()));
    }
  };
}

}  // namespace quelmar
