/*
 * Passes each batch of runs on to the console reporter and keeps the seconds per iteration under
 * the benchmark's function name, then prints the comparisons once everything has run. A comparison
 * finds its figures by exact name. A missed target changes only the printed text; it takes an
 * error in a run to set the failure flag.
 */
#include "RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <utility>

#include "Text.h"

namespace quelmar::bench {
namespace {

std::string Milliseconds(double seconds) { return Fixed(seconds * 1e3, 2) + " ms"; }

}  // namespace

RatioReporter::RatioReporter(std::vector<Comparison> comparisons)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      comparisons_(std::move(comparisons)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    failed_ = failed_ || run.error_occurred;
    if (run.error_occurred || run.iterations <= 0) continue;
    // With manual time the accumulated real time is the sum of what each
    // iteration reported.
    const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
    if (run.run_type == Run::RT_Iteration)
      seconds_[run.run_name.function_name].push_back(perIteration);
    else if (run.aggregate_name == "median")
      medians_[run.run_name.function_name] = perIteration;
  }
}

// A median reported by the library wins; otherwise it is worked out from a sorted copy of the
// stored repetitions. 0 means there is no figure.
double RatioReporter::Median(const std::string& name) const {
  if (const auto aggregate = medians_.find(name); aggregate != medians_.end()) return aggregate->second;
  const auto found = seconds_.find(name);
  if (found == seconds_.end() || found->second.empty()) return 0;
  std::vector<double> v = found->second;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // An even count averages the middle two: 1, 2, 4, 9 gives 3.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::ostream& out = GetOutputStream();
  out << "\nAgainst the baselines of this run (medians of the repetitions):\n";
  for (const Comparison& c : comparisons_) {
    const double mine = Median(c.measured), theirs = Median(c.baseline);
    // Leaves out a comparison with a side that did not run or failed, which also keeps the ratios
    // below from dividing by zero.
    if (mine <= 0 || theirs <= 0) continue;
    out << "  " << c.label << ": " << Milliseconds(mine) << ", baseline " << Milliseconds(theirs) << ": "
        << Fixed(mine / theirs, 2) << " of the baseline (" << Fixed(theirs / mine, 1) << "x); target at most "
        << Milliseconds(c.target) << ": " << (mine <= c.target ? "met" : "MISSED") << "\n";
  }
}

}  // namespace quelmar::bench
