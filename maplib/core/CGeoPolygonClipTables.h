// Rules of the scan-beam sweep of polygon clipping (CGeoPolygonClip.cpp): the contributing test and
// the quadrant flags at a scanbeam boundary and at a crossing, and the horizontal state table.
// Private to the sweep.
//
// Every pair is indexed by role: ClipRole (0) for the clip polygon, SubjectRole (1) for the subject.
// Values are 0 or 1. The class of a vertex is tr + 2·tl + 4·br + 8·bl.
#pragma once

#include "maplib/core/CGeoObject.h"

namespace polygonclip {

constexpr int ClipRole = 0;
constexpr int SubjectRole = 1;

// Machine epsilon of doubles, used as an absolute bound.
constexpr double Tolerance = 2.220446049250313e-16;

// Vertex classes named by the four quadrants around the vertex that lie inside the result.
enum VertexClass : int {
    ClassNone = 0,
    ClassExternalMaximum = 1,
    ClassExternalLeftIntermediate = 2,
    ClassTopEdge = 3,
    ClassExternalRightIntermediate = 4,
    ClassRightEdge = 5,
    ClassInternalMaximumMinimum = 6,
    ClassInternalMinimum = 7,
    ClassExternalMinimum = 8,
    ClassExternalMaximumMinimum = 9,
    ClassLeftEdge = 10,
    ClassInternalLeftIntermediate = 11,
    ClassBottomEdge = 12,
    ClassInternalRightIntermediate = 13,
    ClassInternalMaximum = 14,
    ClassFull = 15,
};

// Horizontal state: 0 none, 1 and 2 the two kinds of horizontal run met along a boundary. The next
// state by current state and column (exists − 1) × 2 + parity.
constexpr int NextHorizontalState[3][6] = {
    {1, 2, 2, 1, 0, 0},
    {0, 0, 0, 0, 2, 2},
    {0, 0, 0, 0, 1, 1},
};

struct Quadrants {
    int tr = 0;
    int tl = 0;
    int br = 0;
    int bl = 0;

    int Class() const { return tr + 2 * tl + 4 * br + 8 * bl; }
};

// Joins the clip term and the subject term of a quadrant flag as the operation asks: "and" for
// difference and intersection, "xor" for exclusive-or, "or" for union.
inline int Join(OpType op, int clipTerm, int subjectTerm)
{
    switch (op) {
    case OP_XOR:
        return clipTerm ^ subjectTerm;
    case OP_UNION:
        return clipTerm | subjectTerm;
    default:
        return clipTerm & subjectTerm;
    }
}

// At a scanbeam boundary, for an edge with exists E, flags above A and below B, parities p (before
// the update) and horizontal states read as H (1 when nonzero).
inline int Contributing(OpType op, const int E[2], const int p[2], const int H[2])
{
    const int c = ClipRole;
    const int s = SubjectRole;
    const int both = E[c] && E[s] && p[c] == p[s];
    switch (op) {
    case OP_XOR:
        return E[c] || E[s];
    case OP_UNION:
        return (E[c] && (!p[s] || H[s])) || (E[s] && (!p[c] || H[c])) || both;
    default:
        return (E[c] && (p[s] || H[s])) || (E[s] && (p[c] || H[c])) || both;
    }
}

inline Quadrants BoundaryQuadrants(OpType op, const int A[2], const int B[2], const int p[2], const int H[2])
{
    const int c = ClipRole;
    const int s = SubjectRole;
    Quadrants q;
    q.br = Join(op, p[c], p[s]);
    q.bl = Join(op, p[c] ^ A[c], p[s] ^ A[s]);
    q.tr = Join(op, p[c] ^ H[c], p[s] ^ H[s]);
    q.tl = Join(op, p[c] ^ H[c] ^ B[c], p[s] ^ H[s] ^ B[s]);
    return q;
}

// At a crossing of e0 (left at the bottom of the scanbeam) and e1, with inside by role and the flags
// above A0 of e0 and A1 of e1.
inline Quadrants CrossingQuadrants(OpType op, const int inside[2], const int A0[2], const int A1[2])
{
    const int c = ClipRole;
    const int s = SubjectRole;
    Quadrants q;
    q.tr = Join(op, inside[c], inside[s]);
    q.tl = Join(op, inside[c] ^ A1[c], inside[s] ^ A1[s]);
    q.br = Join(op, inside[c] ^ A0[c], inside[s] ^ A0[s]);
    q.bl = Join(op, inside[c] ^ A1[c] ^ A0[c], inside[s] ^ A1[s] ^ A0[s]);
    return q;
}

}  // namespace polygonclip
