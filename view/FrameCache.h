#pragma once
// The tick's frame at the cost of what changed since the last one.
//
// The picture stays the same while the simulation is stopped and nothing the
// frame reads changes: then nothing is drawn or presented. While it runs with
// the camera still, the scene and the potential map are the same from frame
// to frame: they are drawn once and kept off-screen as a layer, and each frame
// starts from a copy of it and draws only the electrons. Any other frame
// (the camera moving, a control just changed) is drawn from scratch.
//
// Every image is the one the frame from scratch gives. The layer holds the
// map before the electrons are drawn, where the frame from scratch draws it
// after them: with GL_LESS an electron at exactly the map's depth loses to
// a map drawn before it and wins over a map drawn after it. The layer marks
// the pixels the map won in the stencil buffer and keeps their depth one
// unit farther away: an electron at or in front of the map then passes
// GL_LESS there, as it wins in the frame from scratch, and later electrons
// compare with it as ever, in one pass.
#include "model/RecordingCanvas.h"
#include "view/FrameLayer.h"
#include "view/FrameState.h"

class QOpenGLContext;

namespace quelmar {

class PotentialMap;

// The frame as it has always been drawn: the scene, then the electrons the
// frame recorded, then the map when it is shown; into whatever framebuffer
// is bound. The reference every other way of drawing must match.
void DrawFromScratch(const FrameInputs& in, const RecordingCanvas& electrons, const ElectronsList& list,
                     PotentialMap& map);

// Clear, camera, grids, axes and apparatus.
void DrawStillScene(const FrameInputs& in);

// Sends recorded drawing to OpenGL, sizes in logical pixels of a window of
// that device pixel ratio.
void Replay(const RecordingCanvas& recorded, double pixelRatio);

class FrameCache {
 public:
  enum class Kind {
    Unchanged,    // nothing drawn: the window still shows the last image
    FromScratch,  // the whole frame drawn
    LayerBuilt,   // the layer drawn in the window and kept, then the electrons drawn
    FromLayer,    // the kept layer copied into the window, then the electrons drawn
  };

  // One tick with the simulation's step. in.Running says whether the
  // simulation is stepped (and drawn). The context must be current and the
  // window's framebuffer bound. captureWanted: the caller reads the image
  // back before presenting, so an unchanged frame must still be drawn once
  // if the shown image was never read back.
  Kind Tick(QOpenGLContext& context, const FrameInputs& in, ElectronsList& list, PotentialMap& map,
            bool captureWanted);

  // Tells the cache what the window now shows.
  void Presented(const FrameInputs& in, bool captured);
  // The window shows something else (not exposed, or drawn elsewhere).
  void Forget();

  // How the last tick's frame was made.
  Kind LastKind() const { return kind_; }

  // The inputs and electrons of the last tick (an unchanged one has none).
  const FrameInputs& LastInputs() const { return last_; }
  const RecordingCanvas& LastElectrons() const { return electrons_; }

  // Deletes the layer's buffers; the context must be current.
  void Release() { layer_.Release(); }

 private:
  Kind Draw(QOpenGLContext& context, const FrameInputs& in, ElectronsList& list, PotentialMap& map,
            bool captureWanted);
  void BuildLayer(const FrameInputs& in, const ElectronsList& list, PotentialMap& map);

  FrameLayer layer_;
  FieldSnapshot field_;
  RecordingCanvas electrons_;
  FrameInputs last_, previous_, layerInputs_, presentedInputs_;
  Kind kind_ = Kind::Unchanged;
  bool havePrevious_ = false, layerValid_ = false, presented_ = false, presentedCaptured_ = false;
};

}  // namespace quelmar
