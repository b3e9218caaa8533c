/*
 * Sets environment defaults, starts the application, then resets the number locale.
 */
#include "ProgramBenchStart.h"

#include <clocale>
#include <cstdlib>

ProgramBenchStart::Environment::Environment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("BORVANE_PROGRAM_DIR", BORVANE_BENCH_PROGRAM_DIR, 0);
}

// Declaration order makes environment_ construct before app_, though this list omits it.
ProgramBenchStart::ProgramBenchStart(int& argc, char** argv) : app_(argc, argv)
{
    std::setlocale(LC_NUMERIC, "C");
}
