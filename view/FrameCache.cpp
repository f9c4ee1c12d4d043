#include "view/FrameCache.h"

#include <GL/gl.h>

#include <QOpenGLContext>

#include "view/ElectronsFootprint.h"
#include "view/GLCanvas.h"
#include "view/PotentialMap.h"
#include "view/Scene.h"

namespace quelmar {

namespace {
// The model-view matrix of the frame's camera.
void LoadCamera(const FrameInputs& in) {
  glLoadIdentity();
  glTranslatef(static_cast<float>(in.PanX), static_cast<float>(in.PanY),
               static_cast<float>(-in.View.Distance));
  glRotatef(static_cast<float>(in.Angle), 0, 1, 0);
}
}  // namespace

void DrawStillScene(const FrameInputs& in) {
  glLineWidth(in.LineWidth);
  // The stencil too, though nothing here reads it: depth and stencil share
  // one buffer, which clears whole faster than depth alone.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  LoadCamera(in);

  glDisable(GL_LIGHTING);
  DrawPlanes(in.View.PlaneXY, in.View.PlaneYZ, in.View.PlaneXZ);
  DrawAxes(in.View.AxisX, in.View.AxisY, in.View.AxisZ);
  glEnable(GL_LIGHTING);
  DrawApparatus(static_cast<float>(in.PixelRatio));
}

void Replay(const RecordingCanvas& recorded, double pixelRatio) {
  using Op = RecordingCanvas::Op;
  GLCanvas gl(static_cast<float>(pixelRatio));
  for (const RecordingCanvas::Call& c : recorded.Calls) switch (c.op) {
      case Op::Begin: gl.Begin(c.a == 0 ? Canvas::Batch::Points : Canvas::Batch::Quads); break;
      case Op::End: gl.End(); break;
      case Op::Color: gl.Color(c.a, c.b, c.c); break;
      case Op::Vertex: gl.Vertex(c.a, c.b, c.c); break;
      case Op::PointSize: gl.PointSize(c.a); break;
      case Op::Lighting: gl.Lighting(c.a != 0); break;
    }
}

void DrawFromScratch(const FrameInputs& in, const RecordingCanvas& electrons, const ElectronsList& list,
                     PotentialMap& map) {
  DrawStillScene(in);
  if (!in.Running) return;
  Replay(electrons, in.PixelRatio);
  if (in.View.Potentials) map.Draw(list);
}

FrameCache::Kind FrameCache::Tick(QOpenGLContext& context, const FrameInputs& in, ElectronsList& list,
                                  PotentialMap& map, bool captureWanted) {
  kind_ = Draw(context, in, list, map, captureWanted);
  return kind_;
}

FrameCache::Kind FrameCache::Draw(QOpenGLContext& context, const FrameInputs& in, ElectronsList& list,
                                  PotentialMap& map, bool captureWanted) {
  const bool mapShown = in.Running && in.View.Potentials;
  const bool fieldChanged = mapShown && field_.TakeIfChanged(list);
  const bool still = havePrevious_ && SameInputs(in, previous_) && !fieldChanged;
  previous_ = in;
  havePrevious_ = true;
  if (fieldChanged || !SameInputs(in, layerInputs_)) layerValid_ = false;

  if (!in.Running) {
    last_ = in;
    electrons_.Calls.clear();
    if (presented_ && SameInputs(in, presentedInputs_) && (presentedCaptured_ || !captureWanted))
      return Kind::Unchanged;
    DrawStillScene(in);
    return Kind::FromScratch;
  }

  last_ = in;
  electrons_.Calls.clear();
  list.Spawn();
  list.StepAndDraw(electrons_);

  const bool fits = in.Width == in.WindowWidth && in.Height == in.WindowHeight;
  if (!still || !fits || !layer_.Prepare(context, in.Width, in.Height)) {
    DrawFromScratch(in, electrons_, list, map);
    return Kind::FromScratch;
  }
  Kind kind = Kind::FromLayer;
  if (layerValid_) {
    LoadCamera(in);  // as the layer was drawn with it
    // Only the electrons are drawn over the layer: they read its depth
    // where they land and nowhere else.
    layer_.Restore(Footprint(electrons_, in.PixelRatio, in.Width, in.Height));
  } else {
    BuildLayer(in, list, map);
    kind = Kind::LayerBuilt;
  }
  Replay(electrons_, in.PixelRatio);
  return kind;
}

void FrameCache::BuildLayer(const FrameInputs& in, const ElectronsList& list, PotentialMap& map) {
  DrawStillScene(in);
  if (in.View.Potentials) {
    // Every pixel the map wins is marked 1.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    map.Draw(list);
    glDisable(GL_STENCIL_TEST);
  }
  layer_.Save();
  if (in.View.Potentials) {
    layer_.PushMarkedBack();
    layer_.Restore();
  }
  layerInputs_ = in;
  layerValid_ = true;
}

void FrameCache::Presented(const FrameInputs& in, bool captured) {
  presentedInputs_ = in;
  presented_ = true;
  presentedCaptured_ = captured;
}

void FrameCache::Forget() { presented_ = false; }

}  // namespace quelmar
