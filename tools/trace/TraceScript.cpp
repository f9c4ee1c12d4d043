#include "TraceScript.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "ElectronsListClass.h"
#include "FloatText.h"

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

template <typename Bits>
void AppendHex(std::string& s, Bits bits) {
  char buf[2 * sizeof(Bits)];
  char digits[2 * sizeof(Bits)];
  const auto end = std::to_chars(digits, digits + sizeof digits, bits, 16).ptr;
  const std::size_t len = static_cast<std::size_t>(end - digits);
  std::memset(buf, '0', sizeof buf);
  std::memcpy(buf + sizeof buf - len, digits, len);
  s.append(buf, sizeof buf);
}

void AppendHex(std::string& s, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  AppendHex<std::uint64_t>(s, bits);
}

void AppendHex(std::string& s, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  AppendHex<std::uint32_t>(s, bits);
}

void AppendInt(std::string& s, long long v) {
  char buf[24];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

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

struct ScriptError {
  std::string message;
};

class Runner {
 public:
  Runner(std::ostream& out, const Limits& limits) : out_(out), limits_(limits) {}

  void Run(const std::vector<std::string_view>& w) {
    const std::string_view cmd = w[0];
    if (cmd == "solve") {
      Arity(w, 2);
      const double cathode = Voltage(w[1]);
      const double anode = Voltage(w[2]);
      list_.SolveField(cathode, anode);
    } else if (cmd == "frames") {
      Arity(w, 1);
      std::uint64_t n = FrameCount(w[1]);
      if (limits_.maxFramesPerCommand && n > *limits_.maxFramesPerCommand) n = *limits_.maxFramesPerCommand;
      for (std::uint64_t f = 0; f < n; ++f) {
        list_.Spawn();
        list_.StepAndDraw(canvas_);
      }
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
      throw ScriptError{"unknown command '" + std::string(cmd) + "'"};
    }
  }

 private:
  static void Arity(const std::vector<std::string_view>& w, std::size_t n) {
    if (w.size() != n + 1) {
      std::string m = "'" + std::string(w[0]) + "' takes ";
      AppendInt(m, static_cast<long long>(n));
      throw ScriptError{m + (n == 1 ? " argument" : " arguments")};
    }
  }

  static double Voltage(std::string_view word) {
    const auto v = ParseFloatText(word, ".");
    if (!v) throw ScriptError{InvalidFloatMessage(word)};
    return *v;
  }

  static std::uint64_t FrameCount(std::string_view word) {
    std::uint64_t n = 0;
    const bool digitsOnly = !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (!digitsOnly || ec != std::errc{} || end != word.data() + word.size())
      throw ScriptError{"'" + std::string(word) + "' is not a frame count"};
    return n;
  }

  void State() {
    std::string s = "count ";
    AppendInt(s, list_.Count);
    s += '\n';
    for (std::int32_t k = 0; k < list_.Count; ++k) {
      AppendInt(s, k);
      const TElectron* e = list_.Items[k].get();
      if (!e) {
        s += " -\n";
        continue;
      }
      for (double v : {e->X, e->Y, e->Z, e->VX, e->VY, e->VZ, e->AX, e->AY, e->AZ}) {
        s += ' ';
        AppendHex(s, v);
      }
      s += '\n';
    }
    out_ << s;
  }

  void Grid() {
    std::string s = "scale ";
    AppendHex(s, list_.Scale);
    s += '\n';
    for (int i = PotentialGrid::IMin; i <= PotentialGrid::IMax; ++i) {
      AppendInt(s, i);
      for (int j = PotentialGrid::JMin; j <= PotentialGrid::JMax; ++j) {
        s += ' ';
        AppendHex(s, list_.Potential(i, j));
      }
      s += '\n';
    }
    out_ << s;
  }

  void Points() {
    std::string s = "points ";
    AppendInt(s, static_cast<long long>(canvas_.points.size()));
    s += '\n';
    for (const auto& p : canvas_.points) {
      AppendHex(s, p.x);
      s += ' ';
      AppendHex(s, p.y);
      s += ' ';
      AppendHex(s, p.z);
      s += '\n';
    }
    out_ << s;
  }

  std::ostream& out_;
  const Limits& limits_;
  ElectronsList list_;
  PointsCanvas canvas_;
};

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const Limits& limits) {
  // The container is large (the grid lives inside it), so it lives on the heap.
  auto runner = std::make_unique<Runner>(out, limits);
  std::string line;
  long long number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = SplitWords(line);
    if (words.empty() || words[0].front() == '#') continue;
    try {
      runner->Run(words);
    } catch (const ScriptError& e) {
      out.flush();
      std::string m = "quelmar-trace: line ";
      AppendInt(m, number);
      err << m << ": " << e.message << '\n';
      return 2;
    }
  }
  return 0;
}

}  // namespace quelmar::trace
