#pragma once
// The fixed part of the view: the electrode apparatus, the corner posts of
// its box, and the optional reference grids and axes. Immediate-mode
// OpenGL on the current context.

namespace quelmar {

// The GL state every frame relies on: depth test, black clear colour, light 0
// with colour material, smooth points, and the material emission.
void SetFixedState(const float emission[4]);

// One lit box from its origin and size; its six faces form one quad batch.
void DrawBox(float x0, float y0, float z0, float dx, float dy, float dz);

// Emits four corners into the quad batch that DrawBox has begun.
void DrawFace(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
              float dx, float dy, float dz);

// The 21 + 21 grid lines of each chosen plane, in the order XY, YZ, XZ.
void DrawPlanes(bool xy, bool yz, bool xz);

// The chosen coordinate axes, 100 units each way.
void DrawAxes(bool x, bool y, bool z);

// The four electrode boxes of the arrangement (model/Apparatus.h), then the
// four corner posts of its enclosure, all lit; line widths are in logical
// pixels of a window with that device pixel ratio.
void DrawApparatus(float pixelRatio = 1);

}  // namespace quelmar
