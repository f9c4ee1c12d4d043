// The swarm: the first electrons from the start state bit for bit, which
// grid cells the sampling reads (the exact product rounded ties to even),
// absorption on the anode, the walls' reflection and removal at the box's
// edge, slot reuse and the 1000 limit, and what one step draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "model/ElectronsListClass.h"
#include "model/Random.h"
#include "model/RecordingCanvas.h"

using namespace quelmar;

namespace {

// Place writes straight into the list's Items and Count, past Spawn, so a test chooses each
// electron itself. Frame then runs one step, and the tests look at the slot, the electron and the
// recorded calls it leaves.
class Swarm : public ::testing::Test {
 protected:
  // RandSeed is a global that outlives each test. Without this reset the expected spawn values
  // would depend on which tests ran before.
  void SetUp() override { RandSeed = 0; }

  // Puts one electron at rest at (x, y, z) in a fresh slot.
  TElectron& Place(double x, double y, double z = 0) {
    list->Items.push_back(std::make_unique<TElectron>(x, y, z));
    // Count has to equal the number of slots, emptied ones included; Monkey::Watch checks the same
    // rule.
    list->Count = static_cast<std::int32_t>(list->Items.size());
    // The slot owns the electron through a pointer, so the reference stays good when Items grows.
    // It dangles once a frame empties the slot, so tests check the slot before they read e.
    TElectron& e = *list->Items.back();
    e.VX = e.VY = e.VZ = 0;
    return e;
  }

  void Frame() { list->StepAndDraw(canvas); }

  std::unique_ptr<ElectronsList> list = std::make_unique<ElectronsList>();
  RecordingCanvas canvas;
};

// A potential that tells which cells were read: phi(i, j) = ((i + 200)^2 + 1000 j^2) u,
// so AX * 0.001 / u = (nx + 200)^2 - (ix + 200)^2 and AY * 0.001 / u = 1000 (ny^2 - iy^2). The
// unit u is small enough that no electron leaves the box in its frame.
class Sampling : public Swarm {
 protected:
  void SetUp() override {
    Swarm::SetUp();
    // The 200 keeps (i + 200)^2 rising over the whole grid; with plain i^2 the columns i and -i
    // would look alike. The two terms only add, so AX does not depend on the row read, nor AY on
    // the column.
    for (int i = -100; i <= 100; ++i)
      for (int j = 0; j <= 100; ++j)
        list->Potential(i, j) = ((i + 200.0) * (i + 200) + 1000.0 * j * j) * Unit;
  }
  // A power of two changes only the exponent, so scaling the whole numbers by it rounds nothing.
  static constexpr double Unit = 1.0 / (1 << 30);
  // One column to the right of -100 gives 101^2 - 100^2 = 201, while 2 to 4 gives 204^2 - 202^2 =
  // 812.
  static double Dx(int ix, int nx) { return (nx + 200.0) * (nx + 200) - (ix + 200.0) * (ix + 200); }
  static double Dy(int iy, int ny) { return 1000.0 * (ny * ny - iy * iy); }
};

}  // namespace

TEST_F(Swarm, FirstThreeElectronsFromTheStartState) {
  struct Expected {
    double x, y, z, vx, vy, vz;
  };
  const Expected expected[] = {
      {-10, 0.01, 1, 0.4, 0.4, 0.8}, {-8, 0.08, -1, 0.6, 0.2, 0.6}, {-10, 0.42, -2, 0.4, 1, 0.4}};
  for (int frame = 0; frame < 3; ++frame) {
    list->Spawn();
    // An assertion that ends the test, since a missing slot would make the index below run past
    // the end.
    ASSERT_EQ(list->Count, frame + 1);
    const TElectron& e = *list->Items[frame];
    const Expected& x = expected[frame];
    EXPECT_EQ(e.X, x.x);
    EXPECT_EQ(e.Y, x.y);
    EXPECT_EQ(e.Z, x.z);
    EXPECT_EQ(e.VX, x.vx);
    EXPECT_EQ(e.VY, x.vy);
    EXPECT_EQ(e.VZ, x.vz);
  }
}

TEST_F(Sampling, RoundsTheExactProductToTheNearestCellTiesToEven) {
  struct Case {
    double x, y;
    int ix, nx, iy, ny;
  };
  // The expected cells are 10x and 10x + 1, each rounded. The double nearest 0.15 lies just below
  // it, so the exact product rounds to 1; a product first rounded to a double would be 1.5 and
  // give 2. At x = 0.75 both 7.5 and 8.5 go to 8, so the difference is zero.
  const Case cases[] = {
      {-10, 5, -100, -99, 50, 51},                              // the left edge is inside the grid
      {9.84, 5, 98, 99, 50, 51},   {-5, 0.05, -50, -49, 1, 2},  // the double nearest 0.05 lies above it
      {-5, 0.15, -50, -49, 1, 2},  {-5, 0.35, -50, -49, 3, 4},
      {-5, 0.45, -50, -49, 5, 6},  {-5, 0.25, -50, -49, 2, 4},  // exact half, k even
      {0.25, 5, 2, 4, 50, 51},     {0.75, 5, 8, 8, 50, 51},     // exact half, k odd
  };
  for (const Case& c : cases) {
    TElectron& e = Place(c.x, c.y);
    Frame();
    ASSERT_NE(list->Items.back(), nullptr);
    // Taking the wrong nx changes this value by at least 201, far beyond the tolerance, which only
    // absorbs rounding.
    EXPECT_NEAR(e.AX * 0.001 / Unit, Dx(c.ix, c.nx), 1e-6) << c.x << ", " << c.y;
    EXPECT_NEAR(e.AY * 0.001 / Unit, Dy(c.iy, c.ny), 1e-6) << c.x << ", " << c.y;
  }
}

TEST_F(Sampling, OutsideTheGridTheAccelerationIsKept) {
  // 9.86 is just across the limit from the 9.84 sampled above: 98.6 rounds to 99, and from there
  // on no cell is read.
  for (const auto& [x, y] : {std::pair{9.86, 5.0}, std::pair{-5.0, 9.86}}) {
    TElectron& e = Place(x, y);
    // AX and AY must survive the frame as they are. AZ starts at 9 to show that it is zeroed even
    // when nothing is sampled.
    e.AX = 7, e.AY = -3, e.AZ = 9;
    Frame();
    ASSERT_NE(list->Items.back(), nullptr);
    EXPECT_EQ(e.AX, 7) << x << ", " << y;
    EXPECT_EQ(e.AY, -3) << x << ", " << y;
    EXPECT_EQ(e.AZ, 0);
  }
}

TEST_F(Swarm, AbsorbedOnTheAnodeWhateverZ) {
  struct Case {
    double x, y, z;
    bool absorbed;
  };
  // The cases close in on the anode's edges: x = 3 and y = 0.5 themselves are not absorbed.
  for (const Case& c : {Case{5, 0.4, 0, true}, Case{5, 0.4, 1e6, true}, Case{9.9, 0.001, -1.9, true},
                        Case{2.9, 0.4, 0, false}, Case{5, 0.5, 0, false}, Case{3, 0.1, 0, false}}) {
    Place(c.x, c.y, c.z);
    Frame();
    EXPECT_EQ(list->Items.back() == nullptr, c.absorbed) << c.x << ", " << c.y << ", " << c.z;
  }
  EXPECT_EQ(list->Count, 6);  // slots stay, emptied
}

TEST_F(Swarm, OnTheBoxEdgeNeitherDrawnNorRemoved) {
  struct Case {
    double x, y;
    bool removed;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // x > 10 is false for a NaN, so a removal written that way would keep the electron; the last two
  // cases demand that it goes.
  for (const Case& c : {Case{10, 5, false}, Case{-10, 5, false}, Case{0, 0, false}, Case{0, 10, false},
                        Case{10.01, 5, true}, Case{-10.01, 5, true}, Case{0, -0.01, true},
                        Case{0, 10.01, true}, Case{nan, 5, true}, Case{0, nan, true}}) {
    canvas.Calls.clear();
    Place(c.x, c.y);
    Frame();
    EXPECT_EQ(list->Items.back() == nullptr, c.removed) << c.x << ", " << c.y;
    for (const auto& call : canvas.Calls)
      EXPECT_NE(call.op, RecordingCanvas::Op::Vertex) << c.x << ", " << c.y;
    // An electron left over from an earlier case could otherwise draw a vertex in a later frame
    // and fail the wrong case.
    list->Items.back().reset();
  }
}

TEST_F(Swarm, ReflectionTurnsTheVelocityAtTheWalls) {
  struct Case {
    double x, y, z, vx, vy, vz;
    int sx, sy, sz;  // expected signs afterwards
  };
  // Each of the first six cases flies at one wall and must come back on that axis alone; the last,
  // in the middle, must keep all its signs.
  for (const Case& c : {Case{9.92, 5, 0, 1, 0.2, 0.2, -1, 1, 1}, Case{-9.92, 5, 0, -1, 0.2, 0.2, 1, 1, 1},
                        Case{0, 0.06, 0, 0.2, -1, 0.2, 1, 1, 1}, Case{0, 9.45, 0, 0.2, 1, 0.2, 1, -1, 1},
                        Case{0, 5, 1.92, 0.2, 0.2, 1, 1, 1, -1}, Case{0, 5, -1.92, 0.2, 0.2, -1, 1, 1, 1},
                        Case{0, 5, 0, 0.2, 0.2, 0.2, 1, 1, 1}}) {
    TElectron& e = Place(c.x, c.y, c.z);
    e.VX = c.vx, e.VY = c.vy, e.VZ = c.vz;
    Frame();
    ASSERT_NE(list->Items.back(), nullptr);
    EXPECT_EQ(std::signbit(e.VX) ? -1 : 1, c.sx) << c.x << ", " << c.y << ", " << c.z;
    EXPECT_EQ(std::signbit(e.VY) ? -1 : 1, c.sy) << c.x << ", " << c.y << ", " << c.z;
    EXPECT_EQ(std::signbit(e.VZ) ? -1 : 1, c.sz) << c.x << ", " << c.y << ", " << c.z;
    EXPECT_EQ(std::fabs(e.VX), std::fabs(c.vx));
  }
}

TEST_F(Swarm, SpawnRefillsEmptiedSlotsBeforeGrowingAndStopsAt1000) {
  for (int k = 0; k < 5; ++k) list->Spawn();
  ASSERT_EQ(list->Count, 5);
  TElectron* kept = list->Items[2].get();
  list->Items[1].reset();
  list->Items[3].reset();
  list->Spawn();
  EXPECT_EQ(list->Count, 5);  // both refilled at once, no slot added
  EXPECT_NE(list->Items[1], nullptr);
  EXPECT_NE(list->Items[3], nullptr);
  EXPECT_EQ(list->Items[2].get(), kept);
  list->Spawn();
  EXPECT_EQ(list->Count, 6);

  while (list->Count < 1000) list->Spawn();
  // A full list must not advance the generator either, or the electrons made later would differ.
  const std::uint32_t seed = RandSeed;
  list->Spawn();
  EXPECT_EQ(list->Count, 1000);
  EXPECT_EQ(RandSeed, seed);  // full: nothing drawn, nothing made
  // At the limit a freed slot must still be refilled, with Count unchanged.
  list->Items[500].reset();
  list->Spawn();
  EXPECT_EQ(list->Count, 1000);
  for (const auto& slot : list->Items) ASSERT_NE(slot, nullptr);
}

TEST_F(Swarm, ClearEmptiesTheSlots) {
  for (int k = 0; k < 10; ++k) list->Spawn();
  list->Clear();
  EXPECT_EQ(list->Count, 0);
  EXPECT_TRUE(list->Items.empty());
  list->Spawn();
  EXPECT_EQ(list->Count, 1);
}

TEST_F(Swarm, StepDrawsOneUnlitBatchOfBluePoints) {
  list->SolveField(-1, 20);
  for (int k = 0; k < 3; ++k) list->Spawn();
  Frame();
  using Op = RecordingCanvas::Op;
  const auto& c = canvas.Calls;
  // Four calls open the batch, three vertices follow, and two calls close it. Two of the three
  // electrons start at x = -10, on the edge where nothing is drawn, so three vertices also show
  // that drawing comes after the move.
  ASSERT_EQ(c.size(), 4u + 3 + 2);
  EXPECT_EQ(c[0].op, Op::Lighting);
  EXPECT_FALSE(c[0].on);
  EXPECT_EQ(c[1].op, Op::PointSize);
  EXPECT_EQ(c[1].a, 3);
  EXPECT_EQ(c[2].op, Op::Color);
  EXPECT_EQ(c[2].c, 1);
  EXPECT_EQ(c[3].op, Op::Begin);
  EXPECT_EQ(c[3].batch, Canvas::Batch::Points);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(c[4 + k].op, Op::Vertex);
    EXPECT_EQ(c[4 + k].a, static_cast<float>(list->Items[k]->X));
  }
  EXPECT_EQ(c[7].op, Op::End);
  EXPECT_EQ(c[8].op, Op::Lighting);
  EXPECT_TRUE(c[8].on);
}

TEST_F(Swarm, FieldAccelerationNearTheElectrodes) {
  list->SolveField(-1, 20);
  struct Case {
    double x, y, ax, ay, tolerance;
  };
  // A tolerance of 0.01 would be over a third of the 0.027 expected far from the electrodes, so
  // that case has a tighter one.
  for (const Case& c : {Case{2, 1, 535.65, 101.25, 0.01}, Case{0, 1, 66.30, 124.42, 0.01},
                        Case{-5, 2, 0.027, 0.019, 0.001}}) {
    TElectron& e = Place(c.x, c.y);
    Frame();
    EXPECT_NEAR(e.AX, c.ax, c.tolerance) << c.x << ", " << c.y;
    EXPECT_NEAR(e.AY, c.ay, c.tolerance) << c.x << ", " << c.y;
  }
}
