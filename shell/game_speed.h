#pragma once

// The game's speed, for players who need more time to react: 100 % as
// designed, down to 50 % in steps of 10. The world still steps 1/60 s per
// update; only the updates come further apart in real time, and the game's
// clock slows with them, so the timed sequences take as many updates as at
// full speed. Like the volume it is never stored.
constexpr int kFullSpeed = 100;
constexpr int kSlowestSpeed = 50;
constexpr int kSpeedStep = 10;

// Whether the game can run at this many percent.
bool IsGameSpeed(int percent);
int GameSpeed();
// Ignored unless IsGameSpeed(percent).
void SetGameSpeed(int percent);
// One step slower or faster, never past 50 % or 100 %.
void SlowDown();
void SpeedUp();

// Which passes of the main loop update a scene that runs at the game's speed:
// at p %, p of every hundred passes, spread evenly; at 100 % every pass.
class UpdatePacer {
  public:
    bool Due(int percent);

  private:
    int credit = 0;
};
