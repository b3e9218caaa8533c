// The map objects: plain geometry values in world coordinates (a point, a point set, a polyline, a
// polygon with holes and a set of triangle strips). Each object owns its vertices through value
// containers; the objects move but are never copied. They do not compute their own extent: whoever
// fills a point set, polyline or polygon sets its Bound.
//
// Coordinate text file of polygons and polylines (several objects may follow one another in one
// stream; numbers in the C locale whatever the process locale):
//   contour count                                  "%d\n"
//   per contour: vertex count                      "%d\n"
//                hole flag (polygons, when asked)  "%d\n"
//                per vertex: x and y               "% .15lf % .15lf\n"
// Reading is free-form: numbers are separated by any white space.
#pragma once

#include "maplib/core/CGeoBound.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// The boolean operations of polygon clipping (CGeoPolygon::PolygonClip, TristripClip).
enum OpType : int {
    OP_DIFFERENCE = 0,    // subject minus clip
    OP_INTERSECTION = 1,
    OP_XOR = 2,           // area inside exactly one of the two
    OP_UNION = 3,
};

class CGeoStrip;

// One ring of a polygon, one run of a polyline or one triangle strip.
struct CGeoContour {
    std::vector<tagXPOINT_DBL> Vertices;

    std::int32_t VertexCount() const { return static_cast<std::int32_t>(Vertices.size()); }
};

class CGeoObject {
public:
    virtual ~CGeoObject() = default;

    // Writes the object's centre; the base writes nothing.
    virtual void Center(double* x, double* y) const;
    virtual int GetType() const = 0;
    virtual tagBOUND GetBound() const = 0;
    // Releases the geometry and leaves the object empty; the base does nothing.
    virtual void Init();

protected:
    CGeoObject() = default;
    CGeoObject(CGeoObject&&) = default;
    CGeoObject& operator=(CGeoObject&&) = default;
};

class CGeoPoint : public CGeoObject {
public:
    CGeoPoint() = default;
    CGeoPoint(double x, double y) : X(x), Y(y) {}
    CGeoPoint(CGeoPoint&&) = default;
    CGeoPoint& operator=(CGeoPoint&&) = default;

    void Center(double* x, double* y) const override;
    int GetType() const override { return 3; }
    tagBOUND GetBound() const override;  // the degenerate bound (X, Y)-(X, Y)

    double X = 0;
    double Y = 0;
};

class CGeoMultiPoints : public CGeoObject {
public:
    CGeoMultiPoints() = default;  // no points, Bound the zero rectangle
    CGeoMultiPoints(CGeoMultiPoints&&) = default;
    CGeoMultiPoints& operator=(CGeoMultiPoints&&) = default;

    void Center(double* x, double* y) const override;  // the middle of Bound
    int GetType() const override { return 5; }
    tagBOUND GetBound() const override { return Bound; }
    void Init() override;  // frees the points; Bound stays

    std::int32_t PointCount() const { return static_cast<std::int32_t>(Points.size()); }

    std::vector<tagXPOINT_DBL> Points;
    CGeoBound Bound;
};

class CGeoPolyline : public CGeoObject {
public:
    CGeoPolyline();  // no contours, Bound empty (CGeoBound::Init)
    CGeoPolyline(CGeoPolyline&&) = default;
    CGeoPolyline& operator=(CGeoPolyline&&) = default;

    void Center(double* x, double* y) const override;  // the middle of Bound
    int GetType() const override { return 9; }
    tagBOUND GetBound() const override { return Bound; }
    void Init() override;  // frees the contours; Bound stays

    std::int32_t ContourCount() const { return static_cast<std::int32_t>(Contours.size()); }

    // Appends one run, taking its vertices; Bound is not changed.
    void AddContour(CGeoContour contour);

    // Reads the text form (see the top of this file) in place of the present contours: 1 when read.
    // A negative count, a count the stream does not hold or a number that cannot be read gives 0 and
    // leaves the object without contours. Bound is not changed.
    int ReadFromFile(std::FILE* file);
    // Writes the text form: 1 when every line was written.
    int WriteToFile(std::FILE* file) const;

    // Cuts every run of source to the rectangle (all four edges inside) and keeps the parts inside as
    // the runs of this object, in source order; source may be this object. Bound is not changed.
    void PolylineClip(const CGeoPolyline* source, double minx, double miny, double maxx, double maxy);

    std::vector<CGeoContour> Contours;
    CGeoBound Bound;
};

class CGeoPolygon : public CGeoObject {
public:
    CGeoPolygon();  // no contours, Bound empty (CGeoBound::Init)
    CGeoPolygon(CGeoPolygon&&) = default;
    CGeoPolygon& operator=(CGeoPolygon&&) = default;

    void Center(double* x, double* y) const override;  // the middle of Bound
    int GetType() const override { return 7; }
    tagBOUND GetBound() const override { return Bound; }
    void Init() override;  // frees the contours and hole flags; Bound stays

    std::int32_t ContourCount() const { return static_cast<std::int32_t>(Contours.size()); }

    // Appends one ring with its hole flag (1 hole, 0 outer), taking its vertices; Bound is not changed.
    void AddContour(CGeoContour contour, int holeFlag);

    // As for polylines, with a hole flag after each vertex count when withHoleFlags is nonzero;
    // a polygon read without them gets 0 for every flag.
    int ReadFromFile(std::FILE* file, int withHoleFlags);
    int WriteToFile(std::FILE* file, int withHoleFlags) const;

    // The boolean operation of subject and clip by the scan-beam sweep (CGeoPolygonClip.cpp), in place
    // of this polygon's contours; subject or clip may be this polygon. Inside is decided even-odd over
    // all contours of a polygon, whatever their orientation and hole flags. Every result contour has
    // at least 3 vertices and the hole flag 1 for a hole, 0 for an outer ring. Bound is not changed.
    void PolygonClip(OpType op, const CGeoPolygon* subject, const CGeoPolygon* clip);

    // Triangle strips of this polygon (the subject) combined with clip, in place of the result's
    // strips; every strip has at least 3 vertices. This polygon and clip are not changed.
    void TristripClip(OpType op, const CGeoPolygon* clip, CGeoStrip* result) const;
    // The strips of this polygon alone.
    void PolygonToTristrip(CGeoStrip* result) const;
    // One three-vertex contour (hole flag 0) per triangle of the strips, in place of this polygon's
    // contours; triangles keep the vertex order of their strip. Bound is not changed.
    void TristripToTriangle(const CGeoStrip* strips);

    std::vector<int> HoleFlags;  // one per contour
    std::vector<CGeoContour> Contours;
    CGeoBound Bound;
};

class CGeoStrip : public CGeoObject {
public:
    CGeoStrip() = default;
    CGeoStrip(CGeoStrip&&) = default;
    CGeoStrip& operator=(CGeoStrip&&) = default;

    int GetType() const override { return 15; }
    // The bound of all the strips' vertices; the empty state when there are none.
    tagBOUND GetBound() const override;
    void Init() override;

    // The strips of polygon in place of this object's strips.
    void PolygonToTristrip(const CGeoPolygon* polygon);

    std::int32_t StripCount() const { return static_cast<std::int32_t>(Strips.size()); }

    std::vector<CGeoContour> Strips;  // one per triangle strip
};
