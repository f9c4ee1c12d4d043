// The automatic solve's thread count: timed alone at first, halved after a
// fall-back, grown again only after a pause that doubles with each fall-back.
#include <gtest/gtest.h>

#include <chrono>

#include "model/ThreadChoice.h"

using quelmar::ThreadChoice;
using std::chrono::milliseconds;

namespace {

constexpr ThreadChoice::Clock::time_point At(int ms) {
  return ThreadChoice::Clock::time_point(milliseconds(ms));
}

}  // namespace

TEST(ThreadChoice, StartsWithTwoTimesOneThreadFirstAndKeepsItsBestTime) {
  ThreadChoice choice;
  EXPECT_EQ(choice.Next(1).threads, 1u);
  EXPECT_EQ(choice.Next(1).alone, 0);  // alone throughout: nothing to time apart
  for (int solve = 0; solve < 3; ++solve) {
    const quelmar::Course course = choice.Next(4);
    EXPECT_EQ(course.threads, solve == 0 ? 2u : 4u) << "two first, then doubled";
    EXPECT_GT(course.alone, 0);
    choice.Timed(course.alone, milliseconds(solve == 1 ? 1 : 3) * course.alone);
    choice.Finished(course.threads, false, At(solve));
  }
  EXPECT_EQ(choice.Next(4).alone, 0);
  EXPECT_EQ(choice.SweepTime(), milliseconds(1));
  choice.Timed(990, milliseconds(495));  // a stretch alone after a fall-back
  EXPECT_EQ(choice.SweepTime(), std::chrono::microseconds(500));
}

TEST(ThreadChoice, FallBacksHalveTheThreadsAndTheyGrowOnlyAfterAPause) {
  ThreadChoice choice;
  choice.Finished(8, true, At(0));  // pause 200 ms
  EXPECT_EQ(choice.Next(8).threads, 4u);
  choice.Finished(4, false, At(100));
  EXPECT_EQ(choice.Next(8).threads, 4u) << "grew during the pause";
  choice.Finished(4, true, At(150));  // pause 400 ms
  EXPECT_EQ(choice.Next(8).threads, 2u);
  choice.Finished(2, false, At(500));
  EXPECT_EQ(choice.Next(8).threads, 2u) << "grew during the doubled pause";
  choice.Finished(2, false, At(560));
  EXPECT_EQ(choice.Next(8).threads, 4u);
  EXPECT_EQ(choice.Next(3).threads, 3u) << "more than may be used";
  choice.Finished(4, false, At(600));
  EXPECT_EQ(choice.Next(8).threads, 8u);

  for (int k = 0; k < 3; ++k) choice.Finished(1, true, At(1000 + k));  // pauses of 200, 400, 800 ms
  EXPECT_EQ(choice.Next(8).threads, 1u);
  choice.Finished(1, false, At(1700));
  EXPECT_EQ(choice.Next(8).threads, 1u) << "grew during the third pause";
  for (int k = 0; k < 5; ++k) choice.Finished(1, true, At(2000 + k));  // 1.6, 3.2, 6.4 s, then 10 s
  choice.Finished(1, false, At(2004 + 9900));
  EXPECT_EQ(choice.Next(8).threads, 1u) << "the longest pause is shorter than 10 s";
  choice.Finished(1, false, At(2004 + 10000));
  EXPECT_EQ(choice.Next(8).threads, 2u) << "the longest pause is longer than 10 s";
}
