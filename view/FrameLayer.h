#pragma once
// An off-screen colour, depth and stencil buffer of the window's size, for
// the part of the frame that stays the same from frame to frame, and the
// copy of it into the window's back buffer that starts such a frame.
#include <QOpenGLExtraFunctions>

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

  // Drawing goes into the layer until Finish, which returns it to the
  // window.
  void Begin();
  void Finish();

  // Copies colour, depth and stencil into the window's back buffer.
  void CopyToWindow();

  // Deletes the buffers; the context must be current.
  void Release();

 private:
  QOpenGLContext* context_ = nullptr;
  QOpenGLExtraFunctions gl_;
  unsigned framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
  bool complete_ = false;
};

}  // namespace quelmar
