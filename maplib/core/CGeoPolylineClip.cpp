// Clipping of polylines to a rectangle: each segment is cut on its own by the Liang–Barsky parameter
// test (ClipSegmentToBound), and the kept segments that join are chained back into runs.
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

bool Joins(const tagXPOINT_DBL& end, const tagXPOINT_DBL& start)
{
    return !(std::fabs(start.x - end.x) > JoinTolerance || std::fabs(start.y - end.y) > JoinTolerance);
}

}  // namespace

void CGeoPolyline::PolylineClip(const CGeoPolyline* source, double minx, double miny, double maxx, double maxy)
{
    const tagBOUND rect{minx, miny, maxx, maxy};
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
            if (ClipSegmentToBound(rect, v[k], v[k + 1], kept.end, kept.start))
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
