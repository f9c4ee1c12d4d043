#pragma once
// The potential map kept in vertex arrays. The map depends only on the grid
// and the colour scale, which change only when the field is solved, so its
// vertices and colours are computed once and drawn from the arrays every
// frame until either changes.
#include <vector>

#include "model/ElectronsListClass.h"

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
  // The arrays hold the same quads with the same vertices and colours in
  // the same order, one batch, which the rasteriser fills exactly like the
  // model's immediate-mode drawing as long as no quad needs clipping. Once
  // part of the map leaves the view volume, Mesa's software rasteriser
  // splits the quads of each batch that needs clipping along the other
  // diagonal; in immediate mode which batches those are depends on where its
  // vertex buffer happened to be cut, which changes from frame to frame, so
  // the same frame drawn twice differed in those quads. The arrays are one
  // batch, cut the same way every time: the map is drawn from them from
  // every camera, so every frame's pixels follow from its inputs alone.
  void Draw(const ElectronsList& list);

  // Draw's two halves, for a frame that compares the grid once: the
  // rebuild, when needed (whether it was), and the drawing of the arrays as
  // last built (list's own drawing before the first build).
  bool Update(const ElectronsList& list);
  void DrawUpdated(const ElectronsList& list);

  // Whether the last Draw drew from the arrays (always, unless the model's
  // drawing had another shape than one batch of quads).
  bool DrewFromArrays() const { return drewFromArrays_; }

  // Whether the whole map lies inside the view volume of the current
  // matrices (where the arrays give the pixels of immediate mode); the
  // arrays must have been built.
  bool WholeMapInView() const;

 private:
  bool Matches(const ElectronsList& list) const;
  void Rebuild(const ElectronsList& list);

  bool built_ = false;
  bool usable_ = false;  // the drawing was one batch of quads between lighting off and on
  bool drewFromArrays_ = false;
  double scale_ = 0;
  PotentialGrid grid_;
  std::vector<MapVertex> vertices_;
  float low_[3] = {}, high_[3] = {};  // bounding box of the vertices
};

}  // namespace quelmar
