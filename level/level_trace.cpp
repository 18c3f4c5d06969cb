#include "level/level_trace.h"

#include <charconv>
#include <initializer_list>

#include "level/level_scene.h"

namespace replay {

namespace {

// Appends a number as printf's "%.9g" spells it (the standard says
// to_chars with a precision does exactly that), without printf's cost: a
// replay or a timing check writes six of them for every update it plays.
void Put(std::string* line, double value) {
    char text[32];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    line->append(text, r.ptr);
    line->push_back(' ');
}

template <typename Int>
void PutInt(std::string* line, Int value) {
    char text[24];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    line->append(text, r.ptr);
}

}  // namespace

std::string TraceLine(const LevelScene& s, int update) {
    const b2Vec2 p = s.playerBody->GetPosition();
    const b2Vec2 v = s.playerBody->GetLinearVelocity();
    std::string line;
    line.reserve(128);
    PutInt(&line, update);
    line.push_back(' ');
    for (const float x : {p.x, p.y, v.x, v.y, s.groundNormal.x, s.groundNormal.y}) {
        Put(&line, static_cast<double>(x));
    }
    line.push_back(s.onSurface ? 'S' : '-');
    line.push_back(s.jumping ? 'J' : '-');
    line.push_back(s.dying ? 'D' : '-');
    line.push_back(s.goalReached ? 'G' : '-');
    line.push_back(s.menuOpen ? 'M' : '-');
    line.push_back(' ');
    PutInt(&line, s.friendBodies.size());
    line.push_back('\n');
    return line;
}

std::uint64_t HashTrace(std::uint64_t hash, const std::string& line) {
    for (const char c : line) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace replay
