#pragma once

// Units of the level: physics in metres and radians, drawing in pixels and
// degrees, the y axis pointing down in both.
#include <box2d/b2_math.h>
#include <SFML/System/Vector2.hpp>

constexpr float kPixelsPerMetre = 100.0f;
// A body angle of a radians turns its picture by a x this many degrees
// (clockwise on screen for positive a).
constexpr float kDegreesPerRadian = 57.2957763671875f;

// Where a point of the world (metres) is drawn (pixels).
inline sf::Vector2f ToPixels(const b2Vec2& v) {
    return sf::Vector2f(v.x * kPixelsPerMetre, v.y * kPixelsPerMetre);
}
