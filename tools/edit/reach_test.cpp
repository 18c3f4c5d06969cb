#include "tools/edit/reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using edit::Vec;

// The highest point of a path (smallest y) and its width across x.
double Top(const std::vector<Vec>& path) {
    double y = path.front().y;
    for (const Vec& p : path) {
        y = std::min(y, p.y);
    }
    return y;
}

// Where a path crosses x, by its first two points around it.
double YAt(const std::vector<Vec>& path, double x) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec a = path[i - 1];
        const Vec b = path[i];
        if ((a.x - x) * (b.x - x) <= 0.0 && a.x != b.x) {
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
    }
    return NAN;
}

// The figures levels/README.md records from the replays.
TEST(Reach, MatchesTheMeasuredJumps) {
    const struct {
        double g;
        double rise;  // a straight jump from a floor, metres
        double tolerance;
    } cases[] = {{10.0, 1.8, 0.05}, {6.0, 2.95, 0.1}, {15.0, 1.15, 0.1}};
    for (const auto& c : cases) {
        const edit::Reach r = edit::ReachFrom({5.0, 3.0}, {0.0, c.g});
        EXPECT_NEAR(3.0 - Top(r.floorJump), c.rise, c.tolerance) << "gravity " << c.g;
        // Symmetric about the start.
        EXPECT_NEAR(r.floorJump.front().x - 5.0, 5.0 - r.floorJump.back().x, 1e-9);
    }
    const edit::Reach r = edit::ReachFrom({0.0, 0.0}, {0.0, 10.0});
    // Lands 1.2 s after leaving the floor, steered 4.5 m/s all the way.
    EXPECT_NEAR(r.floorJump.back().x, 5.4, 0.1);
    // Off a wall 3 m across drops 1.25 m.
    EXPECT_NEAR(YAt(r.wallRight, 3.0), 1.25, 0.02);
    EXPECT_NEAR(YAt(r.wallLeft, -3.0), 1.25, 0.02);
    // Off a ceiling: straight down.
    EXPECT_NEAR(r.ceilingDrop.back().x, 0.0, 1e-9);
    EXPECT_GT(r.ceilingDrop.back().y, 5.0);
}

TEST(Reach, TurnsWithTheGravity) {
    // Gravity pulling to the right: a floor jump rises to the left.
    const edit::Reach r = edit::ReachFrom({0.0, 0.0}, {10.0, 0.0});
    double left = 0.0;
    for (const Vec& p : r.floorJump) {
        left = std::min(left, p.x);
    }
    EXPECT_NEAR(left, -1.8, 0.05);
}

}  // namespace
