#pragma once

#include <QApplication>

// The start-up of the benchmarks that drive the program: the offscreen platform (unless QT_QPA_PLATFORM
// names another), the build's program folder with the template database and the map control (unless
// BORVANE_PROGRAM_DIR names another), the application, and numbers in the C locale (which the
// application's start set to the user's). Made first in main(), before the benchmarks are initialised.
class ProgramBenchStart {
public:
    ProgramBenchStart(int& argc, char** argv);

private:
    // Set before the application starts, which reads it.
    struct Environment {
        Environment();
    } environment_;
    QApplication app_;
};
