// Fuzzes the trace tool's script runner with any script. Every script must
// either run to its end (status 0, nothing on the error stream) or stop with
// status 2 and exactly one "quelmar-trace: line L: ..." line, L naming a line
// of the script that holds a command. A script without a solve runs twice
// from the same random state and must print the same both times.
//
// To keep one run short, frames are capped per command, and scripts with more
// than one solve (about 0.2 s each, more under the sanitizers), many frame
// commands or many printing commands are left out of the corpus.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "Random.h"
#include "TraceScript.h"

namespace {

constexpr std::uint64_t MaxFrames = 50;
constexpr int MaxSolves = 1, MaxFrameCommands = 20, MaxPrints = 8;

[[noreturn]] void Fail(const char* what, std::string_view script, std::string_view err) {
  std::fprintf(stderr, "trace_script: %s\nerror stream: '%.*s'\nscript of %zu bytes\n", what,
               static_cast<int>(err.size()), err.data(), script.size());
  std::abort();
}

// Takes the printed text without keeping it: its length and FNV-1a hash.
class HashBuf : public std::streambuf {
 public:
  std::uint64_t hash = 1469598103934665603u, size = 0;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) Add(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize k = 0; k < n; ++k) Add(s[k]);
    return n;
  }

 private:
  void Add(char c) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    ++size;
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

struct Outcome {
  int status;
  std::string err;
  std::uint64_t hash, size;
};

Outcome Run(const std::string& script) {
  quelmar::RandSeed = 0;
  std::istringstream in(script);
  HashBuf buf;
  std::ostream out(&buf);
  std::ostringstream err;
  const int status =
      quelmar::trace::RunScript(in, out, err, quelmar::trace::Limits{.maxFramesPerCommand = MaxFrames});
  return {status, err.str(), buf.hash, buf.size};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = Lines(script);
  int solves = 0, frameCommands = 0, prints = 0;
  for (std::string_view line : lines) {
    const std::string_view word = FirstWord(line);
    solves += word == "solve";
    frameCommands += word == "frames";
    prints += word == "state" || word == "grid" || word == "points";
  }
  if (solves > MaxSolves || frameCommands > MaxFrameCommands || prints > MaxPrints) return -1;

  const Outcome first = Run(script);
  const std::string_view err = first.err;
  if (first.status == 0) {
    if (!err.empty()) Fail("status 0 with text on the error stream", script, err);
  } else if (first.status == 2) {
    constexpr std::string_view prefix = "quelmar-trace: line ";
    if (err.substr(0, prefix.size()) != prefix) Fail("the error line lacks its prefix", script, err);
    if (err.find('\n') != err.size() - 1) Fail("not exactly one error line", script, err);
    std::size_t p = prefix.size(), number = 0;
    while (p < err.size() && err[p] >= '0' && err[p] <= '9' && number <= lines.size())
      number = number * 10 + static_cast<std::size_t>(err[p++] - '0');
    if (err.compare(p, 2, ": ") != 0 || number < 1 || number > lines.size())
      Fail("the error line does not name a line of the script", script, err);
    const std::string_view word = FirstWord(lines[number - 1]);
    if (word.empty() || word[0] == '#') Fail("the error names a blank or comment line", script, err);
  } else {
    Fail("an exit status other than 0 and 2", script, err);
  }

  if (solves == 0) {
    const Outcome again = Run(script);
    if (again.status != first.status || again.err != first.err || again.hash != first.hash ||
        again.size != first.size)
      Fail("the same script printed differently twice", script, err);
  }
  return 0;
}
