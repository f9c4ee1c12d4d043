#include "view/FrameLayer.h"

#include <GL/gl.h>

#include <QOpenGLContext>

namespace quelmar {

FrameLayer::~FrameLayer() = default;  // the buffers go with their context

bool FrameLayer::Prepare(QOpenGLContext& context, int width, int height) {
  if (context_ != &context) {
    context_ = &context;
    // Framebuffer objects and their blit came with OpenGL 3.0; without
    // them every frame is drawn from scratch.
    const QSurfaceFormat format = context.format();
    supported_ = format.version() >= qMakePair(3, 0) || context.hasExtension("GL_ARB_framebuffer_object");
    if (supported_) gl_.initializeOpenGLFunctions();
    framebuffer_ = colour_ = depthStencil_ = 0;
    width_ = height_ = 0;
  }
  if (!supported_) return complete_ = false;
  if (framebuffer_ && width == width_ && height == height_) return complete_;
  Release();
  width_ = width;
  height_ = height;
  if (width < 1 || height < 1) return complete_ = false;
  gl_.glGenFramebuffers(1, &framebuffer_);
  gl_.glGenTextures(1, &colour_);
  gl_.glBindTexture(GL_TEXTURE_2D, colour_);
  // An unsized format with the layout of X11's window pixels as the hint:
  // Mesa then stores the layer as it stores the window (BGRA, not RGBA),
  // and the copy is one of memory instead of a pass of the blitter's shader
  // over every pixel. Anything short of 8 bits a channel falls back to RGBA8.
  gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  if (!EightBitsEach())
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_.glBindTexture(GL_TEXTURE_2D, 0);
  gl_.glGenTextures(1, &depthStencil_);
  gl_.glBindTexture(GL_TEXTURE_2D, depthStencil_);
  gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                   GL_UNSIGNED_INT_24_8, nullptr);
  gl_.glBindTexture(GL_TEXTURE_2D, 0);
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthStencil_, 0);
  complete_ = gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
  return complete_;
}

bool FrameLayer::EightBitsEach() {
  // A query of OpenGL 1.1 that the ES-shaped Qt function table lacks.
  for (const GLenum channel : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE}) {
    GLint bits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channel, &bits);
    if (bits != 8) return false;
  }
  return true;
}

void FrameLayer::Copy(unsigned from, unsigned to) {
  // Mesa keeps window buffers top row first and off-screen ones bottom row
  // first; a copy that turns the picture over is a straight copy of memory,
  // which keeps every depth value exactly (a copy through the blitter's
  // shader can be a unit off).
  gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl_.glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0,
                        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, context_->defaultFramebufferObject());
}

void FrameLayer::Save() { Copy(context_->defaultFramebufferObject(), framebuffer_); }

void FrameLayer::Restore() { Copy(framebuffer_, context_->defaultFramebufferObject()); }

void FrameLayer::PushMarkedBack() {
  // Read and written in the layer's own row order, as 24 bits of depth
  // above 8 of stencil: the values change only where meant to.
  depthStencilCopy_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gl_.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.glReadPixels(0, 0, width_, height_, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, depthStencilCopy_.data());
  constexpr std::uint32_t DepthUnit = 1u << 8;
  for (std::uint32_t& value : depthStencilCopy_)
    if ((value & 0xffu) == 1) value = (value + DepthUnit) & ~0xffu;
  gl_.glBindTexture(GL_TEXTURE_2D, depthStencil_);
  gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                      depthStencilCopy_.data());
  gl_.glBindTexture(GL_TEXTURE_2D, 0);
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, context_->defaultFramebufferObject());
}

void FrameLayer::Release() {
  if (!context_) return;
  if (framebuffer_) gl_.glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) gl_.glDeleteTextures(1, &colour_);
  if (depthStencil_) gl_.glDeleteTextures(1, &depthStencil_);
  framebuffer_ = colour_ = depthStencil_ = 0;
  complete_ = false;
}

}  // namespace quelmar
