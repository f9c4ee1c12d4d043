/*
 * Holds the single baseline widget and switches it on and off, and records the graphics setup in
 * the benchmark's header. MakeBaseline must come before ShowBaseline, which returns once the
 * window is exposed, so that drawing can be timed from then on.
 */
#include "BenchWindows.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <string>

#include "ImmediateWidget.h"
#include "Text.h"

namespace quelmar::bench {
namespace {

// Released through DestroyBaseline; left to static destruction, the widget would outlive main and
// an application object made there.
std::unique_ptr<ImmediateWidget> baseline;

std::string GlString(GLenum name) {
  // glGetString returns null on an error, from which a std::string must not be built.
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "(none)";
}

std::string GlInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return Whole(value);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "(unset)";
}

}  // namespace

// Sleeps between events instead of polling. The window must already be shown, or the wait may not
// end.
void WaitUntilExposed(QWindow& window) {
  while (!window.isExposed()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void MakeBaseline(ElectronsList& simulation) {
  baseline = std::make_unique<ImmediateWidget>(simulation);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  baseline->setGeometry(200, 0, screen.width() - 200, screen.height());
}

ImmediateWidget& ShowBaseline() {
  baseline->show();
  baseline->raise();
  // windowHandle() is null until the native window exists, so show() has to come first.
  WaitUntilExposed(*baseline->windowHandle());
  return *baseline;
}

void HideBaseline() {
  if (baseline) baseline->hide();
}

void DestroyBaseline() { baseline.reset(); }

// Needs the context to be described current on this thread, and must run before the benchmarks,
// when the library prints its header.
void AddDriverContext() {
  benchmark::AddCustomContext("GL renderer", GlString(GL_RENDERER));
  benchmark::AddCustomContext("GL version", GlString(GL_VERSION));
  benchmark::AddCustomContext("LP_NUM_THREADS", Environment("LP_NUM_THREADS"));
  benchmark::AddCustomContext("GALLIUM_DRIVER", Environment("GALLIUM_DRIVER"));
  benchmark::AddCustomContext(
      "view surface", "RGBA " + GlInteger(GL_RED_BITS) + GlInteger(GL_GREEN_BITS) + GlInteger(GL_BLUE_BITS) +
                          GlInteger(GL_ALPHA_BITS) + ", depth " + GlInteger(GL_DEPTH_BITS) + ", stencil " +
                          GlInteger(GL_STENCIL_BITS) + ", samples " + GlInteger(GL_SAMPLES));
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  benchmark::AddCustomContext("view size", Whole(viewport[2]) + " x " + Whole(viewport[3]));
}

}  // namespace quelmar::bench
