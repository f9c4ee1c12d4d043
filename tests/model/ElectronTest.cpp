// One electron: the random source's exact sequence (a wrong multiplier or a
// low-bits result would change every run), the starting velocity drawn from
// it, the step's order (velocity first, then position) and the plotting rule
// that leaves out electrons on or outside the box's faces.
#include <gtest/gtest.h>

#include "model/ElectronsUnit.h"
#include "model/Random.h"
#include "model/RecordingCanvas.h"

using namespace quelmar;

TEST(Random, FollowsTheLinearCongruentialSequence) {
  RandSeed = 0;
  EXPECT_EQ(Random(8), 0);  // state 1
  EXPECT_EQ(RandSeed, 1u);
  EXPECT_EQ(Random(50), 1);  // state 134775814
  EXPECT_EQ(RandSeed, 134775814u);
  // The high 32 bits of state * n.
  const std::uint32_t next = 134775814u * 134775813u + 1u;
  EXPECT_EQ(Random(1000), static_cast<std::int32_t>((std::uint64_t{next} * 1000u) >> 32));
}

TEST(Electron, SameRandomStateGivesSameVelocity) {
  RandSeed = 12345;
  const TElectron a(0, 0, 0);
  RandSeed = 12345;
  const TElectron b(1, 2, 3);
  EXPECT_EQ(a.VX, b.VX);
  EXPECT_EQ(a.VY, b.VY);
  EXPECT_EQ(a.VZ, b.VZ);
  for (double v : {a.VX, a.VY, a.VZ}) {
    EXPECT_GT(v, 0.1);
    EXPECT_LT(v, 1.1);
  }
  EXPECT_EQ(a.AX, 0);
  EXPECT_EQ(b.X, 1);
  EXPECT_EQ(b.Z, 3);
}

TEST(Electron, MoveIsSemiImplicitEuler) {
  TElectron e(0, 1, 0);
  e.VX = 1, e.VY = 0, e.VZ = 0;
  e.AX = 0, e.AY = 20, e.AZ = 0;
  e.Move();
  EXPECT_EQ(e.VX, 1);
  EXPECT_EQ(e.VY, 1);
  EXPECT_EQ(e.X, 0.05);
  EXPECT_EQ(e.Y, 1.05);
  EXPECT_EQ(e.Z, 0);
}

TEST(Electron, PlotsOnlyStrictlyInsideTheBoxInXAndY) {
  struct Case {
    double x, y, z;
    bool plotted;
  };
  const Case cases[] = {
      {0, 5, 0, true},   {9.999, 0.001, 1e9, true},  // z is not tested
      {10, 5, 0, false}, {-10, 5, 0, false},        {0, 0, 0, false},
      {0, 10, 0, false}, {10.5, 5, 0, false},       {0, -1, 0, false},
  };
  for (const Case& c : cases) {
    TElectron e(c.x, c.y, c.z);
    e.VX = e.VY = e.VZ = 0;
    RecordingCanvas canvas;
    e.MoveAndPlot(canvas);
    ASSERT_EQ(canvas.Calls.size(), c.plotted ? 1u : 0u) << c.x << ", " << c.y;
    if (c.plotted) {
      EXPECT_EQ(canvas.Calls[0].op, RecordingCanvas::Op::Vertex);
      EXPECT_EQ(canvas.Calls[0].a, static_cast<float>(c.x));
      EXPECT_EQ(canvas.Calls[0].c, static_cast<float>(c.z));
    }
  }
}
