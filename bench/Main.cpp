// Runs the benchmarks, then prints each one's median time against its
// baseline, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Ratios.h"

namespace quelmar::bench {
namespace {

struct Baseline {
  std::string against;  // a benchmark, or a budget's description
  double budget = 0;    // seconds; 0 when against names a benchmark
};

// A list and not a map, since one name may have several baselines: the solver's runs are compared
// with the reference and with one thread. The summary follows the order of registration.
std::vector<std::pair<std::string, Baseline>>& Baselines() {
  static std::vector<std::pair<std::string, Baseline>> list;
  return list;
}

// Numbers go through to_chars, never through the locale.
std::string Fixed(double v, int digits) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, digits).ptr;
  return std::string(text, end);
}

// 0.0025 s prints as 2.50 ms and 0.0004 s as 400.0 us.
std::string Time(double seconds) {
  if (seconds >= 1e-3) return Fixed(seconds * 1e3, 2) + " ms";
  return Fixed(seconds * 1e6, 1) + " us";
}

// Passes the runs on to the console as they arrive and keeps their times by name. The ratios wait
// for Finalize, because a baseline may run after the benchmark compared with it.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Repetitions arrive one by one, or only as their aggregates when just
    // those are shown; either way each gives its median.
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations <= 0) continue;
      // The library reports time summed over the iterations: 0.5 s for 200 of them is 2.5 ms each.
      const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Iteration)
        seconds_[run.run_name.function_name].push_back(perIteration);
      else if (run.aggregate_name == "median")
        medians_[run.run_name.function_name] = perIteration;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nRatios (median real time of each benchmark in this run):\n";
    for (const auto& [name, base] : Baselines()) {
      const double mine = Median(name);
      // A benchmark that was filtered out or failed has a median of 0 and gets no line.
      if (mine <= 0) continue;
      if (base.budget > 0) {
        out << "  " << name << ": " << Time(mine) << " = " << Fixed(100 * mine / base.budget, 3) << "% of "
            << base.against << "\n";
      } else if (const double theirs = Median(base.against); theirs > 0) {
        // The larger time is divided by the smaller, so the ratio is never below 1: 2 ms against a
        // baseline of 10 ms reads 5.00x faster.
        const bool faster = mine <= theirs;
        const double ratio = faster ? theirs / mine : mine / theirs;
        out << "  " << name << ": " << Time(mine) << ", " << Fixed(ratio, ratio < 10 ? 2 : 1)
            << (faster ? "x faster than " : "x slower than ") << base.against << " (" << Time(theirs)
            << ")\n";
      }
    }
  }

 private:
  double Median(const std::string& name) {
    // The library's own median comes first; the single repetitions serve when it was not reported.
    if (auto aggregate = medians_.find(name); aggregate != medians_.end()) return aggregate->second;
    auto found = seconds_.find(name);
    if (found == seconds_.end() || found->second.empty()) return 0;
    std::vector<double> v = found->second;
    std::sort(v.begin(), v.end());
    // An even count averages the middle two: 1, 2, 4 and 8 give 3.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

}  // namespace

// The name must be the one registered, without suffixes such as /real_time that the library adds
// when printing, or the summary finds no times for it.
void CompareWith(const std::string& name, const std::string& baseline) {
  Baselines().push_back({name, {baseline, 0}});
}

// The budget must be above 0, since 0 marks a baseline that is itself a benchmark.
void CompareWithBudget(const std::string& name, double seconds, const std::string& budget) {
  Baselines().push_back({name, {budget, seconds}});
}

}  // namespace quelmar::bench

int main(int argc, char** argv) {
  // --contention_processors=N is ours; the rest go to the benchmark library.
  const std::string_view ours = "--contention_processors=";
  // Arguments that are kept move down over those taken out. kept never passes k, so none is
  // overwritten before it is read.
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    int count = 0;
    // An option without a positive number stays in argv, where the check for unrecognized
    // arguments ends the program.
    if (arg.substr(0, ours.size()) == ours &&
        std::from_chars(arg.data() + ours.size(), arg.data() + arg.size(), count).ec == std::errc() &&
        count > 0)
      quelmar::bench::SetContentionProcessors(count);
    else
      argv[kept++] = argv[k];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  quelmar::bench::RegisterSolverBenchmarks();
  quelmar::bench::RegisterSoftSolveBenchmarks();
  quelmar::bench::RegisterSimulationBenchmarks();
  // Must follow the parsing above, as the processor count decides which contention runs are
  // registered and under what names.
  quelmar::bench::RegisterContentionBenchmarks();
  quelmar::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
