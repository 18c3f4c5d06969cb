#pragma once

// The creature's movement and body figures, and the update step: the game,
// the level checker and the editor's reach all read them from here.

// One update of the level: the game clock's step and the fixed physics step,
// in seconds, and the solver's iterations.
constexpr double kUpdateSeconds = 1.0 / 60.0;
constexpr float kTimeStep = static_cast<float>(kUpdateSeconds);
constexpr int kVelocityIterations = 4;
constexpr int kPositionIterations = 2;

constexpr float kSteerSpeed = 4.5f;  // m/s along the steering direction, while clinging
constexpr float kJumpSpeed = 6.0f;   // m/s along the surface's normal: the whole new velocity
constexpr float kInwardPull = 1.0f;  // m/s into the surface clung to

constexpr float kCoreRadius = 0.4f;      // metres: the creature's solid circle
constexpr float kHaloRadius = 0.6f;      // metres: the sensor around it that clings and touches
constexpr float kFriendRadius = 0.4f;    // metres: a friend's sensor circle
constexpr float kGoalRadius = 0.5f;      // metres: the goal's sensor circle
constexpr float kObstacleRadius = 1.0f;  // metres: an obstacle's sensor circle
constexpr float kRotaterSpeed = 1.0f;    // m/s a rotater travels along x
