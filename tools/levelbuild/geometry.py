"""Polygon helpers for the level builder.

Coordinates are metres with y pointing down. A polygon with a positive
signed area (the usual shoelace formula on the raw coordinates) runs
counter-clockwise in those coordinates, which looks clockwise on screen:
that is the order the physics wants for its convex pieces.

split_convex() turns any simple polygon (concave allowed, either order) into
convex pieces of at most 8 vertices: ear clipping, then Hertel-Mehlhorn
merging of neighbouring pieces while the union stays convex and small.
"""

import math

EPS = 1e-9
# Points closer than this are one point; the physics welds below 0.0025 m.
WELD = 0.01
MAX_VERTICES = 8


def signed_area(poly):
    a = 0.0
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        a += x0 * y1 - x1 * y0
    return a / 2


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def clean(poly, tol=1e-6):
    """Drops repeated points and points on a straight line between their
    neighbours; returns the polygon with a positive signed area."""
    pts = []
    for p in poly:
        p = (float(p[0]), float(p[1]))
        if not pts or math.hypot(p[0] - pts[-1][0], p[1] - pts[-1][1]) > WELD:
            pts.append(p)
    while len(pts) > 1 and math.hypot(pts[0][0] - pts[-1][0], pts[0][1] - pts[-1][1]) <= WELD:
        pts.pop()
    changed = True
    while changed and len(pts) >= 3:
        changed = False
        for i in range(len(pts)):
            a, b, c = pts[i - 1], pts[i], pts[(i + 1) % len(pts)]
            lab = math.hypot(b[0] - a[0], b[1] - a[1])
            lbc = math.hypot(c[0] - b[0], c[1] - b[1])
            # Collinear when b lies within tol (metres) of the line a-c.
            lac = math.hypot(c[0] - a[0], c[1] - a[1])
            if lac < EPS or abs(cross(a, b, c)) / lac < tol * max(1.0, lab + lbc) and (
                (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) > 0
            ):
                del pts[i]
                changed = True
                break
    if len(pts) >= 3 and signed_area(pts) < 0:
        pts.reverse()
    return pts


def is_convex(poly):
    """True when every turn goes the same (positive) way, no straight angles."""
    n = len(poly)
    if n < 3:
        return False
    for i in range(n):
        if cross(poly[i - 1], poly[i], poly[(i + 1) % n]) <= EPS:
            return False
    return True


def _point_in_triangle(p, a, b, c):
    return cross(a, b, p) >= -EPS and cross(b, c, p) >= -EPS and cross(c, a, p) >= -EPS


def triangulate(poly):
    """Ear clipping of a simple polygon with positive area: index triples."""
    idx = list(range(len(poly)))
    tris = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        n = len(idx)
        best = None
        for k in range(n):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % n]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if cross(a, b, c) <= EPS:
                continue
            if any(_point_in_triangle(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            # Prefer fat ears: fewer slivers to merge later.
            la = math.hypot(b[0] - a[0], b[1] - a[1])
            lb = math.hypot(c[0] - b[0], c[1] - b[1])
            lc = math.hypot(a[0] - c[0], a[1] - c[1])
            quality = cross(a, b, c) / max(EPS, (la + lb + lc) ** 2)
            if best is None or quality > best[0]:
                best = (quality, k)
        if best is None:
            raise ValueError("polygon is not simple: %r" % (poly,))
        k = best[1]
        tris.append((idx[k - 1], idx[k], idx[(k + 1) % n]))
        del idx[k]
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def _merge(pa, pb, i, j):
    """Union of two index polygons sharing the edge (i, j) (i->j in pa)."""
    ka = pa.index(i)
    kb = pb.index(j)
    # pa: ... i j ... ; pb runs j ... i. Walk pa from j to i, then pb from i to j.
    out = []
    n = len(pa)
    k = (ka + 1) % n
    while True:
        out.append(pa[k])
        if pa[k] == i:
            break
        k = (k + 1) % n
    m = len(pb)
    k = (kb + 1) % m
    while pb[k] != i:
        k = (k + 1) % m
    k = (k + 1) % m
    while pb[k] != j:
        out.append(pb[k])
        k = (k + 1) % m
    return out


def split_convex(poly, max_vertices=MAX_VERTICES):
    """Convex pieces (lists of points, positive area, no collinear points)."""
    pts = clean(poly)
    if len(pts) < 3:
        return []
    if is_convex(pts) and len(pts) <= max_vertices:
        return [pts]
    pieces = [list(t) for t in triangulate(pts)]
    merged = True
    while merged:
        merged = False
        # Shared edges, longest first: removing long diagonals first gives
        # fewer, fatter pieces.
        edges = []
        owner = {}
        for pi, piece in enumerate(pieces):
            for k in range(len(piece)):
                a, b = piece[k], piece[(k + 1) % len(piece)]
                owner[(a, b)] = pi
        for (a, b), pi in owner.items():
            pj = owner.get((b, a))
            if pj is not None and pi < pj:
                length = math.hypot(pts[a][0] - pts[b][0], pts[a][1] - pts[b][1])
                edges.append((length, pi, pj, a, b))
        edges.sort(reverse=True)
        for _, pi, pj, a, b in edges:
            cand = _merge(pieces[pi], pieces[pj], a, b)
            cpts = clean([pts[k] for k in cand])
            if len(cpts) <= max_vertices and is_convex(cpts) and abs(signed_area(cpts) - signed_area([pts[k] for k in cand])) < 1e-9:
                # Keep only the indices whose points survived cleaning.
                keep = set(cpts)
                pieces[pi] = [k for k in cand if pts[k] in keep]
                del pieces[pj]
                merged = True
                break
    out = []
    for piece in pieces:
        p = clean([pts[k] for k in piece])
        if len(p) >= 3:
            out.append(p)
    return out


def bbox(polys):
    xs = [x for p in polys for x, _ in p]
    ys = [y for p in polys for _, y in p]
    return min(xs), min(ys), max(xs), max(ys)


def point_in_polygon(x, y, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        if (y0 <= y < y1) or (y1 <= y < y0):
            if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
    return inside


def distance_to_polygon(x, y, poly):
    best = float("inf")
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        L2 = dx * dx + dy * dy
        t = 0.0 if L2 < EPS else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / L2))
        best = min(best, math.hypot(x - x0 - t * dx, y - y0 - t * dy))
    return best
