/*
 * Runs a script line by line against one simulation and writes the tables its commands ask for.
 * RunScript takes each command line from LineReader, splits it into words and hands them to
 * Runner, whose electron list, drawn points and frame count carry over from one command to the
 * next. Printing commands build their text in a local string and pass it to the sink between
 * BeginTable and EndTable. Script errors and stop requests travel as exceptions to RunScript,
 * which flushes what was already written and turns them into exit statuses.
 */
#include "tools/trace/TraceScript.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Canvas.h"
#include "model/ElectronsListClass.h"
#include "model/FloatText.h"
#include "tools/trace/LineReader.h"
#include "tools/trace/Numbers.h"
#include "tools/trace/VisibleText.h"

namespace quelmar::trace {

namespace {

// Keeps the vertices of the most recent point batch.
class PointsCanvas : public Canvas {
 public:
  void Begin(Batch batch) override {
    if (batch == Batch::Points) points.clear();
  }
  void End() override {}
  void Color(float, float, float) override {}
  void Vertex(float x, float y, float z) override { points.push_back({x, y, z}); }
  void PointSize(float) override {}
  void Lighting(bool) override {}

  struct Point {
    float x, y, z;
  };
  std::vector<Point> points;
};

// The words are views into line and last only as long as its text. Runs of blanks count as one
// separator, so no word is empty.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t p = 0;
  while (true) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p == line.size()) return words;
    const std::size_t start = p;
    while (p < line.size() && line[p] != ' ' && line[p] != '\t') ++p;
    words.push_back(line.substr(start, p - start));
  }
}

// A mistake in the script; RunScript adds the line number and returns 2.
struct ScriptError {
  std::string message;
};

// Thrown by CheckStop to unwind out of any depth of a command; the run then ends with 128 +
// signal, 130 for SIGINT.
struct StopRequest {
  int signal;
};

class Runner {
 public:
  Runner(Sink& out, const Options& options) : out_(out), options_(options) {}

  // Needs at least one word, which LineReader ensures by skipping blank lines. Each command checks
  // its arguments before it changes anything, so a rejected line leaves the simulation as it was.
  void Run(const std::vector<std::string_view>& w) {
    const std::string_view cmd = w[0];
    if (cmd == "solve") {
      Arity(w, 2);
      const double cathode = Voltage(w[1]);
      const double anode = Voltage(w[2]);
      // What was printed goes out before a long computation.
      out_.Flush();
      list_.SolveField(cathode, anode);
    } else if (cmd == "frames") {
      Arity(w, 1);
      const std::uint64_t n = FrameCount(w[1]);
      out_.Flush();
      for (std::uint64_t f = 0; f < n; ++f) Frame();
    } else if (cmd == "track") {
      Arity(w, 1);
      Track(FrameCount(w[1]));
    } else if (cmd == "clear") {
      Arity(w, 0);
      list_.Clear();
    } else if (cmd == "state") {
      Arity(w, 0);
      State();
    } else if (cmd == "grid") {
      Arity(w, 0);
      Grid();
    } else if (cmd == "points") {
      Arity(w, 0);
      Points();
    } else {
      throw ScriptError{"unknown command " + Quoted(cmd)};
    }
  }

  // Called only where unfinished text is still in a local string or none is pending, so the
  // exception drops that text and the sink never holds part of a piece. Without a stop flag in the
  // options it does nothing.
  void CheckStop() const {
    if (!options_.stop) return;
    if (const int signal = options_.stop->load(std::memory_order_relaxed)) throw StopRequest{signal};
  }

 private:
  bool Csv() const { return options_.format == Format::Csv; }

  // n leaves out the command word itself, hence the comparison with n + 1.
  static void Arity(const std::vector<std::string_view>& w, std::size_t n) {
    if (w.size() != n + 1) {
      std::string m = Quoted(w[0]) + " takes ";
      AppendInt(m, static_cast<long long>(n));
      throw ScriptError{m + (n == 1 ? " argument" : " arguments")};
    }
  }

  static double Voltage(std::string_view word) {
    const auto v = ParseFloatText(word, ".");
    if (!v) throw ScriptError{InvalidFloatMessage(VisibleText(word))};
    return *v;
  }

  // Accepts plain digits only, without sign or blanks. A number too large for 64 bits, such as
  // 18446744073709551616, is an error and does not wrap round.
  std::uint64_t FrameCount(std::string_view word) const {
    std::uint64_t n = 0;
    const bool digitsOnly = !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (!digitsOnly || ec != std::errc{} || end != word.data() + word.size())
      throw ScriptError{Quoted(word) + " is not a frame count"};
    // A count above the cap is lowered without an error: with a cap of 100, "track 5000" runs 100
    // frames and its hex head says 100.
    if (options_.maxFramesPerCommand && n > *options_.maxFramesPerCommand) n = *options_.maxFramesPerCommand;
    return n;
  }

  // The stop check comes first, so a frame is run completely or not at all, and frames_ counts
  // completed ones. Drawing into canvas_ is what supplies the points command.
  void Frame() {
    CheckStop();
    list_.Spawn();
    list_.StepAndDraw(canvas_);
    ++frames_;
  }

  // Tables: each printing command writes one, built whole before the sink
  // sees any of it. CSV tables that share a stream are parted by an empty
  // line, which begins the table's text.
  std::string BeginTable(std::string_view command) {
    // The sink is asked before any text is built, because its answer decides the separator: the
    // first table of a shared stream gets none, a second CSV one starts with an empty line.
    const bool ownStream = out_.BeginTable(command);
    std::string s = !ownStream && Csv() && tables_ > 0 ? "\n" : "";
    ++tables_;
    return s;
  }

  void EndTable(const std::string& s) {
    out_.Write(s);
    out_.EndTable();
  }

  // The separator goes before the number, so the row must already hold something, such as its
  // slot.
  void AppendNumber(std::string& s, double v) const {
    s += Csv() ? ',' : ' ';
    Csv() ? AppendShortest(s, v) : AppendHex(s, v);
  }

  void State() {
    std::string s = BeginTable("state");
    if (Csv()) {
      s += "slot,x,y,z,vx,vy,vz,ax,ay,az\n";
    } else {
      s += "count ";
      AppendInt(s, list_.Count);
      s += '\n';
    }
    for (std::int32_t k = 0; k < list_.Count; ++k) {
      AppendInt(s, k);
      const TElectron* e = list_.Items[k].get();
      if (!e) {
        // An empty slot keeps its row, with nine empty fields after the slot in CSV; track leaves
        // such slots out.
        s += Csv() ? ",,,,,,,,,\n" : " -\n";
        continue;
      }
      for (double v : {e->X, e->Y, e->Z, e->VX, e->VY, e->VZ, e->AX, e->AY, e->AZ}) AppendNumber(s, v);
      s += '\n';
    }
    EndTable(s);
  }

  void Grid() {
    // The largest table: a stop is looked for on every row, so that it does
    // not wait for the rest.
    std::string s = BeginTable("grid");
    // Room for the whole table at once (untouched room costs no memory).
    constexpr std::size_t points = std::size_t{PotentialGrid::IMax - PotentialGrid::IMin + 1} *
                                   (PotentialGrid::JMax - PotentialGrid::JMin + 1);
    // In hex each value takes 17 bytes, a space and 16 digits; the 8192 are for the scale line,
    // row numbers and line ends. A longer table would only make the string grow.
    s.reserve(Csv() ? points * 80 : points * 17 + 8192);
    if (Csv()) {
      s += "i,j,x,y,potential,scale\n";
      // The scale is the same on every row, so it is formatted once, together with its leading
      // comma.
      std::string scale;
      AppendNumber(scale, list_.Scale);
      for (int i = PotentialGrid::IMin; i <= PotentialGrid::IMax; ++i) {
        for (int j = PotentialGrid::JMin; j <= PotentialGrid::JMax; ++j) {
          AppendInt(s, i);
          s += ',';
          AppendInt(s, j);
          // Dividing by 10 gives the double nearest to the decimal, so index 3 prints as 0.3,
          // whereas 3 * 0.1 would print as 0.30000000000000004.
          AppendNumber(s, static_cast<double>(i) / 10);
          AppendNumber(s, static_cast<double>(j) / 10);
          AppendNumber(s, list_.Potential(i, j));
          s += scale;
          s += '\n';
        }
        CheckStop();
      }
    } else {
      s += "scale ";
      AppendHex(s, list_.Scale);
      s += '\n';
      for (int i = PotentialGrid::IMin; i <= PotentialGrid::IMax; ++i) {
        AppendInt(s, i);
        for (int j = PotentialGrid::JMin; j <= PotentialGrid::JMax; ++j) {
          s += ' ';
          AppendHex(s, list_.Potential(i, j));
        }
        s += '\n';
        CheckStop();
      }
    }
    EndTable(s);
  }

  void Points() {
    std::string s = BeginTable("points");
    if (Csv()) {
      s += "x,y,z\n";
    } else {
      s += "points ";
      AppendInt(s, static_cast<long long>(canvas_.points.size()));
      s += '\n';
    }
    const char separator = Csv() ? ',' : ' ';
    for (const auto& p : canvas_.points) {
      bool first = true;
      // The loop variable is a float to pick the float overloads: 8 hex digits, not 16, and 0.1f
      // as 0.1 instead of 0.10000000149011612. AppendNumber would widen it to double.
      for (float v : {p.x, p.y, p.z}) {
        if (!first) s += separator;
        first = false;
        Csv() ? AppendShortest(s, v) : AppendHex(s, v);
      }
      s += '\n';
    }
    EndTable(s);
  }

  // After each of n frames, every electron: its slot, place and velocity.
  // The head goes out first, a table of its own even with no frame.
  void Track(std::uint64_t n) {
    out_.Flush();
    std::string s = BeginTable("track");
    if (Csv()) {
      s += "frame,slot,x,y,z,vx,vy,vz\n";
    } else {
      s += "track ";
      AppendUnsigned(s, n);
      s += '\n';
    }
    out_.Write(s);
    s.clear();
    for (std::uint64_t f = 0; f < n; ++f) {
      Frame();
      std::string frame;
      // The number runs on through the whole script: after "frames 10", "track 2" prints frames 11
      // and 12.
      AppendUnsigned(frame, frames_);
      if (!Csv()) {
        std::int32_t electrons = 0;
        // Adds 1 for each filled slot, as empty ones print no row.
        for (const auto& e : list_.Items) electrons += e != nullptr;
        s += "frame " + frame + ' ';
        AppendInt(s, electrons);
        s += '\n';
      }
      for (std::int32_t k = 0; k < list_.Count; ++k) {
        const TElectron* e = list_.Items[k].get();
        if (!e) continue;
        if (Csv()) s += frame + ',';
        AppendInt(s, k);
        for (double v : {e->X, e->Y, e->Z, e->VX, e->VY, e->VZ}) AppendNumber(s, v);
        s += '\n';
      }
      // Each frame is handed on whole, so a stop before the next loses none.
      out_.Write(s);
      s.clear();
    }
    out_.EndTable();
  }

  // The sink and the options are only referred to, so both must outlive the runner.
  Sink& out_;
  const Options& options_;
  ElectronsList list_;
  PointsCanvas canvas_;
  std::uint64_t frames_ = 0;  // run so far, by frames and track
  long long tables_ = 0;
};

}  // namespace

int RunScript(Source& in, Sink& out, std::ostream& err, const Options& options) {
  // The container is large (the grid lives inside it), so it lives on the heap.
  auto runner = std::make_unique<Runner>(out, options);
  LineReader reader(in, options.maxLineBytes);
  try {
    // The handlers of this inner try flush, which can itself throw IoError; the outer try catches
    // that too. The output failure then decides the status, and the script error is not printed.
    try {
      std::string_view line;
      while (true) {
        runner->CheckStop();
        const LineReader::Result result = reader.Next(line);
        if (result == LineReader::Result::End) break;
        if (result == LineReader::Result::TooLong) {
          std::string m = "the line is longer than ";
          AppendInt(m, static_cast<long long>(options.maxLineBytes));
          throw ScriptError{m + " bytes"};
        }
        // The words point into the reader's line buffer, so they must be used up before the next
        // call of Next.
        const auto words = SplitWords(line);
        runner->Run(words);
      }
      out.Flush();
      return 0;
    } catch (const ScriptError& e) {
      // Tables printed before the faulty line go out ahead of its message.
      out.Flush();
      std::string m = "quelmar-trace: line ";
      AppendInt(m, reader.Number());
      err << m << ": " << e.message << '\n';
      return 2;
    } catch (const StopRequest& stop) {
      out.Flush();
      return 128 + stop.signal;
    }
  } catch (const IoError& e) {
    if (e.message.empty()) return e.status;
    err << e.message << '\n';
    return e.status;
  }
}

}  // namespace quelmar::trace
