#pragma once
// The probes' end of the start-up measurement: once a presented frame can be
// read back from the screen (the server has it, and it is not the black of a
// window not yet drawn), print the time on CLOCK_MONOTONIC and quit.
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <charconv>

#include "ProcessCpu.h"

namespace quelmar::bench {

inline bool ShowsSomething(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (qGray(row[x]) != 0) return true;
  }
  return false;
}

inline void ReportFirstFrameOnScreen(QWindow& window) {
  static bool reported = false;
  if (reported) return;
  const QPixmap shown = window.screen()->grabWindow(window.winId());
  if (shown.isNull() || !ShowsSomething(shown.toImage())) return;
  const double now = MonotonicSeconds();
  reported = true;
  char text[64];
  char* end = std::to_chars(text, text + sizeof text - 1, now, std::chars_format::fixed, 9).ptr;
  *end++ = '\n';
  [[maybe_unused]] const auto written = write(STDOUT_FILENO, text, static_cast<std::size_t>(end - text));
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace quelmar::bench
