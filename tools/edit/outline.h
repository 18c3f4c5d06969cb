#pragma once

// Plane geometry for the editor: the 0.1 m grid and the rules that keep a
// ground outline a simple polygon, the only kind the builder can split.
#include <vector>

#include "tools/edit/statement.h"

namespace edit {

constexpr double kGrid = 0.1;  // metres

// The nearest grid line.
double Snap(double v);
Vec Snap(Vec p);

// The four corners of a rectangle statement, clockwise on screen from (x1, y1).
std::vector<Vec> RectCorners(const Statement& s);

double SignedArea(const std::vector<Vec>& poly);
// Three corners or more, none closer than 1 cm to the next, no two edges
// meeting except neighbours at their shared corner, and an area.
bool IsSimple(const std::vector<Vec>& poly);
bool PointInPolygon(Vec p, const std::vector<Vec>& poly);
double Distance(Vec a, Vec b);
double DistanceToSegment(Vec p, Vec a, Vec b);
// Whether segments a-b and c-d share a point.
bool SegmentsMeet(Vec a, Vec b, Vec c, Vec d);

}  // namespace edit
