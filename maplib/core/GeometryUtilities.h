// Free functions of planar geometry and of separated strings, shared by the renderers, the format
// readers and the map tools.
//
// Points come as tagXPOINT_DBL (world units), POINT or CPoint (32-bit integers). Where a POINT
// function says "integer world units", it multiplies every coordinate by 0.01 before use; the other
// POINT functions take the integers as they are (client pixels or integer world units alike).
// Counts below what a function needs give its stated empty result; no function reads past count.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>

// ---- strings

// 0 for a null text, 1 for an empty text, otherwise the number of separators plus 1.
int GetTokenNumber(const char* text, char separator);
// Field number index (from 0) of text; "0" for an empty field or an index beyond the last field, an
// empty string for a null text.
std::string GetToken(const char* text, int index, char separator);

// ---- angles and clipping

// Direction of (dx, dy) in radians from +x, counter-clockwise in a y-up frame, 0 up to 2π.
double CalcAngle(double dx, double dy);
// The counter-clockwise turn from the vector (x1, y1) to (x2, y2).
double CalcAngleL(double x1, double y1, double x2, double y2);
// One boundary test of the Liang–Barsky line clip: narrows the window t0..t1; 0 when it empties.
int LineClipTest(double p, double q, double* t0, double* t1);
// The part of the segment from earlier to later inside the bound, by those tests parametrised from
// later (t = 0) toward earlier (t = 1): laterEnd and earlierEnd receive its two ends, an end that
// lies inside kept exactly. False when nothing of the segment is inside.
bool ClipSegmentToBound(const tagBOUND& bound, const tagXPOINT_DBL& earlier, const tagXPOINT_DBL& later,
                        tagXPOINT_DBL& laterEnd, tagXPOINT_DBL& earlierEnd);
void NormalizeRect(RECT& rect);

// ---- point in polygon

// 1 when the edge from points[i] to points[j] crosses the ray from point toward +x.
int CheckPtInPolygon(const POINT* points, const POINT& point, int i, int j);
int CheckPtInPolygon(const tagXPOINT_DBL* points, const tagXPOINT_DBL& point, int i, int j);
// 1 inside (the ring is closed implicitly), 0 outside.
int PtInPolygon(const POINT* points, int count, std::int32_t x, std::int32_t y);
int PtInPolygon(const tagXPOINT_DBL* points, int count, double x, double y);

// ---- distances, lengths, areas

// Distance of the two points.
double DistanceWithPoint(double x1, double y1, double x2, double y2);
// Distance from (x, y) to the open polyline: 1e38 for fewer than 2 points (nearest is then the first
// point, along 0). nearest receives the nearest point of the polyline, along the length along the
// polyline from its first point to nearest; on ties the earlier segment wins.
double DistanceWithPoint(double x, double y, const tagXPOINT_DBL* points, std::int32_t count, tagXPOINT_DBL* nearest);
double DistanceWithPoint(double x, double y, const tagXPOINT_DBL* points, std::int32_t count, tagXPOINT_DBL* nearest,
                         double* along);
double DistanceWithPoint(double x, double y, const tagXPOINT_DBL* points, std::int32_t count);
double DistanceWithPoint(std::int32_t x, std::int32_t y, const POINT* points, std::int32_t count);

// Length of the polyline (the POINT form in integer world units, the result in world units); 0 for
// fewer than 2 points.
double CalculateLength(const POINT* points, int count);
double CalculateLength(const tagXPOINT_DBL* points, int count);
// Area of the ring, without sign (the POINT form in integer world units, the result in square world
// units); 0 for no points.
double CalculateArea(const POINT* points, int count);
double CalculateArea(const tagXPOINT_DBL* points, int count);
// Signed area of the ring: positive is counter-clockwise in a y-up frame. The POINT form forms its
// products exactly in 64 bits and more, so integer world coordinates do not overflow.
double CheckDirectionByPolygonArea(const tagXPOINT_DBL* points, int count);
double CheckDirectionByPolygonArea(const POINT* points, int count);

// The point (x, y) at distance along the polyline in integer world units, and angle, the direction
// from the end of that segment back to its start: 1, or 0 (outputs untouched) when the line is not
// longer than distance.
int GetWantDistPos(const POINT* points, int count, double* x, double* y, double* angle, double distance);

// A label point inside a ring whose last point repeats its first: the middle of the longest chord of
// the horizontal and vertical lines through the middle of its bounding box (horizontal chords win
// ties), or that middle when there is no chord. (0, 0) for no points.
tagXPOINT_DBL GetPolyGonCenterPoint(const tagXPOINT_DBL* points, int count);
POINT GetPolyGonCenterPoint(const POINT* points, int count);
CPoint GetPolyGonCenterPoint(const CPoint* points, int count);
