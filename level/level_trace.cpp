#include "level/level_trace.h"

#include <cstdio>

#include "level/level_scene.h"

namespace replay {

std::string TraceLine(const LevelScene& s, int update) {
    const b2Vec2 p = s.playerBody->GetPosition();
    const b2Vec2 v = s.playerBody->GetLinearVelocity();
    char line[256];
    std::snprintf(line, sizeof line, "%d %.9g %.9g %.9g %.9g %.9g %.9g %c%c%c%c%c %zu\n", update,
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(s.groundNormal.x),
                  static_cast<double>(s.groundNormal.y), s.onSurface ? 'S' : '-',
                  s.jumping ? 'J' : '-', s.dying ? 'D' : '-', s.goalReached ? 'G' : '-',
                  s.menuOpen ? 'M' : '-', s.friendBodies.size());
    return line;
}

std::uint64_t HashTrace(std::uint64_t hash, const std::string& line) {
    for (const char c : line) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace replay
