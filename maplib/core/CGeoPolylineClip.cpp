// Clipping of polylines to a rectangle: each segment is cut on its own by the Liang–Barsky parameter
// test, and the kept segments that join are chained back into runs.
#include "maplib/core/CGeoObject.h"
#include "maplib/core/GeometryUtilities.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Two ends closer than this in x and in y join one piece.
constexpr double JoinTolerance = 2.220446049250313e-16;

struct Segment {
    tagXPOINT_DBL start;
    tagXPOINT_DBL end;
};

// The part of p0 → p1 inside the rectangle, when there is one. The segment is parametrised from p1
// (t = 0) to p0 (t = 1).
bool ClipSegment(const tagXPOINT_DBL& p0, const tagXPOINT_DBL& p1, double minx, double miny, double maxx, double maxy,
                 Segment& kept)
{
    double t0 = 0.0;
    double t1 = 1.0;
    if (!LineClipTest(p1.x - p0.x, p1.x - minx, &t0, &t1) || !LineClipTest(p0.x - p1.x, maxx - p1.x, &t0, &t1) ||
        !LineClipTest(p1.y - p0.y, p1.y - miny, &t0, &t1) || !LineClipTest(p0.y - p1.y, maxy - p1.y, &t0, &t1))
        return false;
    const double dx = p0.x - p1.x;
    const double dy = p0.y - p1.y;
    kept.start = t1 < 1.0 ? tagXPOINT_DBL{p1.x + t1 * dx, p1.y + t1 * dy} : p0;
    kept.end = t0 > 0.0 ? tagXPOINT_DBL{p1.x + t0 * dx, p1.y + t0 * dy} : p1;
    return true;
}

bool Joins(const tagXPOINT_DBL& end, const tagXPOINT_DBL& start)
{
    return !(std::fabs(start.x - end.x) > JoinTolerance || std::fabs(start.y - end.y) > JoinTolerance);
}

}  // namespace

void CGeoPolyline::PolylineClip(const CGeoPolyline* source, double minx, double miny, double maxx, double maxy)
{
    // Stores that grow with the run: a run of any length is clipped whole.
    std::vector<CGeoContour> pieces;
    std::vector<Segment> segments;
    for (const CGeoContour& run : source->Contours) {
        const std::vector<tagXPOINT_DBL>& v = run.Vertices;
        if (v.size() < 2)
            continue;
        segments.clear();
        for (std::size_t k = 0; k + 1 < v.size(); ++k) {
            Segment kept;
            if (ClipSegment(v[k], v[k + 1], minx, miny, maxx, maxy, kept))
                segments.push_back(kept);
        }
        CGeoContour piece;
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (piece.Vertices.empty())
                piece.Vertices.push_back(segments[s].start);
            piece.Vertices.push_back(segments[s].end);
            if (s + 1 == segments.size() || !Joins(segments[s].end, segments[s + 1].start)) {
                pieces.push_back(std::move(piece));
                piece = CGeoContour();
            }
        }
    }
    // The source may be this object: the pieces replace its runs only now.
    Init();
    Contours = std::move(pieces);
}
