#pragma once

// Ground that looks like somewhere to land but kills: a face of solid ground
// that turns toward the level from past its bounds. The creature pops once its
// centre is 0.41 m outside the bounds, which is where its solid core would
// touch ground lying on the bounds' line: anything further out is drawn as
// ground the creature can never reach alive. A drop that kills should look
// like one (or the ground move inside the bounds).
#include <functional>
#include <string>
#include <vector>

#include "level/level_file.h"

// Warns once for each "polygon" record of `ground` (valid convex pieces) with
// such a face in sight of the level, given the "level" records `bounds` (the
// last one counts), at the ground record's place. `boundsNamed` is how the
// warning names the bounds ("3:1", or "bounds at 2:1" in a source's words).
void WarnGroundPastBounds(const std::vector<LevelFileRecord>& ground,
                          const std::vector<LevelFileRecord>& bounds,
                          const std::string& boundsNamed,
                          const std::function<void(TextPos, std::string)>& warn);
