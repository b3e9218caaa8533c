// Parallel coordinate arrays for the conversion tests.
#pragma once

#include <cmath>
#include <vector>

struct PointArrays {
    std::vector<double> x, y, z, xo, yo, zo;

    // Input points; the outputs start at a sentinel so that untouched outputs show.
    PointArrays(std::vector<double> xs, std::vector<double> ys, std::vector<double> zs, double sentinel = -777.0)
        : x(std::move(xs)), y(std::move(ys)), z(std::move(zs)),
          xo(x.size(), sentinel), yo(x.size(), sentinel), zo(x.size(), sentinel)
    {
    }
    long n() const { return static_cast<long>(x.size()); }
    // Point i carries PROJ's mark of a failed point in all three outputs.
    bool Failed(size_t i) const { return xo[i] == HUGE_VAL && yo[i] == HUGE_VAL && zo[i] == HUGE_VAL; }
    bool operator==(const PointArrays&) const = default;
};

// Calls a conversion with the six arrays and a count.
#define MERIDEX_ARGS(p) (p).x.data(), (p).y.data(), (p).z.data(), (p).xo.data(), (p).yo.data(), (p).zo.data()
