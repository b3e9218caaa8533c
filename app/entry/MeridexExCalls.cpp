/*
 * Calls the MeridexEx conversion functions for single points. Each public method gets its function
 * from Bind, which turns a failed lookup into a run-time error, then passes pointers to single
 * values with a count of 1. Converted tells afterwards whether a pair of outputs is usable.
 */
#include "app/entry/MeridexExCalls.h"

#include "platform/vb/VbRuntime.h"

#include <cmath>

MeridexExCalls::MeridexExCalls(QString libraryName) : binding_(std::move(libraryName)) {}

QFunctionPointer MeridexExCalls::Bind(const char* name)
{
    QString error;
    const QFunctionPointer function = binding_.Resolve(name, &error);
    if (!function)
        throw vb::VbError(binding_.IsLoaded() ? 453 : 53, error);
    return function;
}

void MeridexExCalls::ZoneToZone(const char* name, double x, double y, double& xo, double& yo)
{
    const auto function = reinterpret_cast<MeridexExZoneToZoneFn>(Bind(name));
    double z = 0, zo = 0;
    xo = 0;
    yo = 0;
    function(&x, &y, &z, &xo, &yo, &zo, 1);
}

void MeridexExCalls::Datum(const char* name, int mode, double x, double y, double& xo, double& yo)
{
    const auto function = reinterpret_cast<MeridexExModeFn>(Bind(name));
    double z = 0, zo = 0;
    xo = 0;
    yo = 0;
    function(mode, &x, &y, &z, &xo, &yo, &zo, 1);
}

double MeridexExCalls::DegreeToDms(double value)
{
    const auto function = reinterpret_cast<MeridexExDegreeToDmsFn>(Bind(MeridexExNames::degree_to_dms));
    // The function works in place: value is the input and, after the call, the result.
    function(&value, 1);
    return value;
}

bool Converted(double xo, double yo)
{
    auto real = [](double v) { return std::isfinite(v) && std::fabs(v) < HUGE_VAL; };
    return real(xo) && real(yo);
}
