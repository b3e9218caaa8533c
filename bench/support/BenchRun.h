// Running the registered benchmarks so that a failed check fails the program: every benchmark that
// ended with an error (SkipWithError: a result that differs from its reference's, a file that did not
// open) is counted, and the run ends with status 1 when there was one, after every benchmark ran.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

// Reports through the reporter the command line asks for (--benchmark_format=console|json|csv, with
// --benchmark_color, as the library's own run does), and counts the runs that ended with an error; each
// of them is also told on the error stream, whatever the format. Made after benchmark::Initialize.
class FailureCountingReporter : public benchmark::BenchmarkReporter {
public:
    // The library's display reporter for the flags given: it lives as long as the program.
    FailureCountingReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred) {
                ++failed_;
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
            }
        // The CSV report's header names the counters of the first runs it is given, and it stops the
        // program at a later run with a counter of its own (a GDAL run's "records" after our reader's
        // run, a run that failed without its counters): it gets every run at once, at the end.
        if (dynamic_cast<benchmark::CSVReporter*>(display_))
            held_.insert(held_.end(), runs.begin(), runs.end());
        else
            display_->ReportRuns(runs);
    }
    void Finalize() override
    {
        if (!held_.empty())
            display_->ReportRuns(held_);
        held_.clear();
        display_->Finalize();
    }

    int Failed() const { return failed_; }
    // True when the report is the console's table (not JSON or CSV), which more lines may follow.
    bool Console() const { return dynamic_cast<benchmark::ConsoleReporter*>(display_) != nullptr; }

private:
    benchmark::BenchmarkReporter* display_;
    std::vector<Run> held_;
    int failed_ = 0;
};

// Runs the benchmarks selected by the command line (benchmark::Initialize done) through the reporter;
// the exit status of the program: 0, or 1 when a benchmark ended with an error.
inline int RunBenchmarksCounted(FailureCountingReporter& reporter)
{
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failed() == 0)
        return 0;
    std::fprintf(stderr, "%d benchmark(s) failed their check\n", reporter.Failed());
    return 1;
}

inline int RunBenchmarksCounted()
{
    FailureCountingReporter reporter;
    return RunBenchmarksCounted(reporter);
}
