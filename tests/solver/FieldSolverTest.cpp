// The fast solver must leave exactly the grid of the straightforward loop,
// whatever the voltages and however many threads share the work.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "ElectronsListClass.h"
#include "FieldSolver.h"

namespace quelmar {
namespace {

struct Voltages {
  const char* name;
  double cathode, anode;
};

constexpr double Inf = std::numeric_limits<double>::infinity();

class FieldSolverTest : public ::testing::TestWithParam<Voltages> {};

// The first and last rows, columns and strips of the difference, for a
// readable failure.
std::string FirstDifference(const PotentialGrid& got, const PotentialGrid& want) {
  for (int i = PotentialGrid::IMin; i <= PotentialGrid::IMax; ++i)
    for (int j = PotentialGrid::JMin; j <= PotentialGrid::JMax; ++j) {
      const double a = got(i, j), b = want(i, j);
      if (std::memcmp(&a, &b, sizeof a) != 0)
        return "first at (" + std::to_string(i) + ", " + std::to_string(j) + "): " + std::to_string(a) +
               " instead of " + std::to_string(b);
    }
  return "none";
}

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
    EXPECT_EQ(std::memcmp(&list->Potential, want.get(), sizeof(PotentialGrid)), 0)
        << FirstDifference(list->Potential, *want);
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
}  // namespace quelmar
