#include "tools/edit/reach.h"

#include <cmath>

namespace edit {

namespace {

constexpr double kStep = 1.0 / 60.0;  // one update

// A frame where "down" is the gravity's direction and "across" is square to it.
struct Frame {
    Vec origin;
    Vec down;
    Vec across;
    double g;
    Vec At(double a, double d) const {
        return {origin.x + across.x * a + down.x * d, origin.y + across.y * a + down.y * d};
    }
};

Frame FrameOf(Vec from, Vec gravity) {
    const double g = std::hypot(gravity.x, gravity.y);
    Frame f{from, {0.0, 1.0}, {1.0, 0.0}, g};
    if (g > 1e-9) {
        f.down = {gravity.x / g, gravity.y / g};
        f.across = {f.down.y, -f.down.x};
    }
    return f;
}

}  // namespace

double JumpHeight(double g) {
    return g > 1e-9 ? kJumpSpeed * kJumpSpeed / (2.0 * g) : 1e9;
}

Reach ReachFrom(Vec from, Vec gravity, double seconds) {
    const Frame f = FrameOf(from, gravity);
    Reach r;
    // The floor jump's upper edge: at distance a across, steering all the way
    // there takes a / 4.5 s; the centre can be no higher than the jump is by
    // then, nor higher than its top.
    const double top = JumpHeight(f.g);
    const double apexTime = f.g > 1e-9 ? kJumpSpeed / f.g : seconds;
    std::vector<Vec> right;
    for (double t = 0.0; t <= seconds + 1e-9; t += kStep) {
        const double rise = kJumpSpeed * t - f.g * t * t / 2.0;
        const double height = t < apexTime ? top : rise;
        right.push_back({kSteerSpeed * t, -height});
        if (t > apexTime && rise < 0.0) {
            break;  // back below the start: the edge is the falling path from here
        }
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        r.floorJump.push_back(f.At(-it->x, it->y));
    }
    for (const Vec& p : right) {
        r.floorJump.push_back(f.At(p.x, p.y));
    }
    for (double t = 0.0; t <= seconds + 1e-9; t += kStep) {
        const double across = kJumpSpeed * t;
        const double drop = f.g * t * t / 2.0;
        r.wallLeft.push_back(f.At(-across, drop));
        r.wallRight.push_back(f.At(across, drop));
        r.ceilingDrop.push_back(f.At(0.0, kJumpSpeed * t + drop));
    }
    return r;
}

}  // namespace edit
