#pragma once
// The windows that the frame benchmarks switch between: the program's own
// windows and the QOpenGLWidget baseline, never both on the screen at once.
#include <QWindow>

#include "model/ElectronsListClass.h"

namespace quelmar::bench {

class ImmediateWidget;

void WaitUntilExposed(QWindow& window);

// The baseline covers the view's place on the screen: 824 x 768 at (200, 0)
// on a 1024 x 768 screen.
void MakeBaseline(ElectronsList& simulation);
ImmediateWidget& ShowBaseline();
void HideBaseline();
void DestroyBaseline();

// GL driver, surface format and rasteriser threads of the current context,
// into the benchmark's header.
void AddDriverContext();

}  // namespace quelmar::bench
