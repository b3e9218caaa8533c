// Boolean operations on polygons and their triangle strips by Vatti's scan-beam sweep.
//
// The edges of both polygons are cut into bounds (runs rising from a local minimum to the next local
// maximum). The sweep walks the distinct vertex y values from the bottom; between two of them (a
// scanbeam) the active edge table holds the edges crossing it, sorted by x. At each scanbeam boundary
// every active edge is classified by the quadrants around it that lie inside the result (the rules
// of CGeoPolygonClipTables.h), and the class decides what the edge adds to the output; inside each
// scanbeam the crossings of edges are found and classified the same way. Coincident edges travel
// together as a bundle (a head and the tails to its left).
//
// The sweep's collector gathers contours (output nodes holding a vertex list open at both ends,
// merged through proxies). Triangle strips are cut from the contour result afterwards, trapezoid by
// trapezoid between its edges, so that they cover exactly the area of the contours.
//
// Degenerate input never reads out of range: consecutive duplicate vertices are dropped first, an
// action whose node is missing and a search for a neighbour that finds none end that step without
// output, and a crossing whose edges are not in the expected order leaves the table as it is.
// Scratch records live in stores owned by the call.
#include "maplib/core/CGeoObject.h"
#include "maplib/core/CGeoPolygonClipTables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace polygonclip;

namespace {

constexpr int Above = 0;
constexpr int Below = 1;
constexpr int None = -1;

enum BundleState : int { Unbundled = 0, BundleHead = 1, BundleTail = 2 };

struct Edge {
    tagXPOINT_DBL bottom;
    tagXPOINT_DBL top;
    double xb = 0;  // x at the bottom of the current scanbeam
    double xt = 0;  // x at its top
    double dx = 0;  // change of x per unit of y
    int role = 0;
    int bundle[2][2] = {{0, 0}, {0, 0}};  // [Above / Below][role]
    int side[2] = {0, 0};                 // bundle side by role: 0 left, 1 right
    int state[2] = {Unbundled, Unbundled};
    int output[2] = {None, None};  // output node above and below
    Edge* prev = nullptr;          // neighbours in the active edge table
    Edge* next = nullptr;
    Edge* successor = nullptr;  // the next edge of its bound
    int slot = 0;               // place in the crossing search's order of the current scanbeam
};

int HasFlagAbove(const Edge* e) { return e->bundle[Above][ClipRole] || e->bundle[Above][SubjectRole]; }

// At a crossing, the output above passes from one edge to the other.
void HandOver(Edge* from, Edge* to)
{
    to->output[Above] = from->output[Above];
    from->output[Above] = None;
}

// ---- reading the inputs

// Whether b lies on the line through a and c (a turn of exactly zero).
bool Collinear(const tagXPOINT_DBL& a, const tagXPOINT_DBL& b, const tagXPOINT_DBL& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0;
}

// The vertices of one contour without consecutive (cyclic) duplicates and without vertices in line
// with both neighbours: the middle of a straight run, or the tip of a spike that goes out and comes
// back along one line. Neither bounds any area, but a spike lays edges of the polygon over one
// another, which the sweep's rules at a vertex do not foresee.
std::vector<tagXPOINT_DBL> WithoutRepeats(const std::vector<tagXPOINT_DBL>& vertices)
{
    std::vector<tagXPOINT_DBL> kept;
    kept.reserve(vertices.size());
    for (const tagXPOINT_DBL& v : vertices) {
        kept.push_back(v);
        while (kept.size() >= 3 && Collinear(kept[kept.size() - 3], kept[kept.size() - 2], kept.back()))
            kept.erase(kept.end() - 2);
    }
    // Around the start of the ring.
    std::size_t front = 0;
    while (kept.size() - front >= 3) {
        if (Collinear(kept[kept.size() - 2], kept.back(), kept[front]))
            kept.pop_back();
        else if (Collinear(kept.back(), kept[front], kept[front + 1]))
            ++front;
        else
            break;
    }
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(front));
    if (kept.size() < 3)
        kept.clear();
    return kept;
}

bool AllFinite(const std::vector<tagXPOINT_DBL>& vertices)
{
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const tagXPOINT_DBL& v) { return std::isfinite(v.x) && std::isfinite(v.y); });
}

struct Box {
    double minx, miny, maxx, maxy;
};

Box BoxOf(const std::vector<tagXPOINT_DBL>& vertices)
{
    Box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (const tagXPOINT_DBL& v : vertices) {
        box.minx = std::min(box.minx, v.x);
        box.miny = std::min(box.miny, v.y);
        box.maxx = std::max(box.maxx, v.x);
        box.maxy = std::max(box.maxy, v.y);
    }
    return box;
}

// Touching boxes overlap.
bool Overlap(const Box& s, const Box& c)
{
    return !(s.maxx < c.minx || s.minx > c.maxx) && !(s.maxy < c.miny || s.miny > c.maxy);
}

// The contours of one polygon that take part, cleaned of repeats.
using Rings = std::vector<std::vector<tagXPOINT_DBL>>;

Rings RingsOf(const CGeoPolygon* polygon)
{
    Rings rings;
    if (!polygon)
        return rings;
    rings.reserve(polygon->Contours.size());
    for (const CGeoContour& contour : polygon->Contours) {
        std::vector<tagXPOINT_DBL> ring = WithoutRepeats(contour.Vertices);
        // A ring with a coordinate that is not a number cannot be ordered along the sweep.
        if (!AllFinite(ring))
            ring.clear();
        rings.push_back(std::move(ring));
    }
    return rings;
}

// For difference and intersection: leaves out the clip rings (and, for intersection, the subject
// rings) whose box overlaps no box of the other polygon.
void LeaveOutDistant(OpType op, Rings& subject, Rings& clip)
{
    std::vector<Box> subjectBoxes;
    std::vector<Box> clipBoxes;
    for (const auto& ring : subject)
        subjectBoxes.push_back(BoxOf(ring));
    for (const auto& ring : clip)
        clipBoxes.push_back(BoxOf(ring));
    std::vector<char> subjectTouched(subject.size(), 0);
    std::vector<char> clipTouched(clip.size(), 0);
    for (std::size_t s = 0; s < subject.size(); ++s) {
        if (subject[s].empty())
            continue;
        for (std::size_t c = 0; c < clip.size(); ++c) {
            if (!clip[c].empty() && Overlap(subjectBoxes[s], clipBoxes[c])) {
                subjectTouched[s] = 1;
                clipTouched[c] = 1;
            }
        }
    }
    for (std::size_t c = 0; c < clip.size(); ++c)
        if (!clipTouched[c])
            clip[c].clear();
    if (op == OP_INTERSECTION)
        for (std::size_t s = 0; s < subject.size(); ++s)
            if (!subjectTouched[s])
                subject[s].clear();
}

// The ring with its part beyond a line (x or y at limit; beyond: greater when above, else less)
// projected onto the line, edges that cross it cut there. A point on the near side is inside the
// ring as often as before: the projection moves the ring only within the far side.
void ProjectBeyond(std::vector<tagXPOINT_DBL>& ring, std::vector<tagXPOINT_DBL>& out, bool alongY, double limit,
                   bool above)
{
    const auto coordinate = [alongY](const tagXPOINT_DBL& v) { return alongY ? v.y : v.x; };
    const auto beyond = [above, limit](double c) { return above ? c > limit : c < limit; };
    out.clear();
    const std::size_t n = ring.size();
    for (std::size_t k = 0; k < n; ++k) {
        const tagXPOINT_DBL& a = ring[k];
        const tagXPOINT_DBL& b = ring[(k + 1) % n];
        const double ca = coordinate(a);
        const double cb = coordinate(b);
        if (!beyond(ca))
            out.push_back(a);
        else
            out.push_back(alongY ? tagXPOINT_DBL{a.x, limit} : tagXPOINT_DBL{limit, a.y});
        if (beyond(ca) != beyond(cb) && ca != limit && cb != limit) {
            const double t = (limit - ca) / (cb - ca);
            out.push_back(alongY ? tagXPOINT_DBL{a.x + t * (b.x - a.x), limit} : tagXPOINT_DBL{limit, a.y + t * (b.y - a.y)});
        }
    }
    ring.swap(out);
}

// Projects the rings onto the box (as ProjectBeyond, side by side): inside the box they bound the
// same region, and the sweep meets fewer edges.
void ProjectOnto(Rings& rings, const Box& box)
{
    std::vector<tagXPOINT_DBL> scratch;
    for (auto& ring : rings) {
        if (ring.empty())
            continue;
        const Box own = BoxOf(ring);
        if (own.minx >= box.minx && own.maxx <= box.maxx && own.miny >= box.miny && own.maxy <= box.maxy)
            continue;  // inside already
        ProjectBeyond(ring, scratch, false, box.minx, false);
        ProjectBeyond(ring, scratch, false, box.maxx, true);
        ProjectBeyond(ring, scratch, true, box.miny, false);
        ProjectBeyond(ring, scratch, true, box.maxy, true);
        ring = WithoutRepeats(ring);
    }
}

Box BoxOfRings(const Rings& rings)
{
    Box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (const auto& ring : rings) {
        if (ring.empty())
            continue;
        const Box own = BoxOf(ring);
        box = {std::min(box.minx, own.minx), std::min(box.miny, own.miny), std::max(box.maxx, own.maxx),
               std::max(box.maxy, own.maxy)};
    }
    return box;
}

// Only what lies in the subject's box matters for a difference, only what lies in both boxes for an
// intersection: the rest of the rings is projected onto that box.
void ProjectOntoWhatMatters(OpType op, Rings& subject, Rings& clip)
{
    const Box s = BoxOfRings(subject);
    const Box c = BoxOfRings(clip);
    if (op == OP_DIFFERENCE) {
        if (s.minx <= s.maxx)
            ProjectOnto(clip, s);
        return;
    }
    const Box both{std::max(s.minx, c.minx), std::max(s.miny, c.miny), std::min(s.maxx, c.maxx), std::min(s.maxy, c.maxy)};
    if (both.minx > both.maxx || both.miny > both.maxy)
        return;
    ProjectOnto(subject, both);
    ProjectOnto(clip, both);
}

// ---- the edge tables

struct LocalMinimum {
    double y;
    double x;     // of its bottom
    double dx;    // of its first edge
    Edge* first;  // the first edge of a bound starting at y
};

class EdgeTables {
public:
    // Builds the bounds of the rings of one polygon; y values of kept vertices go to the scanbeams.
    void AddPolygon(const Rings& rings, int role, OpType op, std::vector<Edge>& store)
    {
        std::size_t count = 0;
        std::vector<std::vector<tagXPOINT_DBL>> keptRings;
        keptRings.reserve(rings.size());
        for (const auto& ring : rings) {
            std::vector<tagXPOINT_DBL> kept;
            if (ring.size() >= 3) {
                const std::size_t n = ring.size();
                for (std::size_t i = 0; i < n; ++i) {
                    const double y = ring[i].y;
                    // Inner vertices of horizontal runs go.
                    if (ring[(i + n - 1) % n].y != y || ring[(i + 1) % n].y != y)
                        kept.push_back(ring[i]);
                }
            }
            if (kept.size() < 3)
                kept.clear();
            count += kept.size();
            keptRings.push_back(std::move(kept));
        }
        store.reserve(count);
        for (const auto& kept : keptRings) {
            for (const tagXPOINT_DBL& v : kept)
                scanbeams.push_back(v.y);
            BuildBounds(kept, role, op, store);
        }
    }

    // Sorts the local minima (by y, then bottom x, then dx; equal ones in the order they were made)
    // and the scanbeam values.
    void Finish()
    {
        std::stable_sort(minima.begin(), minima.end(), [](const LocalMinimum& a, const LocalMinimum& b) {
            if (a.y != b.y)
                return a.y < b.y;
            if (a.x != b.x)
                return a.x < b.x;
            return a.dx < b.dx;
        });
        std::sort(scanbeams.begin(), scanbeams.end());
        scanbeams.erase(std::unique(scanbeams.begin(), scanbeams.end()), scanbeams.end());
    }

    std::vector<LocalMinimum> minima;
    std::vector<double> scanbeams;

private:
    std::vector<std::size_t> chain_;

    void BuildBounds(const std::vector<tagXPOINT_DBL>& v, int role, OpType op, std::vector<Edge>& store)
    {
        const std::size_t n = v.size();
        if (n < 3)
            return;
        auto next = [n](std::size_t i) { return (i + 1) % n; };
        auto prev = [n](std::size_t i) { return (i + n - 1) % n; };
        std::vector<std::size_t>& chain = chain_;  // one bound's vertex indices, its room kept
        // Forward pass: bounds running with the vertex order.
        for (std::size_t min = 0; min < n; ++min) {
            if (v[prev(min)].y >= v[min].y && v[next(min)].y > v[min].y) {
                chain.assign(1, min);
                std::size_t k = min;
                while (v[next(k)].y > v[k].y && chain.size() <= n) {
                    k = next(k);
                    chain.push_back(k);
                }
                AddBound(v, chain, role, op, store);
            }
        }
        // Reverse pass: bounds running against it.
        for (std::size_t min = 0; min < n; ++min) {
            if (v[prev(min)].y > v[min].y && v[next(min)].y >= v[min].y) {
                chain.assign(1, min);
                std::size_t k = min;
                while (v[prev(k)].y > v[k].y && chain.size() <= n) {
                    k = prev(k);
                    chain.push_back(k);
                }
                AddBound(v, chain, role, op, store);
            }
        }
    }

    void AddBound(const std::vector<tagXPOINT_DBL>& v, const std::vector<std::size_t>& chain, int role, OpType op,
                  std::vector<Edge>& store)
    {
        if (chain.size() < 2)
            return;
        const std::size_t first = store.size();
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            Edge e;
            e.bottom = v[chain[i]];
            e.top = v[chain[i + 1]];
            e.xb = e.bottom.x;
            e.dx = (e.top.x - e.bottom.x) / (e.top.y - e.bottom.y);
            e.role = role;
            e.side[ClipRole] = op == OP_DIFFERENCE ? 1 : 0;
            e.side[SubjectRole] = 0;
            store.push_back(e);
        }
        for (std::size_t i = first; i + 1 < store.size(); ++i)
            store[i].successor = &store[i + 1];
        minima.push_back({store[first].bottom.y, store[first].bottom.x, store[first].dx, &store[first]});
    }
};

// ---- the sweep

struct Crossing {
    Edge* e0;
    Edge* e1;
    double x;
    double y;  // above the bottom of the scanbeam
};

struct SortedEntry {
    Edge* edge;
    double xb, xt, dx;
};

// Runs the sweep over the tables, handing each classified boundary vertex and crossing to the
// collector. Collector offers StartBoundary(), Boundary(edge, class, yb), Crossing(e0, e1, class, x,
// y) and WalkStopsAt(edge) for the bundle walk of a crossing.
template <typename Collector>
class Sweep {
public:
    Sweep(OpType op, EdgeTables& tables, Collector& out) : op_(op), tables_(tables), out_(out)
    {
        // The rules at a boundary depend on little: for every state (parities and horizontal states of
        // both roles) and every edge (its flags above and below), the class and the next state,
        // worked out once.
        for (int state = 0; state < BoundaryStates; ++state) {
            for (int flags = 1; flags < 16; ++flags) {
                int parity[2] = {state & 1, (state >> 1) & 1};
                int horizontal[2] = {(state >> 2) % 3, (state >> 2) / 3};
                const int exists[2] = {flags & 3, flags >> 2};
                const int above[2] = {exists[0] & 1, exists[1] & 1};
                const int below[2] = {exists[0] >> 1, exists[1] >> 1};
                const int h[2] = {horizontal[0] != 0, horizontal[1] != 0};
                BoundaryStep& step = boundary_[state][flags];
                step.cls = static_cast<signed char>(
                    Contributing(op_, exists, parity, h) ? BoundaryQuadrants(op_, above, below, parity, h).Class() : -1);
                for (int r = 0; r < 2; ++r) {
                    parity[r] ^= above[r];
                    if (exists[r])
                        horizontal[r] = NextHorizontalState[horizontal[r]][(exists[r] - 1) * 2 + parity[r]];
                }
                step.next = static_cast<unsigned char>(parity[0] | parity[1] << 1 | (horizontal[0] + 3 * horizontal[1]) << 2);
            }
        }
    }

    // Whether two edges of the polygon in role crossed inside a scanbeam: a ring crossing itself or
    // another ring of the same polygon.
    bool SelfCrossed(int role) const { return selfCrossed_[role]; }

    void Run()
    {
        int parity[2] = {0, 0};
        if (op_ == OP_DIFFERENCE)
            parity[ClipRole] = 1;
        const std::vector<double>& beams = tables_.scanbeams;
        std::size_t nextMinimum = 0;
        for (std::size_t beam = 0; beam < beams.size(); ++beam) {
            const double yb = beams[beam];
            const bool hasTop = beam + 1 < beams.size();
            const double yt = hasTop ? beams[beam + 1] : yb;

            while (nextMinimum < tables_.minima.size() && tables_.minima[nextMinimum].y == yb)
                Insert(tables_.minima[nextMinimum++].first);

            BundleAbove(yb);
            Classify(yb, parity);
            const bool crossed = RemoveEnded(yb, yt);
            if (hasTop) {
                if (crossed)
                    Crossings(yb, yt - yb);
                PrepareNext(yt);
            }
        }
    }

private:
    // Into the active edge table before the first edge that is greater (x, then dx).
    void Insert(Edge* e)
    {
        e->prev = e->next = nullptr;
        Edge* before = nullptr;
        Edge* at = head_;
        while (at && (e->xb > at->xb || (e->xb == at->xb && (e->dx >= at->dx || at->top.y == e->bottom.y)))) {
            before = at;
            at = at->next;
        }
        e->prev = before;
        e->next = at;
        if (before)
            before->next = e;
        else
            head_ = e;
        if (at)
            at->prev = e;
    }

    void BundleAbove(double yb)
    {
        Edge* e0 = nullptr;
        for (Edge* n = head_; n; n = n->next) {
            n->bundle[Above][n->role] = n->top.y != yb ? 1 : 0;
            n->bundle[Above][1 - n->role] = 0;
            n->state[Above] = Unbundled;
            if (!e0) {
                e0 = n;
                continue;
            }
            if (n->bundle[Above][n->role]) {
                if (std::fabs(e0->xb - n->xb) <= Tolerance && std::fabs(e0->dx - n->dx) <= Tolerance &&
                    e0->top.y != yb) {
                    n->bundle[Above][n->role] ^= e0->bundle[Above][n->role];
                    n->bundle[Above][1 - n->role] = e0->bundle[Above][1 - n->role];
                    n->state[Above] = BundleHead;
                    e0->bundle[Above][ClipRole] = 0;
                    e0->bundle[Above][SubjectRole] = 0;
                    e0->state[Above] = BundleTail;
                }
                e0 = n;
            }
        }
    }

    void Classify(double yb, int parity[2])
    {
        int state = parity[ClipRole] | parity[SubjectRole] << 1;  // no horizontal run yet
        out_.StartBoundary();
        for (Edge* e = head_; e; e = e->next) {
            const int flags = e->bundle[Above][ClipRole] | e->bundle[Below][ClipRole] << 1 |
                              e->bundle[Above][SubjectRole] << 2 | e->bundle[Below][SubjectRole] << 3;
            if (!flags)
                continue;
            e->side[ClipRole] = state & 1;
            e->side[SubjectRole] = (state >> 1) & 1;
            const BoundaryStep step = boundary_[state][flags];
            state = step.next;
            if (step.cls >= 0)
                out_.Boundary(e, step.cls, yb);
        }
        parity[ClipRole] = state & 1;
        parity[SubjectRole] = (state >> 1) & 1;
    }

    // Also finds the x of every remaining edge at yt, and tells whether two edges that take part in
    // the crossing search change places by yt (the x at yt of those edges fall somewhere).
    bool RemoveEnded(double yb, double yt)
    {
        bool crossed = false;
        double lastXt = -std::numeric_limits<double>::infinity();
        for (Edge* e = head_; e; e = e->next) {
            if (e->top.y == yb) {
                Edge* before = e->prev;
                Edge* after = e->next;
                if (before)
                    before->next = after;
                else
                    head_ = after;
                if (after)
                    after->prev = before;
                // A bundle head that ends hands its output to the tail on its left.
                if (e->state[Below] == BundleHead && before && before->state[Below] == BundleTail) {
                    before->output[Below] = e->output[Below];
                    before->state[Below] = Unbundled;
                    if (before->prev && before->prev->state[Below] == BundleTail)
                        before->state[Below] = BundleHead;
                }
            } else {
                e->xt = e->top.y == yt ? e->top.x : e->bottom.x + e->dx * (yt - e->bottom.y);
                if (e->state[Above] == BundleHead || HasFlagAbove(e)) {
                    crossed = crossed || !(e->xt >= lastXt);
                    lastXt = e->xt;
                }
            }
        }
        return crossed;
    }

    void Crossings(double yb, double dy)
    {
        sorted_.clear();
        crossings_.clear();
        for (Edge* e = head_; e; e = e->next) {
            if (e->state[Above] != BundleHead && !HasFlagAbove(e))
                continue;
            std::size_t at = sorted_.size();
            while (at > 0) {
                const SortedEntry& s = sorted_[at - 1];
                const double den = (s.xt - s.xb) - (e->xt - e->xb);
                if (!(s.xt > e->xt) || s.dx == e->dx || std::fabs(den) <= Tolerance)
                    break;
                const double r = (e->xb - s.xb) / den;
                const double x = s.xb + r * (s.xt - s.xb);
                // Coordinates near the end of the double range can overflow here; such a crossing
                // cannot be placed and is left out.
                if (std::isfinite(x) && std::isfinite(r * dy))
                    crossings_.push_back({s.edge, e, x, r * dy});
                --at;
            }
            if (at == sorted_.size())
                sorted_.push_back(SortedEntry{e, e->xb, e->xt, e->dx});
            else
                sorted_.insert(sorted_.begin() + static_cast<std::ptrdiff_t>(at), SortedEntry{e, e->xb, e->xt, e->dx});
        }
        std::stable_sort(crossings_.begin(), crossings_.end(),
                         [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
        OrderAdjacent();

        for (const Crossing& c : crossings_) {
            Edge* e0 = c.e0;
            Edge* e1 = c.e1;
            if (e0->role == e1->role)
                selfCrossed_[e0->role] = true;
            if (HasFlagAbove(e0) && HasFlagAbove(e1)) {
                int inside[2];
                for (int r = 0; r < 2; ++r)
                    inside[r] = (e0->bundle[Above][r] && !e0->side[r]) || (e1->bundle[Above][r] && e1->side[r]) ||
                                (!e0->bundle[Above][r] && !e1->bundle[Above][r] && e0->side[r] && e1->side[r]);
                const Quadrants q = CrossingQuadrants(op_, inside, e0->bundle[Above], e1->bundle[Above]);
                out_.Crossing(e0, e1, q.Class(), c.x, yb + c.y);
            }
            for (int r = 0; r < 2; ++r) {
                if (e0->bundle[Above][r])
                    e1->side[r] ^= 1;
                if (e1->bundle[Above][r])
                    e0->side[r] ^= 1;
            }
            Exchange(e0, e1);
        }
    }

    // Puts the crossings in an order where each exchanges two neighbours: where several edges cross at
    // (nearly) one point, the rounded heights of their crossings may disagree with the order in which
    // the edges meet. The order at the bottom of the scanbeam is replayed; a crossing whose edges are
    // not neighbours yet waits for the first later one whose edges are.
    void OrderAdjacent()
    {
        if (crossings_.size() < 2)
            return;
        order_.clear();
        for (Edge* e = head_; e; e = e->next)
            if (e->state[Above] == BundleHead || HasFlagAbove(e)) {
                e->slot = static_cast<int>(order_.size());
                order_.push_back(e);
            }
        auto neighbours = [](const Crossing& c) { return c.e1->slot == c.e0->slot + 1; };
        for (std::size_t i = 0; i < crossings_.size(); ++i) {
            if (!neighbours(crossings_[i])) {
                std::size_t j = i + 1;
                while (j < crossings_.size() && !neighbours(crossings_[j]))
                    ++j;
                if (j == crossings_.size())
                    return;  // no consistent order: the rest stays by height
                std::swap(crossings_[i], crossings_[j]);
            }
            Edge* e0 = crossings_[i].e0;
            Edge* e1 = crossings_[i].e1;
            std::swap(order_[static_cast<std::size_t>(e0->slot)], order_[static_cast<std::size_t>(e1->slot)]);
            std::swap(e0->slot, e1->slot);
        }
    }

    // The edges from e0's right neighbour through e1 move in front of e0's bundle.
    void Exchange(Edge* e0, Edge* e1)
    {
        if (e0 == e1)
            return;
        Edge* first = e0->next;
        Edge* w = first;
        while (w && w != e1)
            w = w->next;
        if (!w)
            return;  // e1 does not stand to the right of e0: nothing to exchange
        Edge* start = e0;
        if (e0->state[Above] == BundleHead)
            while (start->prev && !out_.WalkStopsAt(start->prev))
                start = start->prev;
        Edge* after = e1->next;
        e0->next = after;
        if (after)
            after->prev = e0;
        Edge* before = start->prev;
        if (before)
            before->next = first;
        else
            head_ = first;
        first->prev = before;
        e1->next = start;
        start->prev = e1;
    }

    static void TakeAboveAsBelow(Edge* to, const Edge* from)
    {
        to->output[Below] = from->output[Above];
        to->state[Below] = from->state[Above];
        to->bundle[Below][ClipRole] = from->bundle[Above][ClipRole];
        to->bundle[Below][SubjectRole] = from->bundle[Above][SubjectRole];
    }

    void PrepareNext(double yt)
    {
        Edge* next = nullptr;
        for (Edge* e = head_; e; e = next) {
            next = e->next;
            Edge* successor = e->successor;
            if (e->top.y == yt && successor) {
                TakeAboveAsBelow(successor, e);
                Edge* before = e->prev;
                if (before)
                    before->next = successor;
                else
                    head_ = successor;
                if (next)
                    next->prev = successor;
                successor->prev = before;
                successor->next = next;
            } else {
                TakeAboveAsBelow(e, e);
                e->xb = e->xt;
            }
            e->output[Above] = None;
        }
    }

    // Parities (one bit by role) and horizontal states (three by role) along a boundary.
    static constexpr int BoundaryStates = 4 * 9;

    struct BoundaryStep {
        signed char cls = -1;  // -1 where the edge does not contribute
        unsigned char next = 0;
    };

    OpType op_;
    BoundaryStep boundary_[BoundaryStates][16];  // by state and by the edge's flags above and below
    EdgeTables& tables_;
    Collector& out_;
    Edge* head_ = nullptr;
    std::vector<SortedEntry> sorted_;
    std::vector<Crossing> crossings_;
    std::vector<Edge*> order_;
    bool selfCrossed_[2] = {false, false};
};

// ---- contours

struct ListVertex {
    double x, y;
    int next;
};

struct OutputNode {
    int left;   // first vertex of the list
    int right;  // last vertex
    int hole;
    int proxy;  // the node whose list holds this node's vertices (itself while it stands alone)
};

class ContourCollector {
public:
    void StartBoundary() { px_ = -std::numeric_limits<double>::max(); }

    bool WalkStopsAt(const Edge* e) const { return e->state[Above] != BundleTail; }

    void Boundary(Edge* e, int cls, double yb)
    {
        const double x = e->xb;
        int& above = e->output[Above];
        int& below = e->output[Below];
        switch (cls) {
        case ClassExternalMaximum:
            if (cf_ == None || below == None)
                return;
            AddToFollowedLeft(x, yb);
            MergeRight(cf_, below);
            cf_ = None;
            break;
        case ClassExternalLeftIntermediate:
            if (below == None)
                return;
            AddLeft(below, x, yb);
            px_ = x;
            cf_ = below;
            break;
        case ClassExternalRightIntermediate:
            if (cf_ == None)
                return;
            AddToFollowedRight(x, yb);
            above = cf_;
            cf_ = None;
            break;
        case ClassRightEdge:
            if (below == None)
                return;
            if (e->bottom.y == yb)
                AddRight(below, x, yb);
            above = below;
            px_ = x;
            break;
        case ClassInternalMaximumMinimum:
            if (cf_ == None || below == None)
                return;
            AddToFollowedRight(x, yb);
            MergeLeft(cf_, below);
            below = None;
            above = Start(x, yb);
            cf_ = above;
            break;
        case ClassInternalMinimum:
        case ClassExternalMinimum:
            above = Start(x, yb);
            px_ = x;
            cf_ = above;
            break;
        case ClassExternalMaximumMinimum:
            if (cf_ == None || below == None)
                return;
            AddToFollowedLeft(x, yb);
            MergeRight(cf_, below);
            below = None;
            above = Start(x, yb);
            cf_ = above;
            break;
        case ClassLeftEdge:
            if (below == None)
                return;
            if (e->bottom.y == yb)
                AddLeft(below, x, yb);
            above = below;
            px_ = x;
            break;
        case ClassInternalLeftIntermediate:
            if (cf_ == None)
                return;
            AddToFollowedLeft(x, yb);
            above = cf_;
            cf_ = None;
            break;
        case ClassInternalRightIntermediate:
            if (below == None)
                return;
            AddRight(below, x, yb);
            px_ = x;
            cf_ = below;
            below = None;
            break;
        case ClassInternalMaximum:
            if (cf_ == None || below == None)
                return;
            AddToFollowedRight(x, yb);
            MergeLeft(cf_, below);
            cf_ = None;
            below = None;
            break;
        default:
            break;
        }
    }

    void Crossing(Edge* e0, Edge* e1, int cls, double x, double y)
    {
        const int p = e0->output[Above];
        const int q = e1->output[Above];
        switch (cls) {
        case ClassExternalMaximum:
            if (p != None && q != None) {
                AddLeft(p, x, y);
                MergeRight(p, q);
                e0->output[Above] = None;
                e1->output[Above] = None;
            }
            break;
        case ClassExternalLeftIntermediate:
            if (q != None) {
                AddLeft(q, x, y);
                HandOver(e1, e0);
            }
            break;
        case ClassExternalRightIntermediate:
            if (p != None) {
                AddRight(p, x, y);
                HandOver(e0, e1);
            }
            break;
        case ClassInternalMaximumMinimum:
            if (p != None && q != None) {
                AddRight(p, x, y);
                MergeLeft(p, q);
                e0->output[Above] = Start(x, y);
                e1->output[Above] = e0->output[Above];
            }
            break;
        case ClassInternalMinimum:
        case ClassExternalMinimum:
            e0->output[Above] = Start(x, y);
            e1->output[Above] = e0->output[Above];
            break;
        case ClassExternalMaximumMinimum:
            if (p != None && q != None) {
                AddLeft(p, x, y);
                MergeRight(p, q);
                e0->output[Above] = Start(x, y);
                e1->output[Above] = e0->output[Above];
            }
            break;
        case ClassInternalLeftIntermediate:
            if (p != None) {
                AddLeft(p, x, y);
                HandOver(e0, e1);
            }
            break;
        case ClassInternalRightIntermediate:
            if (q != None) {
                AddRight(q, x, y);
                HandOver(e1, e0);
            }
            break;
        case ClassInternalMaximum:
            if (p != None && q != None) {
                AddRight(p, x, y);
                MergeLeft(p, q);
                e0->output[Above] = None;
                e1->output[Above] = None;
            }
            break;
        default:
            break;
        }
    }

    // The contours of the nodes that still stand alone, latest started first, each with more than
    // two vertices, in the reverse of its list order.
    void Result(CGeoPolygon& result)
    {
        result.Init();
        std::vector<tagXPOINT_DBL> list;
        for (int n = static_cast<int>(nodes_.size()) - 1; n >= 0; --n) {
            if (nodes_[n].proxy != n)
                continue;
            list.clear();
            for (int v = nodes_[n].left; v != None; v = vertices_[v].next)
                list.push_back({vertices_[v].x, vertices_[v].y});
            if (list.size() <= 2)
                continue;
            CGeoContour contour;
            contour.Vertices.assign(list.rbegin(), list.rend());
            result.AddContour(std::move(contour), nodes_[n].hole);
        }
    }

private:
    // A vertex for the followed node, unless the boundary is still at its x.
    void AddToFollowedLeft(double x, double y)
    {
        if (x != px_) {
            AddLeft(cf_, x, y);
            px_ = x;
        }
    }

    void AddToFollowedRight(double x, double y)
    {
        if (x != px_) {
            AddRight(cf_, x, y);
            px_ = x;
        }
    }

    int Proxy(int n)
    {
        while (nodes_[n].proxy != n) {
            nodes_[n].proxy = nodes_[nodes_[n].proxy].proxy;
            n = nodes_[n].proxy;
        }
        return n;
    }

    int NewVertex(double x, double y, int next)
    {
        vertices_.push_back({x, y, next});
        return static_cast<int>(vertices_.size()) - 1;
    }

    int Start(double x, double y)
    {
        const int v = NewVertex(x, y, None);
        nodes_.push_back({v, v, 0, static_cast<int>(nodes_.size())});
        return static_cast<int>(nodes_.size()) - 1;
    }

    void AddLeft(int node, double x, double y)
    {
        OutputNode& p = nodes_[Proxy(node)];
        p.left = NewVertex(x, y, p.left);
    }

    void AddRight(int node, double x, double y)
    {
        const int v = NewVertex(x, y, None);
        OutputNode& p = nodes_[Proxy(node)];
        vertices_[p.right].next = v;
        p.right = v;
    }

    // p's list goes in front of q's; q's contour is a hole.
    void MergeLeft(int p, int q)
    {
        const int pp = Proxy(p);
        const int qp = Proxy(q);
        nodes_[qp].hole = 1;
        if (pp == qp)
            return;
        vertices_[nodes_[pp].right].next = nodes_[qp].left;
        nodes_[qp].left = nodes_[pp].left;
        nodes_[pp].proxy = qp;
    }

    // p's list goes behind q's; q's contour is an outer ring.
    void MergeRight(int p, int q)
    {
        const int pp = Proxy(p);
        const int qp = Proxy(q);
        nodes_[qp].hole = 0;
        if (pp == qp)
            return;
        vertices_[nodes_[qp].right].next = nodes_[pp].left;
        nodes_[qp].right = nodes_[pp].right;
        nodes_[pp].proxy = qp;
    }

    std::vector<ListVertex> vertices_;
    std::vector<OutputNode> nodes_;
    int cf_ = None;  // the node followed along the boundary, carried over from one boundary to the next
    double px_ = 0;
};

// ---- triangle strips

// The strips of the region a sweep's contours bound (read even-odd: they cross nowhere, though they
// may touch). Each scanbeam between two vertex heights holds the contours' edges crossing it; paired
// from the left they bound trapezoids that cover the region exactly. A trapezoid whose bottom is the
// top of one in the scanbeam below carries on that one's strip with its two top corners (between the
// same two edges it moves that one's top corners up instead); any other starts a strip. A corner
// where both sides meet is written once and ends its strip.
class StripBuilder {
public:
    void Build(const CGeoPolygon& region, CGeoStrip& result)
    {
        result.Init();
        ReadEdges(region);
        if (edges_.empty())
            return;
        std::size_t nextEdge = 0;
        for (std::size_t beam = 0; beam + 1 < heights_.size(); ++beam) {
            const double yb = heights_[beam];
            const double yt = heights_[beam + 1];
            // Edges ending at yb leave; edges starting there come in.
            std::size_t kept = 0;
            for (const int e : active_)
                if (edges_[e].topY > yb)
                    active_[kept++] = e;
            active_.resize(kept);
            const std::size_t staying = active_.size();
            while (nextEdge < edges_.size() && edges_[nextEdge].bottomY == yb) {
                edges_[nextEdge].x = edges_[nextEdge].bottomX;
                active_.push_back(static_cast<int>(nextEdge++));
            }
            // Their x at the top and their order at mid-height (they cross nowhere inside).
            for (const int e : active_) {
                StripEdge& edge = edges_[e];
                edge.xt = edge.topY == yt ? edge.topX : edge.bottomX + edge.dx * (yt - edge.bottomY);
                edge.xm = (edge.x + edge.xt) / 2;
            }
            // Few edges come in at a time: each moves into place; many are sorted at once.
            const auto before = [this](int a, int b) { return Before(a, b); };
            if (active_.size() - staying > 16) {
                std::sort(active_.begin(), active_.end(), before);
            } else {
                for (std::size_t i = 1; i < active_.size(); ++i) {
                    const int e = active_[i];
                    std::size_t j = i;
                    while (j > 0 && Before(e, active_[j - 1])) {
                        active_[j] = active_[j - 1];
                        --j;
                    }
                    active_[j] = e;
                }
            }
            Trapezoids(yb, yt);
            for (const int e : active_)
                edges_[e].x = edges_[e].xt;
        }
        result.Strips = std::move(strips_);
    }

private:
    struct StripEdge {
        double bottomX, bottomY, topX, topY, dx;
        double x = 0, xt = 0, xm = 0;  // at the bottom, the top and the middle of the current scanbeam
    };

    // The top side of a trapezoid of the scanbeam below, its edges, and the strip it may hand on.
    struct Top {
        double left, right;
        int leftEdge, rightEdge;
        int strip;  // None when the strip ended at a corner
    };

    void ReadEdges(const CGeoPolygon& region)
    {
        for (const CGeoContour& contour : region.Contours) {
            const std::vector<tagXPOINT_DBL>& v = contour.Vertices;
            for (std::size_t k = 0; k < v.size(); ++k) {
                const tagXPOINT_DBL& a = v[k];
                const tagXPOINT_DBL& b = v[(k + 1) % v.size()];
                if (a.y == b.y)
                    continue;
                const tagXPOINT_DBL& low = a.y < b.y ? a : b;
                const tagXPOINT_DBL& high = a.y < b.y ? b : a;
                edges_.push_back({low.x, low.y, high.x, high.y, (high.x - low.x) / (high.y - low.y)});
                heights_.push_back(low.y);
                heights_.push_back(high.y);
            }
        }
        std::sort(edges_.begin(), edges_.end(), [](const StripEdge& a, const StripEdge& b) {
            return a.bottomY < b.bottomY || (a.bottomY == b.bottomY && a.bottomX < b.bottomX);
        });
        std::sort(heights_.begin(), heights_.end());
        heights_.erase(std::unique(heights_.begin(), heights_.end()), heights_.end());
    }

    bool Before(int a, int b) const
    {
        const StripEdge& p = edges_[a];
        const StripEdge& q = edges_[b];
        if (p.xm != q.xm)
            return p.xm < q.xm;
        if (p.x != q.x)
            return p.x < q.x;
        return a < b;
    }

    void Trapezoids(double yb, double yt)
    {
        std::size_t below = 0;  // the first top of the scanbeam below not yet passed
        current_.clear();
        for (std::size_t i = 0; i + 1 < active_.size(); i += 2) {
            const StripEdge& l = edges_[active_[i]];
            const StripEdge& r = edges_[active_[i + 1]];
            const double lb = l.x, rb = r.x, lt = l.xt, rt = r.xt;
            if (lb == rb && lt == rt)
                continue;  // no area
            while (below < tops_.size() && (tops_[below].left < lb || (tops_[below].left == lb && tops_[below].right < rb)))
                ++below;
            int strip = None;
            if (below < tops_.size() && tops_[below].left == lb && tops_[below].right == rb && tops_[below].strip != None &&
                lb != rb) {
                strip = tops_[below].strip;
                const bool sameEdges = tops_[below].leftEdge == active_[i] && tops_[below].rightEdge == active_[i + 1];
                ++below;
                // Between the same two edges the trapezoid below grows up to yt: its top corners go.
                if (sameEdges && lt != rt) {
                    std::vector<tagXPOINT_DBL>& v = strips_[static_cast<std::size_t>(strip)].Vertices;
                    v[v.size() - 2] = {lt, yt};
                    v[v.size() - 1] = {rt, yt};
                    current_.push_back({lt, rt, active_[i], active_[i + 1], strip});
                    continue;
                }
            } else {
                strip = static_cast<int>(strips_.size());
                strips_.push_back({});
                Add(strip, lb, yb);
                if (lb != rb)
                    Add(strip, rb, yb);
            }
            Add(strip, lt, yt);
            if (lt != rt)
                Add(strip, rt, yt);
            current_.push_back({lt, rt, active_[i], active_[i + 1], lt != rt ? strip : None});
        }
        tops_.swap(current_);
    }

    void Add(int strip, double x, double y) { strips_[static_cast<std::size_t>(strip)].Vertices.push_back({x, y}); }

    std::vector<StripEdge> edges_;
    std::vector<double> heights_;
    std::vector<int> active_;
    std::vector<Top> tops_;
    std::vector<Top> current_;
    std::vector<CGeoContour> strips_;
};

bool ValidOp(OpType op) { return op >= OP_DIFFERENCE && op <= OP_UNION; }

// The cases decided without a sweep.
bool Trivial(OpType op, const CGeoPolygon* subject, const CGeoPolygon* clip)
{
    const bool noSubject = !subject || subject->Contours.empty();
    const bool noClip = !clip || clip->Contours.empty();
    return !ValidOp(op) || (noSubject && noClip) ||
           (noSubject && (op == OP_DIFFERENCE || op == OP_INTERSECTION)) || (noClip && op == OP_INTERSECTION);
}

// Reads both inputs into the edge tables; false when no bound was built.
bool BuildTables(OpType op, const CGeoPolygon* subject, const CGeoPolygon* clip, EdgeTables& tables,
                 std::vector<Edge>& subjectEdges, std::vector<Edge>& clipEdges)
{
    Rings subjectRings = RingsOf(subject);
    Rings clipRings = RingsOf(clip);
    if ((op == OP_DIFFERENCE || op == OP_INTERSECTION) && !subjectRings.empty() && !clipRings.empty())
        LeaveOutDistant(op, subjectRings, clipRings);
    if ((op == OP_DIFFERENCE || op == OP_INTERSECTION) && !subjectRings.empty() && !clipRings.empty())
        ProjectOntoWhatMatters(op, subjectRings, clipRings);
    tables.AddPolygon(subjectRings, SubjectRole, op, subjectEdges);
    tables.AddPolygon(clipRings, ClipRole, op, clipEdges);
    if (tables.minima.empty())
        return false;
    tables.Finish();
    return true;
}

void SweepEvenOdd(const CGeoPolygon* polygon, CGeoPolygon& region);

// The sweep of op over subject and clip into collector; false when there is nothing to sweep.
// Vertices where rings of both polygons meet and that are also crossings of a polygon's own edges
// confuse the sweep's quadrant rules, so a polygon whose edges cross one another is first replaced by
// its even-odd region (its union with nothing: rings that meet only at vertices) and the sweep is
// run again on that.
template <typename Collector>
bool SweepInto(OpType op, const CGeoPolygon* subject, const CGeoPolygon* clip, Collector& collector)
{
    EdgeTables tables;
    std::vector<Edge> subjectEdges;
    std::vector<Edge> clipEdges;
    if (!BuildTables(op, subject, clip, tables, subjectEdges, clipEdges))
        return false;
    Sweep<Collector> sweep(op, tables, collector);
    sweep.Run();
    if (!sweep.SelfCrossed(SubjectRole) && !sweep.SelfCrossed(ClipRole))
        return true;
    CGeoPolygon plainSubject;
    CGeoPolygon plainClip;
    if (sweep.SelfCrossed(SubjectRole)) {
        SweepEvenOdd(subject, plainSubject);
        subject = &plainSubject;
    }
    if (sweep.SelfCrossed(ClipRole)) {
        SweepEvenOdd(clip, plainClip);
        clip = &plainClip;
    }
    collector = Collector();
    if (Trivial(op, subject, clip))
        return false;
    EdgeTables again;
    subjectEdges.clear();
    clipEdges.clear();
    if (!BuildTables(op, subject, clip, again, subjectEdges, clipEdges))
        return false;
    Sweep<Collector>(op, again, collector).Run();
    return true;
}

// The even-odd region of polygon as contours.
void SweepEvenOdd(const CGeoPolygon* polygon, CGeoPolygon& region)
{
    region.Init();
    if (!polygon || polygon->Contours.empty())
        return;
    const CGeoPolygon none;
    EdgeTables tables;
    std::vector<Edge> subjectEdges;
    std::vector<Edge> clipEdges;
    if (!BuildTables(OP_UNION, polygon, &none, tables, subjectEdges, clipEdges))
        return;
    ContourCollector collector;
    Sweep<ContourCollector>(OP_UNION, tables, collector).Run();
    collector.Result(region);
}

}  // namespace

void CGeoPolygon::PolygonClip(OpType op, const CGeoPolygon* subject, const CGeoPolygon* clip)
{
    // The inputs are read into the tables before the result is written: this polygon may be one of them.
    ContourCollector collector;
    if (Trivial(op, subject, clip) || !SweepInto(op, subject, clip, collector)) {
        Init();
        return;
    }
    collector.Result(*this);
}

void CGeoPolygon::TristripClip(OpType op, const CGeoPolygon* clip, CGeoStrip* result) const
{
    if (!result)
        return;
    // The strips cover the contour result: built from its contours, they cover exactly its area.
    CGeoPolygon region;
    region.PolygonClip(op, this, clip);
    StripBuilder().Build(region, *result);
}

void CGeoPolygon::PolygonToTristrip(CGeoStrip* result) const
{
    const CGeoPolygon none;
    TristripClip(OP_DIFFERENCE, &none, result);
}

void CGeoStrip::PolygonToTristrip(const CGeoPolygon* polygon)
{
    if (polygon)
        polygon->PolygonToTristrip(this);
    else
        Init();
}

void CGeoPolygon::TristripToTriangle(const CGeoStrip* strips)
{
    // The triangles are gathered before this polygon's contours are released.
    std::vector<CGeoContour> triangles;
    if (strips)
        for (const CGeoContour& strip : strips->Strips)
            for (std::size_t v = 1; v + 1 < strip.Vertices.size(); ++v)
                triangles.push_back(CGeoContour{{strip.Vertices[v - 1], strip.Vertices[v], strip.Vertices[v + 1]}});
    Init();
    for (CGeoContour& triangle : triangles)
        AddContour(std::move(triangle), 0);
}
