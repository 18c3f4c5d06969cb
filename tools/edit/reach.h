#pragma once

// Where a jump can take the creature's centre, from the movement figures the
// replays measured (levels/README.md): it walks and steers at 4.5 m/s, leaves
// a floor or a ceiling at 6 m/s and a wall at 6 m/s straight out, and falls
// under the level's gravity. Paths are in world metres, y down.
#include <vector>

#include "tools/edit/statement.h"

namespace edit {

constexpr double kJumpSpeed = 6.0;   // m/s off any surface
constexpr double kSteerSpeed = 4.5;  // m/s across while in the air
constexpr double kBodyRadius = 0.4;  // centre to the surface clung to

struct Reach {
    // From a floor: the highest the centre can be at each distance across,
    // left end to right end, back down to the start's height.
    std::vector<Vec> floorJump;
    // From a wall, straight out to the left and to the right.
    std::vector<Vec> wallLeft;
    std::vector<Vec> wallRight;
    // From a ceiling: straight down (away from it).
    std::vector<Vec> ceilingDrop;
};

// The reach from `from` under `gravity` (m/s squared; a level without a
// gravity statement has (0, 10)), each path followed for `seconds`.
Reach ReachFrom(Vec from, Vec gravity, double seconds = 1.5);

// How high a straight jump from a floor rises under gravity g.
double JumpHeight(double g);

}  // namespace edit
