#pragma once

#include "outside/meridexex/MeridexExBinding.h"

#include <QString>

// The borehole page's calls of the MeridexEx flat conversions, one point at a time. Each function is
// bound by name at its first call; a missing library or function is a run-time error (vb::VbError 53
// or 453 with the binding's text), which the calling procedure's handler logs. The outputs are given
// back as the library left them: a point it could not convert holds HUGE_VAL (see Converted()).
class MeridexExCalls {
public:
    explicit MeridexExCalls(QString libraryName = QString::fromLatin1(MeridexExNames::kLibrary));

    // A Bessel TM origin-to-origin function: (x, y, 0) in, (xo, yo) out.
    void ZoneToZone(const char* name, double x, double y, double& xo, double& yo);
    // A datum function with its mode: (mode, x, y, 0) in, (xo, yo) out.
    void Datum(const char* name, int mode, double x, double y, double& xo, double& yo);
    // Decimal degrees packed as ddd.mmss and the seconds' fraction.
    double DegreeToDms(double value);

private:
    QFunctionPointer Bind(const char* name);

    MeridexExBinding binding_;
};

// True when both outputs of a conversion are real coordinates (the library gives HUGE_VAL, or the
// arithmetic a NaN, for a point it could not convert).
bool Converted(double xo, double yo);
