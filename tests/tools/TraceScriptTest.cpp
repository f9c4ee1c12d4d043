#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TraceScript.h"

using quelmar::trace::RunScript;

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result RunText(const std::string& script, quelmar::trace::Limits limits = {}) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status = RunScript(in, out, err, limits);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Trace, TwoHundredFramesFromTheStart) {
  const Result r = RunText("solve -1 20\nframes 200\nstate\n");
  ASSERT_EQ(r.status, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 169u);
  EXPECT_EQ(lines[0], "count 168");
  EXPECT_EQ(lines[1],
            "0 c01bf71671f921af 400d101512c20baa 3ff28f5c28f5c290 3faf77855735becf 3fd6817d77f4bae4 "
            "3fe999999999999a bfae66fd7d761dba 3f94479a68a45fe7 0000000000000000");
}

TEST(Trace, GridDump) {
  const Result r = RunText("grid\nsolve -1 20\ngrid\n");
  ASSERT_EQ(r.status, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2 * 202u);
  EXPECT_EQ(lines[0], "scale 0000000000000000");
  EXPECT_EQ(lines[202], "scale 4029800000000000");  // 12.75
  EXPECT_EQ(lines[203].substr(0, 22), "-100 0000000000000000 ");
  EXPECT_EQ(lines[403].substr(0, 4), "100 ");
  const std::string row70 = lines[202 + 1 + 170];
  EXPECT_EQ(row70.substr(0, 36), "70 0000000000000000 402aaaaaaaaaaaaa");
  EXPECT_EQ(row70.size(), 2 + 101 * 17u);
  EXPECT_EQ(row70.back(), '0');  // no trailing blank
}

TEST(Trace, PointsShowTheLastFrameAndSurviveClearAndSolve) {
  const Result r = RunText("points\nframes 2\nclear\nsolve 1 2\nstate\npoints\nframes 0\npoints\n");
  ASSERT_EQ(r.status, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 1 + 3 + 3);
  EXPECT_EQ(lines[0], "points 0");
  EXPECT_EQ(lines[1], "count 0");
  EXPECT_EQ(lines[2], "points 2");
  EXPECT_EQ(lines[5], "points 2");  // frames 0 runs no step
}

TEST(Trace, EmptySlotsAreDashes) {
  // On the anode with the default field an electron is soon absorbed.
  const Result r = RunText("solve -1 20\nframes 400\nstate\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(" -\n"), std::string::npos);
}

TEST(Trace, ScriptSyntax) {
  // Blank lines, comments, tabs, runs of blanks and CR line ends are fine.
  const Result r = RunText("\n# comment\n   \n\tframes \t 2\r\nstate\r\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out)[0], "count 2");
}

TEST(Trace, ErrorsStopTheRunWithTheLineNumber) {
  struct Case {
    std::string script, out, err;
  };
  const Case cases[] = {
      {"bogus\n", "", "line 1: unknown command 'bogus'"},
      {"state\n\nstate extra\nstate\n", "count 0\n", "line 3: 'state' takes 0 arguments"},
      {"solve 1\n", "", "line 1: 'solve' takes 2 arguments"},
      {"frames\n", "", "line 1: 'frames' takes 1 argument"},
      {"frames -1\n", "", "line 1: '-1' is not a frame count"},
      {"frames +3\n", "", "line 1: '+3' is not a frame count"},
      {"frames 1.5\n", "", "line 1: '1.5' is not a frame count"},
      {"frames 99999999999999999999999\n", "", "line 1: '99999999999999999999999' is not a frame count"},
      {"# x\nsolve 1- 2\n", "", "line 2: '1-' is not a valid floating point value"},
      {"solve -- 1-\n", "", "line 1: '--' is not a valid floating point value"},  // cathode first
      {"solve 1,5 2\n", "", "line 1: '1,5' is not a valid floating point value"},
      {"clear 1\n", "", "line 1: 'clear' takes 0 arguments"},
  };
  for (const Case& c : cases) {
    const Result r = RunText(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.out, c.out) << c.script;
    EXPECT_EQ(r.err, "quelmar-trace: " + c.err + "\n") << c.script;
  }
}

TEST(Trace, InfiniteVoltagesAreAccepted) {
  const Result r = RunText("solve 1e400 -1e400\nframes 50\nstate\ngrid\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out)[0].substr(0, 6), "count ");
}

TEST(Trace, FrameLimitCapsEachCommand) {
  const Result r = RunText("frames 1000000000\nstate\n", {.maxFramesPerCommand = 5});
  EXPECT_EQ(Lines(r.out)[0], "count 5");
}
