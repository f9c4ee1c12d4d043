#pragma once
// The application object: its title, its fonts and icon, and the one error
// path of the program. An exception that escapes an event handler ends that
// handler and is shown in an error box; the event loop goes on.
#include <QApplication>
#include <QString>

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

}  // namespace quelmar
