/*
 * Decides whether two frames have equal inputs, going field by field and stopping at the first
 * difference.
 */
#include "view/FrameState.h"

#include <cstring>

namespace quelmar {

namespace {
template <typename T>
bool SameBits(const T& a, const T& b) {
  // Stricter than ==, since 0.0 and -0.0 differ. T must have no padding.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool SameInputs(const FrameInputs& a, const FrameInputs& b) {
  const ViewControls &v = a.View, &w = b.View;
  // A memcmp of the whole structs would also compare the padding after Running, whose bytes are
  // unspecified.
  return SameBits(a.Angle, b.Angle) && SameBits(a.PanX, b.PanX) && SameBits(a.PanY, b.PanY) &&
         v.PlaneXY == w.PlaneXY && v.PlaneYZ == w.PlaneYZ && v.PlaneXZ == w.PlaneXZ && v.AxisX == w.AxisX &&
         v.AxisY == w.AxisY && v.AxisZ == w.AxisZ && v.Distance == w.Distance && v.Rotate == w.Rotate &&
         v.Potentials == w.Potentials && a.Width == b.Width && a.Height == b.Height &&
         a.WindowWidth == b.WindowWidth && a.WindowHeight == b.WindowHeight &&
         SameBits(a.PixelRatio, b.PixelRatio) && SameBits(a.LineWidth, b.LineWidth) && a.Running == b.Running;
}

}  // namespace quelmar
