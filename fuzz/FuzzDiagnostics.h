// The readers' fuzz targets run as plain C++: their diagnostics go nowhere.
#pragma once

#include "maplib/codecs/Diagnostics.h"

#include <string>

// Silences the readers' diagnostics for the rest of the run (once).
inline void QuietDiagnostics()
{
    static const bool quiet = [] {
        SetDiagnosticSink([](const Diagnostic&) {});
        return true;
    }();
    (void)quiet;
}
