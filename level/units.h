#pragma once

// Units of the level: physics in metres and radians, drawing in pixels and
// degrees, the y axis pointing down in both.
constexpr float kPixelsPerMetre = 100.0f;
// A body angle of a radians turns its picture by a x this many degrees
// (clockwise on screen for positive a).
constexpr float kDegreesPerRadian = 57.2957763671875f;
