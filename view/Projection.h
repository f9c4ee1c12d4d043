#pragma once
// The view's viewport and perspective.

namespace quelmar {

// Width over height of the client area. A height of 0 counts as 1, so the
// projection stays finite while the window is collapsed.
double AspectRatio(int width, int height);

// Viewport over the whole client area (in device pixels), a 30-degree
// perspective from 1 to 200 units, and the model-view matrix left selected
// with the identity loaded.
void SetProjection(int width, int height);

}  // namespace quelmar
