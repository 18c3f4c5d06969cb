/*
 * Holds the game's speed, changed only through the check in SetGameSpeed, and spaces out updates
 * by adding up percentages.
 */
#include "shell/game_speed.h"

namespace {

int speed = kFullSpeed;

}  // namespace

bool IsGameSpeed(int percent) {
    return percent >= kSlowestSpeed && percent <= kFullSpeed && percent % kSpeedStep == 0;
}

int GameSpeed() {
    return speed;
}

void SetGameSpeed(int percent) {
    if (IsGameSpeed(percent)) {
        speed = percent;
    }
}

void SlowDown() {
    SetGameSpeed(speed - kSpeedStep);
}

void SpeedUp() {
    SetGameSpeed(speed + kSpeedStep);
}

bool UpdatePacer::Due(int percent) {
    credit += percent;
    if (credit < kFullSpeed) {
        return false;
    }
    // The rest is carried over: at 70 the credit goes 70 (skip), 140 (update, 40 left), 110
    // (update, 10 left).
    credit -= kFullSpeed;
    return true;
}
