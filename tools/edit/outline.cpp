/*
 * Computes the snapping, area, crossing and distance answers the editor needs, as plain functions
 * without shared state. The sign of a cross product tells on which side of a line a point lies;
 * SegmentsMeet builds on that, and IsSimple runs it over pairs of edges.
 */
#include "tools/edit/outline.h"

#include <algorithm>
#include <cmath>

namespace edit {

namespace {

// Points closer than this are one point to the builder.
constexpr double kWeld = 0.01;

double Cross(Vec o, Vec a, Vec b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tiny values count as zero, so rounding noise does not put a point on the line to one side of it.
int Side(double c) {
    constexpr double kEps = 1e-12;
    return c > kEps ? 1 : (c < -kEps ? -1 : 0);
}

// This tests only the box around a and b, so it means "on the segment" only for a point already
// known to be on their line.
bool Within(Vec a, Vec b, Vec p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

}  // namespace

double Snap(double v) {
    // Whole tenths: the result prints as the grid value it stands for.
    return std::round(v / kGrid) / 10.0;
}

Vec Snap(Vec p) {
    return {Snap(p.x), Snap(p.y)};
}

std::vector<Vec> RectCorners(const Statement& s) {
    // The statement must hold two opposite corners; (0,0) and (4,2) give (0,0), (4,0), (4,2),
    // (0,2).
    const Vec a = s.points[0];
    const Vec b = s.points[1];
    return {a, {b.x, a.y}, b, {a.x, b.y}};
}

double SignedArea(const std::vector<Vec>& poly) {
    double a = 0.0;
    // The shoelace sum: the corners (0,0), (4,0), (4,2), (0,2) add up to 16, so the area is 8. The
    // reverse order gives -8.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec p = poly[i];
        const Vec q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2.0;
}

bool SegmentsMeet(Vec a, Vec b, Vec c, Vec d) {
    const int d1 = Side(Cross(c, d, a));
    const int d2 = Side(Cross(c, d, b));
    const int d3 = Side(Cross(a, b, c));
    const int d4 = Side(Cross(a, b, d));
    // Each segment has its ends strictly on both sides of the other. Touching ends and overlaps on
    // one line give a zero side and are handled below.
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        return true;
    }
    return (d1 == 0 && Within(c, d, a)) || (d2 == 0 && Within(c, d, b)) ||
           (d3 == 0 && Within(a, b, c)) || (d4 == 0 && Within(a, b, d));
}

bool IsSimple(const std::vector<Vec>& poly) {
    const std::size_t n = poly.size();
    if (n < 3 || std::fabs(SignedArea(poly)) < 1e-6) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec a = poly[i];
        const Vec b = poly[(i + 1) % n];
        if (std::hypot(a.x - b.x, a.y - b.y) < kWeld) {
            return false;
        }
        // Neighbours share a corner; they must not fold back over each other.
        const Vec c = poly[(i + 2) % n];
        // A corner in the middle of a straight run is allowed. Going (0,0), (4,0), (2,0) turns
        // back, with a dot product of -8, and is refused.
        if (Side(Cross(a, b, c)) == 0 &&
            (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) {
            return false;
        }
        // Starting at i + 2 skips the next edge, which shares a corner, and compares each
        // remaining pair once.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;  // the closing edge is the first edge's neighbour
            }
            if (SegmentsMeet(a, b, poly[j], poly[(j + 1) % n])) {
                return false;
            }
        }
    }
    return true;
}

bool PointInPolygon(Vec p, const std::vector<Vec>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec a = poly[i];
        const Vec b = poly[j];
        // Counts the edges crossed by a ray towards greater x. The strict comparison on one side
        // only makes a shared corner count properly and skips level edges, which would divide by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

double Distance(Vec a, Vec b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double DistanceToSegment(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is where p falls along the segment, 0 at a and 1 at b. For p (5,3) and the segment (0,0)
    // to (4,0) it is 1.25, clamped to 1, so the distance is measured to b. A segment of no length
    // uses a.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace edit
