#pragma once

// How the checker's messages write a place in the level: "(9, 3)", in metres.
#include <box2d/box2d.h>

#include <cstdio>
#include <string>

// `significant` digits of each coordinate: a point the checker found along a
// face reads better rounded ("(24.9, -10)") than to the last millimetre.
inline std::string Metres(b2Vec2 p, int significant = 6) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.*g, %.*g)", significant, static_cast<double>(p.x),
                  significant, static_cast<double>(p.y));
    return text;
}
