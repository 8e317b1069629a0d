/*
 * Runs the registered google-benchmark cases through a console reporter that turns each run ending
 * in an error into a failed measurement, so the status runBenchmarks returns covers such errors as
 * well as count mismatches.
 */
#include "tvbench/Benchmarks.h"

#include <benchmark/benchmark.h>

#include <ostream>

#include <vector>

#include "tvbench/Compare.h"

namespace tvbench {
namespace {

// The console's table; each run that ended with an error is a failed
// measurement.
class CheckedReporter : public benchmark::ConsoleReporter {
 public:
  bool ReportContext(const Context& context) override {
    bool shown = ConsoleReporter::ReportContext(context);
    GetOutputStream() << "Our benchmark code and the libraries it measures are built " << ourBuild()
                      << "; a DEBUG warning above is about libbenchmark itself.\n";
    // The library goes on to the benchmarks only if this is true, so the base class's answer is
    // passed on unchanged.
    return shown;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) measurementFailed(run.benchmark_name(), run.error_message);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

const char* ourBuild() { return TV_BUILD_TYPE ", " TV_BUILD_FLAGS; }

int runBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  CheckedReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return comparisonStatus();
}

}  // namespace tvbench
