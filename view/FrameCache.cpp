/*
 * Picks how to draw a frame by comparing its inputs with those of the last, the layer's and the
 * presented frame.
 */
#include "view/FrameCache.h"

namespace quelmar {

FrameCache::Kind FrameCache::Choose(const FrameInputs& in, bool fieldChanged, bool layerReady,
                                    bool captureWanted) {
  // Worked out before last_ is overwritten. The first frame is never still, so a layer is built on
  // the second at the earliest.
  const bool still = haveLast_ && SameInputs(in, last_) && !fieldChanged;
  last_ = in;
  haveLast_ = true;
  if (fieldChanged || !SameInputs(in, layerInputs_)) layerValid_ = false;

  if (!in.Running) {
    const bool shown =
        presented_ && SameInputs(in, presentedInputs_) && (presentedCaptured_ || !captureWanted);
    return kind_ = shown ? Kind::Unchanged : Kind::FromScratch;
  }
  if (!still || !layerReady) return kind_ = Kind::FromScratch;
  if (layerValid_) return kind_ = Kind::FromLayer;
  layerInputs_ = in;
  layerValid_ = true;
  return kind_ = Kind::LayerBuilt;
}

void FrameCache::Presented(const FrameInputs& in, bool captured) {
  presentedInputs_ = in;
  presented_ = true;
  presentedCaptured_ = captured;
}

void FrameCache::Forget() { presented_ = layerValid_ = false; }

}  // namespace quelmar
