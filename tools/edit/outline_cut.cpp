/*
 * Cuts a ground outline along a line and joins two outlines along a shared edge, first as plain
 * geometry and then as changes to a level document. SplitGround and JoinGround check the chosen
 * items, turn them into corners with OutlineOf, run SplitOutline or JoinOutlines, and write the
 * result back through GroundFrom inside one Together call. Both geometry routines tidy their
 * results before Refusal sees them, so leftover points on a straight line do not count as short
 * edges. A refusal puts its reason in why and returns false before the document is touched.
 */
#include "tools/edit/outline_cut.h"

#include <algorithm>
#include <cmath>

#include "tools/edit/outline.h"

namespace edit {

namespace {

constexpr double kSame = 1e-6;  // metres: one point

bool Same(Vec a, Vec b) {
    return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame;
}

double Cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

Vec Minus(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}

double Millimetres(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Drops repeated corners, folds back on themselves and corners in a straight
// line, until none is left.
std::vector<Vec> Tidied(std::vector<Vec> p) {
    // Each removal gives the corners around it new neighbours, so the scan starts again from the
    // first corner. For (0,0), (1,0), (2,0), (2,2), (0,2) the corner (1,0) has cross product 0 and
    // goes. An outline with no area can end with two points, which Refusal turns down.
    for (bool changed = true; changed && p.size() >= 3;) {
        changed = false;
        for (std::size_t k = 0; k < p.size() && p.size() >= 3; ++k) {
            const Vec prev = p[(k + p.size() - 1) % p.size()];
            const Vec here = p[k];
            const Vec next = p[(k + 1) % p.size()];
            const bool repeated = Same(here, next);
            const bool straight = std::fabs(Cross(Minus(here, prev), Minus(next, here))) < kSame;
            if (repeated || straight) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(k));
                changed = true;
                break;
            }
        }
    }
    return p;
}

// Why a piece cannot stand, or "" when it can.
std::string Refusal(const std::vector<Vec>& piece) {
    if (piece.size() < 3 || std::fabs(SignedArea(piece)) < kSame) {
        return "a piece would have no area";
    }
    for (std::size_t k = 0; k < piece.size(); ++k) {
        const Vec a = piece[k];
        const Vec b = piece[(k + 1) % piece.size()];
        if (std::hypot(a.x - b.x, a.y - b.y) < 0.01) {
            return "a piece would have an edge under 1 cm, which the builder refuses";
        }
    }
    return IsSimple(piece) ? "" : "a piece would cross itself, which the builder refuses";
}

// The outline with the other's corners that lie inside its edges added there.
std::vector<Vec> WithCornersOf(const std::vector<Vec>& p, const std::vector<Vec>& other) {
    std::vector<Vec> out;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Vec a = p[k];
        const Vec b = p[(k + 1) % p.size()];
        out.push_back(a);
        std::vector<std::pair<double, Vec>> on;
        const Vec d = Minus(b, a);
        const double len2 = d.x * d.x + d.y * d.y;
        for (const Vec& c : other) {
            // How far along the edge c projects, 0 at a and 1 at b. An edge of no length gives
            // 0/0, and NaN fails both comparisons, so nothing is added.
            const double t = ((c.x - a.x) * d.x + (c.y - a.y) * d.y) / len2;
            if (t > 0.0 && t < 1.0 && !Same(c, a) && !Same(c, b) &&
                DistanceToSegment(c, a, b) < kSame) {
                on.push_back({t, c});
            }
        }
        // The added corners must follow the edge from a to b, or the outline would double back. On
        // the edge (0,0) to (4,0), corners at x 3 and 1 get t 0.75 and 0.25 and go in as 1, then
        // 3.
        std::sort(on.begin(), on.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& c : on) {
            out.push_back(c.second);
        }
    }
    return out;
}

}  // namespace

std::vector<Vec> OutlineOf(const Statement& s) {
    return s.kind == Kind::Box ? RectCorners(s) : s.points;
}

bool IsSplittable(Kind kind) {
    return kind == Kind::Ground || kind == Kind::Box;
}

Statement GroundFrom(const std::vector<Vec>& outline, bool boxes) {
    Statement s;
    s.kind = Kind::Ground;
    s.points = outline;
    if (!boxes || outline.size() != 4) {
        return s;
    }
    double x1 = outline[0].x, x2 = x1, y1 = outline[0].y, y2 = y1;
    for (const Vec& p : outline) {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y);
        y2 = std::max(y2, p.y);
    }
    for (const Vec& p : outline) {
        // The comparison is exact: a rectangle turned even slightly stays a ground outline,
        // because a box stores just its least and greatest corner and would lose the turn.
        if ((p.x != x1 && p.x != x2) || (p.y != y1 && p.y != y2)) {
            return s;  // not upright
        }
    }
    s.kind = Kind::Box;
    s.points = {{x1, y1}, {x2, y2}};
    return s;
}

bool SplitOutline(const std::vector<Vec>& outline, Vec from, Vec to, std::vector<Vec>* first,
                  std::vector<Vec>* second, std::string* why) {
    struct Hit {
        std::size_t edge;
        double along;  // 0 at `from`, 1 at `to`
        Vec at;
    };
    std::vector<Hit> hits;
    const Vec d = Minus(to, from);
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec p = outline[i];
        const Vec e = Minus(outline[(i + 1) % n], p);
        const double denom = Cross(d, e);
        // The line is parallel to this edge, so there is no single crossing and denom cannot be
        // divided by. A drag that ends where it began has d = 0 and is refused here at the first
        // edge.
        if (std::fabs(denom) < 1e-12) {
            if (std::fabs(Cross(Minus(p, from), d)) < 1e-9) {
                *why = "the line runs along an edge: draw it across the ground";
                return false;
            }
            continue;
        }
        // Solves from + d * t = p + e * u. For the line (1,-1) to (1,5) and the edge (0,0) to
        // (4,0), t is -4 / -24 = 1/6 and u is -6 / -24 = 0.25, so they meet at (1,0).
        const double t = Cross(Minus(p, from), e) / denom;
        const double u = Cross(Minus(p, from), d) / denom;
        // A corner counts once: as the start of the edge leaving it.
        if (u >= 0.0 && u < 1.0) {
            hits.push_back({i, t, {Millimetres(p.x + e.x * u), Millimetres(p.y + e.y * u)}});
        }
    }
    // Along the line, in and out of the ground by turns; the drag picks the
    // stretch inside it touches, so it need not reach past the far edge.
    std::sort(hits.begin(), hits.end(),
              [](const Hit& l, const Hit& r) { return l.along < r.along; });
    if (hits.size() % 2 != 0) {
        *why = "the line touches a corner: move it a little";
        return false;
    }
    std::vector<std::size_t> touched;
    // Sorted hits pair up as entry and exit, and a pair counts when its stretch overlaps 0 to 1,
    // the drag itself. With hits at -0.2, 0.3, 1.4 and 2.0 the first pair is touched; the second
    // begins past the end of the drag.
    for (std::size_t k = 0; k + 1 < hits.size(); k += 2) {
        if (hits[k + 1].along >= 0.0 && hits[k].along <= 1.0) {
            touched.push_back(k);
        }
    }
    if (touched.size() != 1) {
        *why = touched.empty()
                   ? "the line must cross the ground"
                   : "the line crosses the ground's edge " + std::to_string(touched.size() * 2) +
                         " times: draw it across one part only";
        return false;
    }
    Hit x = hits[touched[0]];
    Hit y = hits[touched[0] + 1];
    // The two walks below need the lower edge number first; otherwise the first would collect no
    // corners.
    if (x.edge > y.edge) {
        std::swap(x, y);
    }
    const Vec mid = {(x.at.x + y.at.x) / 2.0, (x.at.y + y.at.y) / 2.0};
    if (x.edge == y.edge || !PointInPolygon(mid, outline)) {
        *why = "the line runs outside the ground between its crossings";
        return false;
    }
    std::vector<Vec> a = {x.at};
    for (std::size_t k = x.edge + 1; k <= y.edge; ++k) {
        a.push_back(outline[k]);
    }
    a.push_back(y.at);
    std::vector<Vec> b = {y.at};
    // Runs past the last corner and round to the start. With n = 4 and crossings on edges 0 and 2,
    // the first piece takes corners 1 and 2 and this one takes 3 and 0, so both keep the outline's
    // winding.
    for (std::size_t k = y.edge + 1; k < n + x.edge + 1; ++k) {
        b.push_back(outline[k % n]);
    }
    b.push_back(x.at);
    a = Tidied(a);
    b = Tidied(b);
    // The piece further left (then further up) first: it keeps the line.
    const auto least = [](const std::vector<Vec>& p) {
        Vec l = p.empty() ? Vec{} : p[0];
        for (const Vec& v : p) {
            l = {std::min(l.x, v.x), std::min(l.y, v.y)};
        }
        return l;
    };
    const Vec la = least(a);
    const Vec lb = least(b);
    if (lb.x < la.x || (lb.x == la.x && lb.y < la.y)) {
        std::swap(a, b);
    }
    for (const std::vector<Vec>* piece : {&a, &b}) {
        *why = Refusal(*piece);
        if (!why->empty()) {
            return false;
        }
    }
    *first = a;
    *second = b;
    return true;
}

bool JoinOutlines(const std::vector<Vec>& a, const std::vector<Vec>& b, std::vector<Vec>* joined,
                  std::string* why) {
    std::vector<Vec> q = b;
    // Outlines wound the same way walk a shared edge in opposite directions, which the search
    // below relies on.
    if ((SignedArea(a) > 0.0) != (SignedArea(q) > 0.0)) {
        std::reverse(q.begin(), q.end());
    }
    // Each outline takes in the other's corners, so an edge shared in part becomes a whole edge in
    // both. Where one side runs along x = 2 from y 0 to 2 and the other from 1 to 3, they gain
    // (2,1) and (2,2) and both have the edge between.
    const std::vector<Vec> p = WithCornersOf(a, q);
    q = WithCornersOf(q, a);
    const std::size_t np = p.size();
    const std::size_t nq = q.size();
    for (std::size_t i = 0; i < np; ++i) {
        for (std::size_t j = 0; j < nq; ++j) {
            // An edge both have, walked the other way round by the second.
            if (!Same(p[i], q[(j + 1) % nq]) || !Same(p[(i + 1) % np], q[j])) {
                continue;
            }
            std::vector<Vec> out;
            // Takes p from one end of the shared edge right round to the other, then q without the
            // two corners it shares there. Two rectangles sharing a whole edge give 4 + 2 = 6
            // corners, and Tidied drops those left in a straight line.
            for (std::size_t k = 0; k < np; ++k) {
                out.push_back(p[(i + 1 + k) % np]);
            }
            for (std::size_t k = 0; k + 2 < nq; ++k) {
                out.push_back(q[(j + 2 + k) % nq]);
            }
            out = Tidied(out);
            const double area = std::fabs(SignedArea(a)) + std::fabs(SignedArea(b));
            if (std::fabs(std::fabs(SignedArea(out)) - area) > 1e-4) {
                *why = "the two overlap: ground joins only where it touches along an edge";
                return false;
            }
            *why = Refusal(out);
            if (!why->empty()) {
                *why = "the joined ground would cross itself (it touches in more than one place)";
                return false;
            }
            *joined = out;
            return true;
        }
    }
    *why = "the two do not touch along an edge";
    return false;
}

bool SplitGround(LevelDocument& doc, std::size_t item, Vec from, Vec to, std::string* why) {
    if (item >= doc.Items().size() || !IsSplittable(doc.Items()[item].s.kind)) {
        *why = "select ground (an outline or a box) to split";
        return false;
    }
    const Statement s = doc.Items()[item].s;
    std::vector<Vec> first;
    std::vector<Vec> second;
    if (!SplitOutline(OutlineOf(s), from, to, &first, &second, why)) {
        return false;
    }
    const bool boxes = s.kind == Kind::Box;
    return doc.Together([&] {
        return doc.Change(item, GroundFrom(first, boxes)) && doc.Add(GroundFrom(second, boxes));
    });
}

bool JoinGround(LevelDocument& doc, std::size_t a, std::size_t b, std::string* why) {
    const std::size_t n = doc.Items().size();
    if (a >= n || b >= n || a == b || !IsSplittable(doc.Items()[a].s.kind) ||
        !IsSplittable(doc.Items()[b].s.kind)) {
        *why = "select two pieces of ground (outlines or boxes) to join";
        return false;
    }
    const Statement& sa = doc.Items()[a].s;
    const Statement& sb = doc.Items()[b].s;
    std::vector<Vec> joined;
    if (!JoinOutlines(OutlineOf(sa), OutlineOf(sb), &joined, why)) {
        return false;
    }
    const Statement next = GroundFrom(joined, sa.kind == Kind::Box && sb.kind == Kind::Box);
    // Change runs before Delete so that a still names the item checked above, whatever deleting
    // does to the numbering. The new statement is finished before either, since sa and sb refer
    // into the document.
    return doc.Together([&] { return doc.Change(a, next) && doc.Delete(b); });
}

}  // namespace edit
