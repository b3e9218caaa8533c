#!/usr/bin/python3
"""Writes polygon-clip-reference.txt: input pairs and their difference, intersection, exclusive-or
and union computed by GEOS through shapely (python3-shapely), with areas.

    /usr/bin/python3 make_fixtures.py > polygon-clip-reference.txt

Inputs are read even-odd over all their rings (as the sweep reads them): the rings' line work is
noded, polygonized, and the faces whose inner point crosses the rings an odd number of times are
united. Each fixture line:
    fixture <name> <1 when in general position, else 0>
    subject <WKT of the input rings>        clip <WKT of the input rings>
    <op> <area> <WKT of the result, coordinates to 11 significant digits>
"""
import math
import random

from shapely.geometry import LineString, MultiLineString, Polygon, MultiPolygon
from shapely.ops import polygonize, unary_union


def crossings(pt, rings):
    x, y = pt
    odd = False
    for ring in rings:
        n = len(ring)
        for i in range(n):
            (x1, y1), (x2, y2) = ring[i], ring[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    odd = not odd
    return odd


def even_odd(rings):
    lines = unary_union(MultiLineString([list(r) + [r[0]] for r in rings]))
    faces = [f for f in polygonize(lines) if crossings(f.representative_point().coords[0], rings)]
    return unary_union(faces)


def polygonal(geom):
    if geom.is_empty:
        return MultiPolygon()
    if geom.geom_type == 'Polygon':
        return MultiPolygon([geom])
    if geom.geom_type == 'MultiPolygon':
        return geom
    parts = [g for g in getattr(geom, 'geoms', []) if g.geom_type in ('Polygon', 'MultiPolygon')]
    return polygonal(unary_union(parts)) if parts else MultiPolygon()


def num(v, digits):
    return format(v, '.%dg' % digits)


def rings_wkt(rings):
    return 'POLYGON (' + ', '.join('(' + ', '.join('%s %s' % (num(x, 17), num(y, 17)) for x, y in list(r) + [r[0]]) + ')'
                                   for r in rings) + ')'


def result_wkt(mp):
    if mp.is_empty:
        return 'MULTIPOLYGON EMPTY'
    polys = []
    for p in mp.geoms:
        rs = [p.exterior] + list(p.interiors)
        polys.append('(' + ', '.join('(' + ', '.join('%s %s' % (num(x, 11), num(y, 11)) for x, y in r.coords) + ')'
                                     for r in rs) + ')')
    return 'MULTIPOLYGON (' + ', '.join(polys) + ')'


def star(rng, n, cx, cy, r, noise):
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        rr = r * (1 + noise * (rng.random() - 0.5))
        out.append((round(cx + rr * math.cos(a), 6), round(cy + rr * math.sin(a), 6)))
    return out


def scatter(rng, n, x0, y0, size):
    return [(round(x0 + size * rng.random(), 6), round(y0 + size * rng.random(), 6)) for _ in range(n)]


def fixtures():
    rng = random.Random(20261214)
    yield 'square-and-diamond', 1, [[(0, 0), (10, 0), (10, 10), (0, 10)]], [[(5, -3), (13, 5), (5, 13), (-3, 5)]]
    yield 'convex-pentagon-and-hexagon', 1, [[(0.3, 0.1), (7.1, 1.3), (8.2, 6.7), (3.9, 9.4), (-1.2, 5.3)]], \
        [[(2.2, -1.7), (9.6, 0.4), (11.3, 4.9), (7.7, 8.1), (1.4, 7.2), (-0.6, 2.9)]]
    yield 'concave-combs', 1, \
        [[(0, 0), (9.7, 0.2), (9.9, 6.1), (7.3, 6.2), (7.1, 2.3), (5.2, 2.1), (5.3, 6.4), (2.9, 6.3), (2.7, 2.2),
          (1.1, 2.4), (1.2, 6.6), (-0.1, 6.5)]], \
        [[(-1.3, 3.1), (11.2, 3.3), (11.1, 8.9), (-1.2, 8.7), (-1.1, 7.2), (8.6, 7.4), (8.4, 4.5), (-1.4, 4.6)]]
    yield 'self-intersecting-star-and-bowtie', 1, \
        [[(5.1, 0.2), (8.1, 9.3), (0.2, 3.6), (10.1, 3.7), (2.1, 9.4)]], \
        [[(-0.7, 1.1), (10.9, 8.3), (10.7, 1.3), (-0.9, 8.9)]]
    yield 'contours-with-holes', 1, \
        [[(0, 0), (20.3, 0.1), (20.1, 12.2), (0.2, 11.9)], [(2.1, 2.3), (8.2, 2.1), (8.1, 9.4), (2.3, 9.2)],
         [(11.4, 2.6), (17.9, 2.4), (18.1, 9.7), (11.6, 9.9)], [(4.1, 4.2), (6.3, 4.4), (6.2, 6.8), (4.3, 6.6)]], \
        [[(5.3, -3.1), (15.2, -2.9), (15.4, 15.1), (5.1, 14.8)], [(7.2, 5.1), (13.3, 5.3), (13.1, 7.9), (7.4, 7.7)]]
    yield 'shared-edges', 0, [[(0, 0), (4, 0), (4, 4), (0, 4)]], [[(4, 1), (8, 1), (8, 3), (4, 3)]]
    yield 'random-stars-2000', 1, [star(rng, 2000, 0, 0, 100, 0.3)], [star(rng, 1600, 60, 10, 90, 0.3)]
    yield 'random-stars-1000-with-hole', 1, [star(rng, 1000, 0, 0, 100, 0.6), star(rng, 300, 10, 5, 30, 0.2)], \
        [star(rng, 1200, -50, 40, 80, 0.5)]
    yield 'random-scatter-60', 1, [scatter(rng, 60, 0, 0, 100)], [scatter(rng, 60, 20, 20, 100)]


def main():
    ops = [('difference', lambda a, b: a.difference(b)), ('intersection', lambda a, b: a.intersection(b)),
           ('xor', lambda a, b: a.symmetric_difference(b)), ('union', lambda a, b: a.union(b))]
    for name, general, subject, clip in fixtures():
        a, b = even_odd(subject), even_odd(clip)
        print('fixture', name, general)
        print('subject', rings_wkt(subject))
        print('clip', rings_wkt(clip))
        for op, fn in ops:
            r = polygonal(fn(a, b))
            print(op, num(r.area, 17), result_wkt(r))


main()
