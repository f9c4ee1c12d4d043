#pragma once
// How the tick's frame is drawn, at the cost of what changed since the last
// one. The cache decides; view/Frame.cpp draws what it decides.
//
// The picture stays the same while the simulation is stopped and nothing the
// frame reads changes: then nothing is drawn or presented. While it runs with
// the camera still, the scene and the potential map are the same from frame
// to frame: they are drawn once and kept off-screen as a layer, and each frame
// starts from a copy of it and draws only the electrons. Any other frame
// (the camera moving, a control just changed) is drawn from scratch.
#include "view/FrameState.h"

namespace quelmar {

class FrameCache {
 public:
  enum class Kind {
    Unchanged,    // nothing drawn: the window still shows the last image
    FromScratch,  // the whole frame drawn
    LayerBuilt,   // the layer drawn in the window and kept, then the electrons drawn
    FromLayer,    // the kept layer copied into the window, then the electrons drawn
  };

  // How to draw the frame of these inputs. fieldChanged: the grid or the
  // scale behind a shown map differs from the last frame's. layerReady: the
  // off-screen layer exists at the window's size. captureWanted: the caller
  // reads the image back before presenting, so an unchanged frame must still
  // be drawn once if the shown image was never read back. A frame chosen as
  // LayerBuilt must build the layer: later ones count on it.
  Kind Choose(const FrameInputs& in, bool fieldChanged, bool layerReady, bool captureWanted);

  // Tells the cache what the window now shows.
  void Presented(const FrameInputs& in, bool captured);
  // The window shows something else (not exposed, or drawn outside the
  // tick): the next frame is drawn, and the layer built, again.
  void Forget();

  // How the last frame was chosen to be made, and what it read.
  Kind LastKind() const { return kind_; }
  const FrameInputs& LastInputs() const { return last_; }

 private:
  FrameInputs last_, layerInputs_, presentedInputs_;
  Kind kind_ = Kind::Unchanged;
  bool haveLast_ = false, layerValid_ = false, presented_ = false, presentedCaptured_ = false;
};

}  // namespace quelmar
