// bench/gbench.h — running Google Benchmark programs for their figures.
//
// Each benchmark runs in several repetitions and only the median of each is kept, as
// nanoseconds per iteration under the benchmark's function name, so a program can set its
// figures side by side after the run. With --verbose the library's own table is printed too.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

using Medians = std::map<std::string, double>; // function name -> ns per iteration

class MedianReporter : public benchmark::BenchmarkReporter {
  public:
    explicit MedianReporter(benchmark::BenchmarkReporter *echo) : echo_(echo) {}
    bool ReportContext(const Context &context) override {
        return echo_ == nullptr || echo_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                medians_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e9 /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        if (echo_ != nullptr) {
            echo_->ReportRuns(runs);
        }
    }
    void Finalize() override {
        if (echo_ != nullptr) {
            echo_->Finalize();
        }
    }
    const Medians &medians() const { return medians_; }

  private:
    benchmark::BenchmarkReporter *echo_;
    Medians medians_;
};

// Runs every registered benchmark; argv may hold the library's own flags and --verbose.
inline Medians run_benchmarks(int argc, char **argv) {
    bool verbose = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--verbose") {
            verbose = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter console;
    MedianReporter reporter(verbose ? &console : nullptr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians();
}

} // namespace bench
