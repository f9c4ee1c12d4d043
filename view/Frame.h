#pragma once
// Every kind of frame the view draws, assembled from the scene's pieces
// (view/Scene.h), the tick's recorded electrons, the potential map and the
// kept layer: the tick's frame as the cache chooses it, the repaint the
// window system asks for, and the reference frame drawn from scratch.
#include "model/RecordingCanvas.h"
#include "view/FrameCache.h"

class QOpenGLContext;

namespace quelmar {

class ElectronsList;
class FrameLayer;
class PotentialMap;

// What a frame is drawn from.
struct FrameSources {
  const FrameInputs& In;
  const RecordingCanvas& Electrons;  // the tick's step of the simulation, drawn while it runs
  const ElectronsList& List;         // the grid and the scale behind the map
};

// The tick's frame into the window's back buffer, drawn the way the cache
// chooses (compares the grid with the map's once); how it was drawn. The
// context must be current and the window's framebuffer bound.
FrameCache::Kind DrawTickFrame(FrameCache& cache, FrameLayer& layer, PotentialMap& map,
                               QOpenGLContext& context, const FrameSources& frame, bool captureWanted);

// The frame as it has always been drawn: the scene, then the electrons, then
// the map when it is shown, as the map was last updated; into whatever
// framebuffer is bound. The reference every other way of drawing must match.
void DrawFromScratch(const FrameSources& frame, PotentialMap& map);

// Sends recorded drawing to OpenGL, sizes in logical pixels of a window of
// that device pixel ratio.
void Replay(const RecordingCanvas& recorded, double pixelRatio);

}  // namespace quelmar
