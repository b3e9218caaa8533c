// The main() of the benchmarks without a start-up of their own: a failed check ends the program with
// status 1 (BenchRun.h).
#include "bench/support/BenchRun.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    return RunBenchmarksCounted();
}
