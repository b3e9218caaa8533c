#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// True under CI (CI=true), where every tool scripts/install-deps installs (ImageMagick, GDAL, the de_DE
// locale, /dev/full, the plug-ins of the build) must be there.
inline bool EveryToolRequired()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// Skips the test for the missing tool the message names; under CI a missing tool fails it instead, so
// that a check that did not run never passes for one that did.
#define SKIP_WITHOUT_TOOL(message)                                                                  \
    switch (0)                                                                                      \
    case 0:                                                                                         \
    default:                                                                                        \
        if (EveryToolRequired())                                                                    \
            GTEST_FAIL() << message << " (CI=true: scripts/install-deps installs it)";              \
        else                                                                                        \
            GTEST_SKIP() << message
