// The main() of the benchmarks that draw: a GUI application on the offscreen platform (unless
// QT_QPA_PLATFORM names another) around Google Benchmark's run; a failed check ends it with status 1.
#include "bench/support/BenchRun.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return RunBenchmarksCounted();
}
