#include "view/Frame.h"

#include <GL/gl.h>

#include "view/FrameLayer.h"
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

// Clear, camera, grids, axes and apparatus.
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

// The scene and the map, without the electrons, kept in the layer.
//
// The layer holds the map before the electrons are drawn, where the frame
// from scratch draws it after them: with GL_LESS an electron at exactly the
// map's depth loses to a map drawn before it and wins over a map drawn after
// it. The layer marks the pixels the map won in the stencil buffer and keeps
// their depth one unit farther away: an electron at or in front of the map
// then passes GL_LESS there, as it wins in the frame from scratch, and later
// electrons compare with it as ever, in one pass.
void BuildLayer(const FrameInputs& in, const ElectronsList& list, PotentialMap& map, FrameLayer& layer) {
  DrawStillScene(in);
  if (in.View.Potentials) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    map.DrawUpdated(list);
    glDisable(GL_STENCIL_TEST);
  }
  layer.Save();
  if (in.View.Potentials) {
    layer.PushMarkedBack();
    layer.Restore();
  }
}

}  // namespace

FrameCache::Kind DrawTickFrame(FrameCache& cache, FrameLayer& layer, PotentialMap& map,
                               QOpenGLContext& context, const FrameSources& frame, bool captureWanted) {
  const FrameInputs& in = frame.In;
  // The frame's one comparison of the grid, the map's own.
  const bool fieldChanged = in.Running && in.View.Potentials && map.Update(frame.List);
  // Not while a resize has changed the window's buffer but not yet the viewport.
  const bool layerReady = in.Running && in.Width == in.WindowWidth && in.Height == in.WindowHeight &&
                          layer.Prepare(context, in.Width, in.Height);
  const FrameCache::Kind kind = cache.Choose(in, fieldChanged, layerReady, captureWanted);
  switch (kind) {
    case FrameCache::Kind::Unchanged: break;
    case FrameCache::Kind::FromScratch: DrawFromScratch(frame, map); break;
    case FrameCache::Kind::LayerBuilt:
      BuildLayer(in, frame.List, map, layer);
      Replay(frame.Electrons, in.PixelRatio);
      break;
    case FrameCache::Kind::FromLayer:
      layer.Restore();
      LoadCamera(in);  // as the layer was drawn with it
      Replay(frame.Electrons, in.PixelRatio);
      break;
  }
  return kind;
}

void DrawFromScratch(const FrameSources& frame, PotentialMap& map) {
  DrawStillScene(frame.In);
  if (!frame.In.Running) return;
  Replay(frame.Electrons, frame.In.PixelRatio);
  if (frame.In.View.Potentials) map.DrawUpdated(frame.List);
}

void Replay(const RecordingCanvas& recorded, double pixelRatio) {
  GLCanvas gl(static_cast<float>(pixelRatio));
  recorded.ReplayOnto(gl);
}

}  // namespace quelmar
