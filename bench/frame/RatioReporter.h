#pragma once
// The console report, then a summary: each measured figure beside its
// baseline from the same run, their ratio, and the target. With repetitions
// each figure is the median of its repetitions.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quelmar::bench {

struct Comparison {
  std::string label;     // what the line is about
  std::string measured;  // benchmark names
  std::string baseline;
  double target = 0;  // seconds per iteration
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Comparison> comparisons);
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // Whether any benchmark reported an error.
  bool AnyFailed() const { return failed_; }

 private:
  double Median(const std::string& name) const;

  std::vector<Comparison> comparisons_;
  std::map<std::string, std::vector<double>> seconds_;  // per iteration, one per repetition
  std::map<std::string, double> medians_;               // when only aggregates are shown
  bool failed_ = false;
};

}  // namespace quelmar::bench
