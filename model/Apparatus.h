#pragma once
// The electrode arrangement in world units: the box that holds the field and
// the electrons, and the four plates on its floor and under its lid, each as
// an origin and a size. The view draws these boxes; the potential grid covers
// the box's rectangle and holds the grid points under each plate at its
// voltage; the swarm's walls and its absorbing anode are their faces.

namespace quelmar {

struct Box {
  float x0, y0, z0;  // origin
  float dx, dy, dz;  // size
  constexpr float x1() const { return x0 + dx; }
  constexpr float y1() const { return y0 + dy; }
  constexpr float z1() const { return z0 + dz; }
};

namespace apparatus {

// The box itself, edged by the corner posts: x from -10 to 10, y from 0 to
// 10, z from -2 to 2. Its walls turn the electrons back.
inline constexpr Box Enclosure{-10, 0, -2, 20, 10, 4};

inline constexpr Box LeftFloorPlate{-10, 0, -2, 7, 0.5f, 4};  // earthed
inline constexpr Box TopPlate{-10, 9.5f, -2, 20, 0.5f, 4};    // earthed
inline constexpr Box Cathode{-0.5f, 0, -2, 1, 0.5f, 4};
inline constexpr Box Anode{3, 0, -2, 7, 0.5f, 4};

}  // namespace apparatus

// Grid points per world unit: point (i, j) stands for (i / 10, j / 10).
inline constexpr int GridPerUnit = 10;

// The grid points a box covers in x and y, its faces included.
struct GridCells {
  int i0, i1, j0, j1;
};

constexpr int GridIndex(float world) {
  const float scaled = world * GridPerUnit;
  return static_cast<int>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

constexpr bool OnGridLine(float world) { return static_cast<float>(GridIndex(world)) == world * GridPerUnit; }

constexpr GridCells CellsOf(const Box& b) {
  return {GridIndex(b.x0), GridIndex(b.x1()), GridIndex(b.y0), GridIndex(b.y1())};
}

// What the field solver holds: the grid's rectangle, and the points at the
// cathode's voltage, at the anode's and at earth.
inline constexpr GridCells GridArea = CellsOf(apparatus::Enclosure);
inline constexpr GridCells CathodeCells = CellsOf(apparatus::Cathode);
inline constexpr GridCells AnodeCells = CellsOf(apparatus::Anode);
inline constexpr GridCells TopPlateCells = CellsOf(apparatus::TopPlate);
inline constexpr GridCells LeftFloorPlateCells = CellsOf(apparatus::LeftFloorPlate);

constexpr bool OnGridLines(const Box& b) {
  return OnGridLine(b.x0) && OnGridLine(b.x1()) && OnGridLine(b.y0) && OnGridLine(b.y1());
}
static_assert(OnGridLines(apparatus::Enclosure) && OnGridLines(apparatus::Cathode) &&
                  OnGridLines(apparatus::Anode) && OnGridLines(apparatus::TopPlate) &&
                  OnGridLines(apparatus::LeftFloorPlate),
              "every face of the arrangement lies on a grid line");

}  // namespace quelmar
