// The trace tool's script runner: output of a known run bit for bit, the
// script syntax, errors named by their line, the per-command frame cap,
// write failures reported once, and a stop that still flushes what was
// printed.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "model/Random.h"
#include "tools/trace/TraceScript.h"

using quelmar::trace::IoError;
using quelmar::trace::Options;
using quelmar::trace::RunScript;

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Each script starts from the random state the tool starts with, as a run of
// its own would, whichever tests ran before it in this process.
Result RunText(const std::string& script, Options options = {}) {
  quelmar::RandSeed = 0;
  quelmar::trace::StringSource in(script);
  quelmar::trace::StringSink out;
  std::ostringstream err;
  const int status = RunScript(in, out, err, options);
  return {status, out.Text(), err.str()};
}

Options FrameCap(std::uint64_t frames) {
  Options options;
  options.maxFramesPerCommand = frames;
  return options;
}

Options StopOn(const std::atomic<int>& stop) {
  Options options;
  options.stop = &stop;
  return options;
}

// An output's lines. One that is not there reads as "(no line N)", so a
// short output fails its comparison instead of crashing the test.
class Lines {
 public:
  explicit Lines(const std::string& text) {
    std::istringstream s(text);
    for (std::string line; std::getline(s, line);) lines_.push_back(line);
  }
  std::size_t size() const { return lines_.size(); }
  std::string operator[](std::size_t k) const {
    return k < lines_.size() ? lines_[k] : "(no line " + std::to_string(k) + ")";
  }

 private:
  std::vector<std::string> lines_;
};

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
  // Blank lines, comments, tabs, runs of blanks and CR line ends are fine,
  // and so is a last line without its line end.
  const Result r = RunText("\n# comment\n   \n\r\n\tframes \t 2\r\nstate\r\nframes 1\nstate");
  ASSERT_EQ(r.status, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "count 2");
  EXPECT_EQ(lines[3], "count 3");
}

TEST(Trace, ErrorsStopTheRunWithTheLineNumber) {
  struct Case {
    std::string script, out, err;
  };
  const std::string longWord(100000, '7');
  const Case cases[] = {
      {"bogus\n", "", "line 1: unknown command 'bogus'"},
      {"state\n\nstate extra\nstate\n", "count 0\n", "line 3: 'state' takes 0 arguments"},
      {"solve 1\n", "", "line 1: 'solve' takes 2 arguments"},
      {"frames\n", "", "line 1: 'frames' takes 1 argument"},
      {"track 1 2\n", "", "line 1: 'track' takes 1 argument"},
      {"frames -1\n", "", "line 1: '-1' is not a frame count"},
      {"track +3\n", "", "line 1: '+3' is not a frame count"},
      {"frames 1.5\n", "", "line 1: '1.5' is not a frame count"},
      {"frames 99999999999999999999999\n", "", "line 1: '99999999999999999999999' is not a frame count"},
      {"# x\nsolve 1- 2\n", "", "line 2: '1-' is not a valid floating point value"},
      {"solve -- 1-\n", "", "line 1: '--' is not a valid floating point value"},  // cathode first
      {"solve 1,5 2\n", "", "line 1: '1,5' is not a valid floating point value"},
      {"clear 1\n", "", "line 1: 'clear' takes 0 arguments"},
      // Words are shown on one line, at most 40 characters of them.
      {std::string("solve\0 1 2\n", 11), "", "line 1: unknown command 'solve\\0'"},
      {"state\nsolve\x1b[2J\r\r\n", "count 0\n", "line 2: unknown command 'solve\\x1b[2J\\r'"},
      {"frames " + longWord + "\n", "",
       "line 1: '" + longWord.substr(0, 40) + "\u2026' is not a frame count"},
      {"solve 1 " + longWord + "x\n", "",
       "line 1: '" + longWord.substr(0, 40) + "\u2026' is not a valid floating point value"},
      // A byte order mark or a direction override does not pass for nothing.
      {"\xef\xbb\xbfsolve 1 2\n", "", "line 1: unknown command '\\ufeffsolve'"},
      {"\xe2\x80\xaesolve 1 2\n", "", "line 1: unknown command '\\u202esolve'"},
      // Beyond the 64-bit significand's range, or an exponent with a digit
      // after it reached 500.
      {"solve 1e4933 1\n", "", "line 1: '1e4933' is not a valid floating point value"},
      {"solve -1.2e4932 1\n", "", "line 1: '-1.2e4932' is not a valid floating point value"},
      {"solve 1e99999 1\n", "", "line 1: '1e99999' is not a valid floating point value"},
      {"solve 1 1e-5000\n", "", "line 1: '1e-5000' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    const Result r = RunText(c.script);
    EXPECT_EQ(r.status, 2) << c.script.substr(0, 60);
    EXPECT_EQ(r.out, c.out) << c.script.substr(0, 60);
    EXPECT_EQ(r.err, "quelmar-trace: " + c.err + "\n") << c.script.substr(0, 60);
  }
}

TEST(Trace, VoltagesBeyondDoubleAreInfiniteOrZero) {
  const Result r = RunText("solve 1e400 -1e400\nframes 50\nstate\ngrid\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out)[0].substr(0, 6), "count ");
  // The scale shows the cathode's value: 255 / |cathode| (0 when infinite).
  struct Case {
    std::string cathode, scale;
  };
  for (const Case& c : {Case{"-1.1e4932", "0000000000000000"}, Case{"1e500", "0000000000000000"},
                        Case{"1e-4999", "7ff0000000000000"}}) {
    const Result g = RunText("solve " + c.cathode + " 0\ngrid\n");
    EXPECT_EQ(g.status, 0) << c.cathode << g.err;
    EXPECT_EQ(Lines(g.out)[0], "scale " + c.scale) << c.cathode;
  }
}

TEST(Trace, FrameLimitCapsEachCommand) {
  const Result r = RunText("frames 1000000000\nstate\ntrack 1000000000\nstate\n", FrameCap(5));
  const auto lines = Lines(r.out);
  EXPECT_EQ(lines[0], "count 5");
  EXPECT_EQ(lines[6], "track 5");
  EXPECT_NE(r.out.find("\nframe 10 10\n"), std::string::npos);
  EXPECT_NE(r.out.find("\ncount 10\n"), std::string::npos);
}

namespace {

// Takes text until it has seen `limit` writes, then fails as a full disk.
class FailingSink : public quelmar::trace::Sink {
 public:
  explicit FailingSink(int okWrites) : okWrites_(okWrites) {}
  void Write(std::string_view text) override {
    if (okWrites_-- <= 0) throw IoError{2, "quelmar-trace: cannot write the output: No space left on device"};
    text_.append(text);
  }
  std::string text_;

 private:
  int okWrites_;
};

// Gives the script, then fails as a broken disk would.
class FailingSource : public quelmar::trace::Source {
 public:
  explicit FailingSource(std::string text) : text_(std::move(text)) {}
  std::size_t Read(char* buf, std::size_t n) override {
    if (text_.empty()) throw IoError{2, "quelmar-trace: s.txt: cannot be read: Input/output error"};
    const std::size_t k = text_.copy(buf, n);
    text_.erase(0, k);
    return k;
  }

 private:
  std::string text_;
};

// Asks for a stop once the given number of pieces has arrived.
class StoppingSink : public quelmar::trace::StringSink {
 public:
  explicit StoppingSink(std::atomic<int>& stop, int pieces = 1) : stop_(stop), pieces_(pieces) {}
  void Write(std::string_view text) override {
    StringSink::Write(text);
    if (--pieces_ == 0) stop_.store(15);
  }
  void Flush() override { ++flushes; }
  int flushes = 0;

 private:
  std::atomic<int>& stop_;
  int pieces_;
};

}  // namespace

TEST(Trace, IoFailuresEndTheRunWithOneMessage) {
  {
    FailingSink out(1);
    quelmar::trace::StringSource in("state\nstate\nbogus\n");
    std::ostringstream err;
    EXPECT_EQ(RunScript(in, out, err), 2);
    EXPECT_EQ(out.text_, "count 0\n");
    EXPECT_EQ(err.str(), "quelmar-trace: cannot write the output: No space left on device\n");
  }
  {
    // What came before the failure is printed.
    FailingSource in("state\nframes 1\nstate\n");
    quelmar::trace::StringSink out;
    std::ostringstream err;
    EXPECT_EQ(RunScript(in, out, err), 2);
    EXPECT_EQ(Lines(out.Text()).size(), 1u + 2);
    EXPECT_EQ(err.str(), "quelmar-trace: s.txt: cannot be read: Input/output error\n");
  }
  {
    // A quiet failure (a broken pipe) gives its status and no message.
    struct Quiet : quelmar::trace::Sink {
      void Write(std::string_view) override { throw IoError{141, ""}; }
    } out;
    quelmar::trace::StringSource in("state\n");
    std::ostringstream err;
    EXPECT_EQ(RunScript(in, out, err), 141);
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Trace, AStopEndsTheRunAfterFlushingWhatWasPrinted) {
  std::atomic<int> stop{0};
  StoppingSink out(stop);
  quelmar::trace::StringSource in("solve -1 20\nframes 3\nstate\nframes 5\nstate\n");
  std::ostringstream err;
  EXPECT_EQ(RunScript(in, out, err, StopOn(stop)), 128 + 15);
  EXPECT_EQ(Lines(out.Text()).size(), 4u);
  EXPECT_EQ(Lines(out.Text())[0], "count 3");
  EXPECT_GE(out.flushes, 2);  // before the solve, before the frames, and at the stop
  EXPECT_EQ(err.str(), "");

  // Also inside a track, between two frames: its head is a piece of its
  // own, then each frame.
  std::atomic<int> stop2{0};
  StoppingSink out2(stop2, 2);
  quelmar::trace::StringSource in2("track 1000000\n");
  EXPECT_EQ(RunScript(in2, out2, err, StopOn(stop2)), 128 + 15);
  const auto lines = Lines(out2.Text());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "track 1000000");
  EXPECT_EQ(lines[1], "frame 1 1");
}

TEST(Trace, TrackPrintsItsHeadForAnyCount) {
  EXPECT_EQ(RunText("track 0\n").out, "track 0\n");
  // The largest count, stopped after its head.
  std::atomic<int> stop{0};
  StoppingSink out(stop);
  quelmar::trace::StringSource in("track 18446744073709551615\n");
  std::ostringstream err;
  EXPECT_EQ(RunScript(in, out, err, StopOn(stop)), 128 + 15);
  EXPECT_EQ(out.Text(), "track 18446744073709551615\n");
  Options csv;
  csv.format = quelmar::trace::Format::Csv;
  EXPECT_EQ(RunText("state\ntrack 0\n", csv).out,
            "slot,x,y,z,vx,vy,vz,ax,ay,az\n\nframe,slot,x,y,z,vx,vy,vz\n");
}