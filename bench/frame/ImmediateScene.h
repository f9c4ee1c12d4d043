#pragma once
// The program's frame the straightforward way, on the current context:
// the fixed GL state, the projection, and the scene with the simulation
// layer drawn in immediate mode from the initial camera.
#include "ElectronsListClass.h"

namespace quelmar::bench {

void SetUpImmediateScene();
void ResizeImmediateScene(int width, int height);
void DrawImmediateFrame(ElectronsList& simulation, bool potentials);

}  // namespace quelmar::bench
