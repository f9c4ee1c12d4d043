// The tables in CSV and the track command: same content as the hex tables,
// decimal numbers that read back exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "model/Random.h"
#include "tools/trace/TraceScript.h"

using quelmar::trace::Format;
using quelmar::trace::RunScript;

namespace {

// Runs a script that must end with status 0 and returns what it printed. When a sink is passed,
// the output goes there instead and the returned string stays empty. Because the seed is reset
// here, two calls with the same script in different formats describe the same run and can be
// compared row by row.
std::string Trace(const std::string& script, Format format, quelmar::trace::Sink* sink = nullptr) {
  quelmar::RandSeed = 0;  // each run as from a fresh start of the tool
  quelmar::trace::StringSource in(script);
  quelmar::trace::StringSink out;
  std::ostringstream err;
  quelmar::trace::Options options;
  options.format = format;
  EXPECT_EQ(RunScript(in, sink ? *sink : out, err, options), 0) << err.str();
  return out.Text();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// Keeps empty fields, which the checks on empty slots rely on: "3,,," gives "3" and three empty
// strings, and an empty line gives one empty field.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    // On the last field end is npos, so the length is far too large and substr cuts it at the end
    // of the line.
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// Compares as bits, so that 0 and -0 differ, and requires the number to fill the whole field.
std::uint64_t DecimalBits(const std::string& text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc{} && end == text.data() + text.size()) << text;
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Unlike DecimalBits this reports nothing: text that is not hex gives 0.
std::uint64_t HexBits(const std::string& text) {
  std::uint64_t bits = 0;
  std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  return bits;
}

}  // namespace

TEST(TraceCsv, StateHasTheHexValuesAndEmptySlotsAsEmptyFields) {
  const std::string script = "solve -1 20\nframes 400\nstate\n";
  const auto hex = Lines(Trace(script, Format::Hex));
  const auto csv = Lines(Trace(script, Format::Csv));
  // The CSV header takes the place of the "count N" line, so row r is the same slot in both.
  ASSERT_EQ(csv.size(), hex.size());
  EXPECT_EQ(csv[0], "slot,x,y,z,vx,vy,vz,ax,ay,az");
  int empty = 0;
  for (std::size_t r = 1; r < hex.size(); ++r) {
    const auto h = Split(hex[r], ' ');
    const auto c = Split(csv[r], ',');
    ASSERT_EQ(c.size(), 10u) << csv[r];
    EXPECT_EQ(c[0], h[0]);
    // An empty slot's hex row has no values after the dash, so it must be left before h[k] is
    // read.
    if (h[1] == "-") {
      ++empty;
      EXPECT_EQ(csv[r], h[0] + ",,,,,,,,,");
      continue;
    }
    for (int k = 1; k < 10; ++k) EXPECT_EQ(DecimalBits(c[k]), HexBits(h[k])) << csv[r];
  }
  // Without an empty slot in the run, the branch above would pass untested.
  EXPECT_GT(empty, 0);
}

TEST(TraceCsv, GridRowsCarryTheirPlaceAndTheScale) {
  const auto csv = Lines(Trace("solve -1 20\ngrid\n", Format::Csv));
  // One header, then a line per grid point: 201 values of i by 101 of j.
  ASSERT_EQ(csv.size(), 1 + 201 * 101u);
  EXPECT_EQ(csv[0], "i,j,x,y,potential,scale");
  EXPECT_EQ(csv[1], "-100,0,-10,0,0,12.75");
  EXPECT_EQ(csv[2], "-100,1,-10,0.1,0,12.75");
  // Row 70, column 1 is on the anode (402aaaaaaaaaaaaa in hex).
  EXPECT_EQ(csv[1 + 170 * 101 + 1], "70,1,7,0.1,13.333333333333332,12.75");
  EXPECT_EQ(csv.back().substr(0, 8), "100,100,");
}

TEST(TraceCsv, PointsAreFloatsInTheirShortestForm) {
  const auto hex = Lines(Trace("solve -1 20\nframes 3\npoints\n", Format::Hex));
  const auto csv = Lines(Trace("solve -1 20\nframes 3\npoints\n", Format::Csv));
  ASSERT_EQ(csv.size(), 4u);
  EXPECT_EQ(csv[0], "x,y,z");
  for (std::size_t r = 1; r < csv.size(); ++r) {
    const auto h = Split(hex[r], ' ');
    const auto c = Split(csv[r], ',');
    for (int k = 0; k < 3; ++k) {
      float v = 0;
      std::from_chars(c[k].data(), c[k].data() + c[k].size(), v);
      std::uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      EXPECT_EQ(bits, HexBits(h[k])) << csv[r];
      // Equal bits alone would also accept a float printed as a double: 0.1f would read
      // 0.10000000149011612, 19 characters against the 16 allowed here.
      EXPECT_LE(c[k].size(), 1 + 9 + 1 + 5u) << "not the short form of a float: " << c[k];
    }
  }
}

TEST(TraceCsv, TablesInOneStreamArePartedByAnEmptyLine) {
  // With no electrons and no frames each table is just its header, so the separators stand out.
  const std::string out = Trace("state\npoints\nstate\n", Format::Csv);
  EXPECT_EQ(out, "slot,x,y,z,vx,vy,vz,ax,ay,az\n\nx,y,z\n\nslot,x,y,z,vx,vy,vz,ax,ay,az\n");

  // A sink with a file per table gets no separator.
  struct Files : quelmar::trace::StringSink {
    // Returning true tells the runner that this table has a place of its own. The text still
    // gathers in one string, where a separator would show as an empty line.
    bool BeginTable(std::string_view command) override {
      names += std::string(command) + ";";
      return true;
    }
    std::string names;
  } files;
  Trace("state\npoints\ngrid\ntrack 0\n", Format::Csv, &files);
  EXPECT_EQ(files.names, "state;points;grid;track;");
  EXPECT_EQ(files.Text().find("\n\n"), std::string::npos);
}

TEST(TraceTrack, EachFrameListsEveryElectronLikeState) {
  // track N is frames N with each frame's electrons printed: the last frame's
  // rows are state's without the accelerations, and the frame numbers go on
  // from the frames before.
  const std::string start = "solve -1 20\nframes 397\n";
  const auto hex = Lines(Trace(start + "track 3\nstate\n", Format::Hex));
  const auto state = Lines(Trace(start + "frames 3\nstate\n", Format::Hex));
  ASSERT_EQ(hex[0], "track 3");
  ASSERT_EQ(hex[1].substr(0, 10), "frame 398 ");
  std::vector<std::string> lastFrame;
  // p stands on a frame's head line and moves past its rows, so after three frames it is on the
  // state's "count" line.
  std::size_t p = 1;
  for (int f = 0; f < 3; ++f) {
    const auto head = Split(hex[p], ' ');
    ASSERT_EQ(head[0], "frame");
    EXPECT_EQ(head[1], std::to_string(398 + f));
    const std::size_t electrons = std::stoul(head[2]);
    lastFrame.assign(hex.begin() + p + 1, hex.begin() + p + 1 + electrons);
    p += 1 + electrons;
  }
  ASSERT_EQ(hex[p], state[0]);  // the state after the track: the same run
  // Track leaves out empty slots, whose rows end in a dash. Each acceleration is a blank and 16
  // hex digits, so cutting 3 * 17 = 51 characters leaves slot, position and velocity.
  std::vector<std::string> expected;
  for (std::size_t r = 1; r < state.size(); ++r)
    if (state[r].back() != '-') expected.push_back(state[r].substr(0, state[r].size() - 3 * 17));
  EXPECT_EQ(lastFrame, expected);
  EXPECT_LT(expected.size(), std::stoul(state[0].substr(6)));  // some slots were empty

  const auto csv = Lines(Trace(start + "track 3\n", Format::Csv));
  EXPECT_EQ(csv[0], "frame,slot,x,y,z,vx,vy,vz");
  // p counts the track line, three frame lines and the rows; the CSV has one header and the rows,
  // three fewer.
  ASSERT_EQ(csv.size(), p - 3);  // the header and the rows, without the frame lines
  const auto last = Split(csv.back(), ',');
  const auto lastHex = Split(lastFrame.back(), ' ');
  EXPECT_EQ(last[0], "400");
  EXPECT_EQ(last[1], lastHex[0]);
  // The CSV row has the frame number in front, which shifts its columns by one.
  for (int k = 1; k < 7; ++k) EXPECT_EQ(DecimalBits(last[k + 1]), HexBits(lastHex[k]));
}
