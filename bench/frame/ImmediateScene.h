#pragma once
// The program's frame the straightforward way, on the current context:
// the fixed GL state, the projection, and the scene with the simulation
// layer (while running) drawn in immediate mode, from the initial camera
// turned to the given angle.
#include "model/ElectronsListClass.h"

namespace quelmar::bench {

void SetUpImmediateScene();
void ResizeImmediateScene(int width, int height);
void DrawImmediateFrame(ElectronsList& simulation, bool running, bool potentials, double angle);

}  // namespace quelmar::bench
