#pragma once
// The application object: its title, its fonts and icon, and the error path
// for what escapes an event handler: that handler ends, the error box shows
// over the main window, and the event loop goes on.
#include <QApplication>

namespace quelmar {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Catches what a handler throws where Qt dispatches the event.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quelmar
