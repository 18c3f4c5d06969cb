#pragma once

// Every clock of the game reads one time source: the real steady clock while
// playing, or a simulated one that a test or the replay tool advances by hand.
// Nothing in the game reads the wall clock behind this source's back.
namespace gametime {

// Seconds since an arbitrary start, from the current source.
double Now();

// Switches to simulated time (starting where the game's time stands now) or
// back to the steady clock, which then goes on from the simulated reading: no
// clock of the game sees time jump either way.
void UseSimulatedTime(bool simulated);
bool IsSimulated();

// Switches to simulated time reading `seconds` now. Runs that must repeat
// exactly (replays) start every time from the same reading, so that the
// rounding of the clock's sums is the same too.
void StartSimulatedTime(double seconds);

// Moves simulated time forward; ignored while the real clock is in use.
void Advance(double seconds);

// Waits for the given time: sleeps on the real clock, advances the simulated one.
void Sleep(double seconds);

}  // namespace gametime

// A restartable stopwatch on the game's time source.
class GameClock {
  public:
    GameClock();
    // Seconds since construction or the last Restart.
    float ElapsedSeconds() const;
    // Restarts from zero and returns the time elapsed before the restart.
    float Restart();

  private:
    double start;
};
