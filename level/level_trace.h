#pragma once

// One update of a running level as a line of text, and the hash of a run's
// lines: what the replay tool prints and checks, and what a level shown in the
// game is compared by.
#include <cstdint>
#include <string>

class LevelScene;

namespace replay {

constexpr std::uint64_t kTraceHashStart = 14695981039346656037ull;

// "update x y vx vy nx ny SJDGM friends-left" (format in docs/replay-format.md).
std::string TraceLine(const LevelScene& scene, int update);
// Folds a line into a run's hash (FNV-1a, 64 bits).
std::uint64_t HashTrace(std::uint64_t hash, const std::string& line);

}  // namespace replay
