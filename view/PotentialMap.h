#pragma once
// The potential map kept in vertex arrays. The map depends only on the grid
// and the colour scale, which change only when the field is solved, so its
// vertices and colours are computed once and drawn from the arrays every
// frame until either changes.
#include <vector>

#include "ElectronsListClass.h"

namespace quelmar {

// One corner of a quad of the map, with its colour as OpenGL gets it.
struct MapVertex {
  float x, y, z, r, g, b;
};

class PotentialMap {
 public:
  // Draws what list.DrawPotentials draws through a GLCanvas, on the current
  // context. The arrays are rebuilt first when the grid or the scale is not,
  // bit for bit, the one they were built from (so a single cell written
  // directly counts too).
  //
  // The arrays hold the quads that DrawPotentials emits, with their
  // vertices and colours in the same order, as one batch; the rasteriser
  // fills them pixel for pixel as it fills the immediate-mode quads while no
  // quad needs clipping. Once part of the map leaves the view volume, Mesa's
  // software rasteriser splits the quads of each immediate-mode batch that
  // needs clipping along the other diagonal, and which batches those are
  // depends on where its immediate-mode buffer was cut; then Draw leaves the
  // map to DrawPotentials through a GLCanvas.
  void Draw(const ElectronsList& list);

  // Whether the last Draw drew from the arrays.
  bool DrewFromArrays() const { return drewFromArrays_; }

 private:
  bool Matches(const ElectronsList& list) const;
  void Rebuild(const ElectronsList& list);
  bool WholeMapInView() const;

  bool built_ = false;
  bool usable_ = false;  // the drawing was one batch of quads between lighting off and on
  bool drewFromArrays_ = false;
  double scale_ = 0;
  PotentialGrid grid_;
  std::vector<MapVertex> vertices_;
  float low_[3] = {}, high_[3] = {};  // bounding box of the vertices
};

}  // namespace quelmar
