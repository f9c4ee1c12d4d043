// Fuzzes the trace tool's script runner with any script. Every script must
// either run to its end (status 0, nothing on the error stream) or stop with
// status 2 and exactly one "quelmar-trace: line L: ..." line, L naming a line
// of the script that holds a command.
//
// Each script runs twice from the same random state: with the tool's line
// limit and with a tiny one, so that the long-line path is taken often. If
// no command line is longer than the tiny limit, or the first run stopped
// before the first such line, both runs must print the same; otherwise the
// second must stop at that line, naming it. A script without a solve also
// runs in CSV, which must end as the hex run did (the same status and
// error line), and, if it has a long line, once more as the first run.
//
// To keep one run short, frames are capped per command, and scripts with more
// than one solve (about 0.2 s each, more under the sanitizers), many frame
// commands or many printing commands are left out of the corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Random.h"
#include "tools/trace/TraceScript.h"

namespace {

constexpr std::uint64_t MaxFrames = 50;
constexpr int MaxSolves = 1, MaxFrameCommands = 20, MaxPrints = 8;
constexpr std::size_t TinyLineLimit = 24;

[[noreturn]] void Fail(const char* what, std::string_view script, std::string_view err) {
  std::fprintf(stderr, "trace_script: %s\nerror stream: '%.*s'\nscript of %zu bytes\n", what,
               static_cast<int>(err.size()), err.data(), script.size());
  std::abort();
}

// Takes the printed text without keeping it: its length and FNV-1a hash.
class HashSink : public quelmar::trace::Sink {
 public:
  std::uint64_t hash = 1469598103934665603u, size = 0;
  void Write(std::string_view text) override {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    size += text.size();
  }
};

// The script's lines as the runner splits them: at '\n', one trailing '\r'
// dropped, words separated by blanks and tabs.
std::vector<std::string_view> Lines(std::string_view script) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view FirstWord(std::string_view line) {
  const std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const std::size_t e = line.find_first_of(" \t", b);
  return line.substr(b, e == std::string_view::npos ? e : e - b);
}

bool HoldsCommand(std::string_view line) {
  const std::string_view word = FirstWord(line);
  return !word.empty() && word[0] != '#';
}

struct Outcome {
  int status;
  std::string err;
  std::uint64_t hash, size;

  bool operator==(const Outcome&) const = default;
};

Outcome Run(const std::string& script, std::size_t lineLimit,
            quelmar::trace::Format format = quelmar::trace::Format::Hex) {
  quelmar::RandSeed = 0;
  quelmar::trace::StringSource in(script);
  HashSink out;
  std::ostringstream err;
  quelmar::trace::Options options;
  options.maxFramesPerCommand = MaxFrames;
  options.maxLineBytes = lineLimit;
  options.format = format;
  const int status = quelmar::trace::RunScript(in, out, err, options);
  return {status, err.str(), out.hash, out.size};
}

// The number of the line the error names, 0 if it names none.
std::size_t ErrorLine(const Outcome& o, const std::vector<std::string_view>& lines, std::string_view script) {
  const std::string_view err = o.err;
  constexpr std::string_view prefix = "quelmar-trace: line ";
  if (err.substr(0, prefix.size()) != prefix) Fail("the error line lacks its prefix", script, err);
  if (err.find('\n') != err.size() - 1) Fail("not exactly one error line", script, err);
  std::size_t p = prefix.size(), number = 0;
  while (p < err.size() && err[p] >= '0' && err[p] <= '9' && number <= lines.size())
    number = number * 10 + static_cast<std::size_t>(err[p++] - '0');
  if (err.compare(p, 2, ": ") != 0 || number < 1 || number > lines.size())
    Fail("the error line does not name a line of the script", script, err);
  if (!HoldsCommand(lines[number - 1])) Fail("the error names a blank or comment line", script, err);
  return number;
}

void CheckOutcome(const Outcome& o, const std::vector<std::string_view>& lines, std::string_view script) {
  if (o.status == 0) {
    if (!o.err.empty()) Fail("status 0 with text on the error stream", script, o.err);
  } else if (o.status == 2) {
    ErrorLine(o, lines, script);
  } else {
    Fail("an exit status other than 0 and 2", script, o.err);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = Lines(script);
  int solves = 0, frameCommands = 0, prints = 0;
  std::size_t firstLong = 0;  // the first command line over the tiny limit
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view word = FirstWord(lines[k]);
    solves += word == "solve";
    frameCommands += word == "frames" || word == "track";
    prints += word == "state" || word == "grid" || word == "points" || word == "track";
    if (!firstLong && HoldsCommand(lines[k]) && lines[k].size() > TinyLineLimit) firstLong = k + 1;
  }
  if (solves > MaxSolves || frameCommands > MaxFrameCommands || prints > MaxPrints) return -1;

  const Outcome first = Run(script, quelmar::trace::DefaultMaxLineBytes);
  CheckOutcome(first, lines, script);
  const Outcome tiny = Run(script, TinyLineLimit);
  CheckOutcome(tiny, lines, script);

  const bool stoppedBefore = first.status == 2 && ErrorLine(first, lines, script) < firstLong;
  if (!firstLong || stoppedBefore) {
    if (!(tiny == first))
      Fail("the same script printed differently with the tiny line limit", script, tiny.err);
  } else {
    const std::string expected = "quelmar-trace: line " + std::to_string(firstLong) +
                                 ": the line is longer than " + std::to_string(TinyLineLimit) + " bytes\n";
    if (tiny.status != 2 || tiny.err != expected) Fail("the long line was not refused", script, tiny.err);
    if (solves == 0 && !(Run(script, quelmar::trace::DefaultMaxLineBytes) == first))
      Fail("the same script printed differently twice", script, first.err);
  }
  if (solves == 0) {
    const Outcome csv = Run(script, quelmar::trace::DefaultMaxLineBytes, quelmar::trace::Format::Csv);
    if (csv.status != first.status || csv.err != first.err)
      Fail("the CSV run ended differently from the hex run", script, csv.err);
  }
  return 0;
}
