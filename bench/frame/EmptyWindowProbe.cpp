// The start-up baseline: the least a Qt program needs to put a frame on the
// screen, a QOpenGLWindow that only clears, in the view's place.
#include <GL/gl.h>

#include <QGuiApplication>
#include <QOpenGLWindow>

#include "FirstFrame.h"

namespace {

class EmptyWindow : public QOpenGLWindow {
 protected:
  void paintGL() override {
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  EmptyWindow window;
  QObject::connect(&window, &QOpenGLWindow::frameSwapped,
                   [&] { quelmar::bench::ReportFirstFrameOnScreen(window); });
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.setGeometry(200, 0, screen.width() - 200, screen.height());
  window.show();
  return app.exec();
}
