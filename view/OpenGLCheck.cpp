#include "view/OpenGLCheck.h"

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QWindow>

namespace quelmar {

bool CreateUsableContext(QOpenGLContext& context, QWindow& window) {
  if (!context.create() || !context.makeCurrent(&window)) return false;
  // The driver's word, not the format asked for: the scene hides what lies
  // behind the apparatus by depth alone.
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  return depthBits > 0;
}

}  // namespace quelmar
