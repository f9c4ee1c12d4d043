#pragma once
// An off-screen colour, depth and stencil buffer of the window's size that
// keeps a copy of the window's back buffer, for the part of the frame that
// stays the same from frame to frame. The layer is drawn in the window
// itself and only copied: Mesa rasterises into window buffers upside down
// compared with off-screen ones, which changes the rounding of some pixels,
// so drawing it off-screen would not give the window's pixels.
#include <QOpenGLExtraFunctions>
#include <cstdint>
#include <vector>

class QOpenGLContext;

namespace quelmar {

class FrameLayer {
 public:
  FrameLayer() = default;
  FrameLayer(const FrameLayer&) = delete;
  FrameLayer& operator=(const FrameLayer&) = delete;
  ~FrameLayer();

  // Makes the buffers width x height on the current context (kept while
  // the size stays); whether they can be drawn into. The depth and stencil
  // buffer has the window's sizes (24 and 8 bits) so that a copy carries
  // the same values either way.
  bool Prepare(QOpenGLContext& context, int width, int height);

  // Copies colour, depth and stencil of the window's back buffer into the
  // layer, and back.
  void Save();
  void Restore();

  // Moves the depth of every pixel whose stencil is 1 one unit (of 24 bits)
  // farther away, and clears those marks. No pixel's depth is the largest
  // value where the mark is set, since something nearer than the clear
  // depth set it; after Save.
  void PushMarkedBack();

  // Deletes the buffers; the context must be current.
  void Release();

 private:
  void Copy(unsigned from, unsigned to);
  // Whether the bound texture's colour channels have 8 bits each.
  static bool EightBitsEach();

  QOpenGLContext* context_ = nullptr;
  QOpenGLExtraFunctions gl_;
  unsigned framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> depthStencilCopy_;  // kept between rebuilds
  bool supported_ = false;
  bool complete_ = false;
};

}  // namespace quelmar
