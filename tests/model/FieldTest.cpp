// The potential field: the electrode regions, the solved grid's values and
// scale, the colour map, and the fast solver, which must leave exactly the
// grid of the straightforward loop whatever the voltages and however many
// threads share the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "model/ElectronsListClass.h"
#include "model/FieldSolver.h"
#include "model/RecordingCanvas.h"
#include "tests/support/Grids.h"

using namespace quelmar;
using quelmar::test::FirstDifference;
using quelmar::test::SameGrid;

namespace {

// One solve shared by the tests that only read the default field.
const ElectronsList& DefaultField() {
  static const auto list = [] {
    auto l = std::make_unique<ElectronsList>();
    l->SolveField(-1, 20);
    return l;
  }();
  return *list;
}

}  // namespace

TEST(Field, ScaleIs255OverTheLargerMagnitude) {
  struct Case {
    double cathode, anode, scale;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{-1, 20, 12.75}, Case{-30, 20, 8.5}, Case{20, -20, 12.75}, Case{0, 0, inf}})
    EXPECT_EQ(ColourScale(c.cathode, c.anode), c.scale) << c.cathode << ", " << c.anode;
}

// The electrodes are the grid points under the apparatus's boxes, and the
// resets before a sweep write exactly those and the rectangle's outline.
TEST(Field, ElectrodesAreTheGridPointsUnderTheirBoxes) {
  struct Region {
    const char* name;
    GridCells cells;
    int i0, i1, j0, j1;
  };
  const Region regions[] = {{"cathode", CathodeCells, -5, 5, 0, 5},
                            {"anode", AnodeCells, 30, 100, 0, 5},
                            {"top plate", TopPlateCells, -100, 100, 95, 100},
                            {"left floor plate", LeftFloorPlateCells, -100, -30, 0, 5},
                            {"grid", GridArea, -100, 100, 0, 100}};
  for (const Region& r : regions) {
    EXPECT_EQ(r.cells.i0, r.i0) << r.name;
    EXPECT_EQ(r.cells.i1, r.i1) << r.name;
    EXPECT_EQ(r.cells.j0, r.j0) << r.name;
    EXPECT_EQ(r.cells.j1, r.j1) << r.name;
  }

  auto grid = std::make_unique<PotentialGrid>();
  for (auto& column : grid->Cells) std::fill(std::begin(column), std::end(column), 7.0);
  ApplyElectrodes(*grid, -3, 11);
  const auto within = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
  for (int i = -100; i <= 100; ++i)
    for (int j = 0; j <= 100; ++j) {
      double want = 7;
      if (within(i, -5, 5) && within(j, 0, 5)) want = -3;
      if (within(i, 30, 100) && within(j, 0, 5)) want = 11;
      if (within(j, 95, 100) || (within(i, -100, -30) && within(j, 0, 5))) want = 0;
      if (i == -100 || i == 100 || j == 0 || j == 100) want = 0;
      ASSERT_EQ((*grid)(i, j), want) << i << ", " << j;
    }
}

TEST(Field, AnodeRowsAreAveragedWithTheEarthedFloorByTheLastSweep) {
  const auto& f = DefaultField();
  EXPECT_EQ(f.Scale, 12.75);
  // The final sweep lands halfway between two doubles in row 1; the tie goes to even.
  std::uint64_t bits;
  const double row1 = f.Potential(70, 1);
  std::memcpy(&bits, &row1, sizeof bits);
  EXPECT_EQ(bits, 0x402aaaaaaaaaaaaaULL);
  for (int i = 60; i <= 98; ++i) {
    EXPECT_NEAR(f.Potential(i, 1), 40.0 / 3, 1e-12);
    EXPECT_NEAR(f.Potential(i, 2), 160.0 / 9, 1e-12);
    EXPECT_NEAR(f.Potential(i, 3), 520.0 / 27, 1e-12);
    EXPECT_NEAR(f.Potential(i, 4), 1600.0 / 81, 1e-12);
  }
}

TEST(Field, BoundaryIsZeroAndNoValueReachesAnElectrode) {
  const auto& f = DefaultField();
  double lo = 0, hi = 0;
  for (int i = -100; i <= 100; ++i)
    for (int j = 0; j <= 100; ++j) {
      lo = std::min(lo, f.Potential(i, j));
      hi = std::max(hi, f.Potential(i, j));
      if (j == 0 || j == 100 || i == -100 || i == 100) {
        ASSERT_EQ(f.Potential(i, j), 0) << i << ", " << j;
      }
    }
  EXPECT_NEAR(hi, 19.753, 1e-3);
  EXPECT_NEAR(lo, -0.9877, 1e-4);
}

TEST(Field, FarFieldShowsTheSweepCount) {
  const auto& f = DefaultField();
  EXPECT_NEAR(f.Potential(0, 50), 0.4201, 5e-5);
  EXPECT_NEAR(f.Potential(50, 50), 2.3809, 5e-5);
}

TEST(Field, SolvingStartsFromZeroEachTime) {
  auto list = std::make_unique<ElectronsList>();
  list->SolveField(5, 100);
  list->SolveField(-1, 20);
  EXPECT_TRUE(SameGrid(list->Potential, DefaultField().Potential));
  EXPECT_EQ(list->Scale, 12.75);
}

TEST(Field, BothVoltagesZeroGiveAZeroGridAndInfiniteScale) {
  auto list = std::make_unique<ElectronsList>();
  list->SolveField(0, 0);
  for (const auto& column : list->Potential.Cells)
    for (double v : column) ASSERT_EQ(v, 0);
  EXPECT_TRUE(std::isinf(list->Scale));
}

TEST(Field, MapIsOneQuadBatchOfColouredCornersBehindTheApparatus) {
  RecordingCanvas canvas;
  DefaultField().DrawPotentials(canvas);
  using Op = RecordingCanvas::Op;
  const auto& calls = canvas.Calls;
  ASSERT_EQ(calls.size(), 2u + 200 * 100 * 4 * 2 + 2);
  EXPECT_EQ(calls.front().op, Op::Lighting);
  EXPECT_FALSE(calls.front().on);
  EXPECT_EQ(calls[1].op, Op::Begin);
  EXPECT_EQ(calls[1].batch, Canvas::Batch::Quads);
  EXPECT_EQ(calls[calls.size() - 2].op, Op::End);
  EXPECT_EQ(calls.back().op, Op::Lighting);
  EXPECT_TRUE(calls.back().on);

  // Corner k of the quad for cell (i, j): colour at 2 + 8n + 2k, vertex after it.
  const auto corner = [&](int i, int j, int k) {
    const std::size_t n = static_cast<std::size_t>((i + 100) * 100 + j);
    return std::pair{calls[2 + 8 * n + 2 * k], calls[3 + 8 * n + 2 * k]};
  };
  // The first quad: (-100,0), (-99,0), (-99,1), (-100,1), all black.
  const float zMap = static_cast<float>(-2.1L);
  const float cornerX[] = {-10.f, static_cast<float>(-99 / 10.0L), static_cast<float>(-99 / 10.0L), -10.f};
  const float cornerY[] = {0.f, 0.f, static_cast<float>(1 / 10.0L), static_cast<float>(1 / 10.0L)};
  for (int k = 0; k < 4; ++k) {
    const auto [colour, vertex] = corner(-100, 0, k);
    EXPECT_EQ(colour.op, Op::Color);
    EXPECT_EQ(colour.a + colour.b + colour.c, 0);
    EXPECT_EQ(vertex.op, Op::Vertex);
    EXPECT_EQ(vertex.a, cornerX[k]);
    EXPECT_EQ(vertex.b, cornerY[k]);
    EXPECT_EQ(vertex.c, zMap);
  }
  // An anode cell in row 1 is red, unclamped: (40/3) * 12.75 = 170.
  const auto [anode, anodeVertex] = corner(70, 1, 0);
  EXPECT_NEAR(anode.a, 170.f, 1e-3f);
  EXPECT_EQ(anode.b, 0);
  EXPECT_EQ(anode.c, 0);
  EXPECT_EQ(anodeVertex.a, 7.f);
  // A cathode cell in row 1 is blue: |phi * Scale|.
  const auto [cathode, cathodeVertex] = corner(0, 1, 0);
  EXPECT_EQ(cathode.a, 0);
  EXPECT_GT(cathode.c, 1);
  EXPECT_NEAR(cathode.c, -DefaultField().Potential(0, 1) * 12.75, 1e-3);
}

namespace {

struct Voltages {
  const char* name;
  double cathode, anode;
};

constexpr double Inf = std::numeric_limits<double>::infinity();

class FieldSolverTest : public ::testing::TestWithParam<Voltages> {};

TEST_P(FieldSolverTest, GivesTheReferenceGridOnAnyNumberOfThreads) {
  const Voltages v = GetParam();
  auto want = std::make_unique<PotentialGrid>();
  SolveFieldReference(*want, v.cathode, v.anode);

  // One container throughout, so that its threads serve solves of every
  // size: MaxThreads first starts them all (and gives the narrowest strips),
  // 3 gives strips of unequal width, 0 lets the solver choose.
  auto list = std::make_unique<ElectronsList>();
  for (unsigned threads : {FieldSolver::MaxThreads, 1u, 2u, 3u, FieldSolver::Processors(), 0u}) {
    SCOPED_TRACE("threads: " + std::to_string(threads));
    list->Solver.SetThreads(threads);
    // A solve before, with other voltages, leaves nothing behind for the next.
    list->SolveField(7, -3);
    list->SolveField(v.cathode, v.anode);
    EXPECT_TRUE(SameGrid(list->Potential, *want)) << FirstDifference(list->Potential, *want);
    if (threads != 0) {
      EXPECT_EQ(list->Solver.LastThreads(), threads);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Voltages, FieldSolverTest,
    ::testing::Values(Voltages{"Defaults", -1, 20}, Voltages{"StrongCathode", -30, 20},
                      Voltages{"Reversed", 20, -20}, Voltages{"Zero", 0, 0},
                      Voltages{"NegativeZero", -0.0, -0.0}, Voltages{"HighAnode", 5, 100},
                      Voltages{"InfiniteCathode", Inf, 20}, Voltages{"OppositeInfinities", Inf, -Inf},
                      Voltages{"NaNCathode", std::nan(""), 1}, Voltages{"Huge", 1e308, 1e308}),
    [](const ::testing::TestParamInfo<Voltages>& info) { return std::string(info.param.name); });

}  // namespace

// An automatic solve may time its first sweeps alone, share the next ones
// and fall back to one thread when sharing falls behind. Wherever a stretch
// ends, planned or cut short by the pace (with no patience at once; with a
// little, wherever the time runs out), the grid is the reference's.
TEST(FieldSolver, SolvesInStretchesGiveTheReferenceGrid) {
  using std::chrono::microseconds, std::chrono::milliseconds;
  constexpr auto Never = std::chrono::hours(1);
  struct Case {
    unsigned threads;
    int alone, sharedLast;
    std::chrono::nanoseconds patience;
  };
  const Case cases[] = {
      {2, 0, 0, Never},
      {3, 1, 1, Never},
      {4, 10, 500, Never},
      {2, 0, 997, Never},
      {5, 0, 998, Never},
      {3, 999, 999, Never},
      {7, 10, 999, microseconds(0)},
      {2, 0, 999, microseconds(0)},
      {4, 10, 999, microseconds(300)},
      {3, 0, 999, milliseconds(2)},
      {FieldSolver::MaxThreads, 0, 999, milliseconds(1)},
  };
  for (const auto& [cathode, anode] : {std::pair{-1.0, 20.0}, std::pair{5.0, 100.0}}) {
    auto want = std::make_unique<PotentialGrid>();
    SolveFieldReference(*want, cathode, anode);
    FieldSolver solver;
    auto grid = std::make_unique<PotentialGrid>();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.alone) + " alone, shared to " +
                   std::to_string(c.sharedLast) + ", patience " + std::to_string(c.patience.count()) + " ns");
      const Pace pace{SolveClock::duration::zero(), c.patience};
      solver.SetCourse(Course{c.threads, c.alone, c.sharedLast, pace});
      solver.Solve(*grid, cathode, anode);
      EXPECT_TRUE(SameGrid(*grid, *want)) << FirstDifference(*grid, *want);
      EXPECT_EQ(solver.LastThreads(), c.threads);
      if (c.patience == std::chrono::nanoseconds::zero()) {
        EXPECT_TRUE(solver.LastFellBack());
      }
      if (c.patience == Never) {
        EXPECT_FALSE(solver.LastFellBack());
      }
    }
  }
}
