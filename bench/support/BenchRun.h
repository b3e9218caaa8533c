// Running the registered benchmarks so that a failed check fails the program: every benchmark that
// ended with an error (SkipWithError: a result that differs from its reference's, a file that did not
// open) is counted, and the run ends with status 1 when there was one, after every benchmark ran.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

// Reports as the console does, and counts the runs that ended with an error.
class FailureCountingReporter : public benchmark::ConsoleReporter {
public:
    explicit FailureCountingReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                ++failed_;
        ConsoleReporter::ReportRuns(runs);
    }
    int Failed() const { return failed_; }

private:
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
