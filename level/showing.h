#pragma once

// "Show me how": the replay that proves a level, played in the window from
// the level's start. It steers until the player steers or jumps; from that
// update on the run is the player's, from the state the replay reached.
#include <cstddef>
#include <string>

#include "level/replay_file.h"
#include "shell/game_clock.h"

class Showing {
  public:
    // The replay beside a level's file: "01/01_01.lvl" -> "01/01_01.replay".
    static std::string ReplayPathFor(const std::string& levelPath);

    // Reads the level's replay; false when it has none or it cannot be read.
    bool Load(const std::string& levelPath);
    // The replay's first update comes next.
    void Begin();
    // The player steers from now on (or the level is left).
    void Stop() { active = false; }
    bool Active() const { return active; }
    // What the replay gives the update to come: nothing once its updates are over.
    replay::Input Input() const;
    bool InputLeft() const { return update < script.updates.size(); }
    void Next() { ++update; }

    // The goal was touched while the replay steered: the finish is not the player's.
    void SawGoal() { goalShown = true; }
    bool GoalShown() const { return goalShown; }

    // A level without a replay says so for a few seconds.
    void NoteMissing();
    bool MissingNoted() const;
    void Forget();  // a new visit to a level: nothing shown, nothing noted

  private:
    replay::Replay script;
    std::size_t update = 0;
    bool active = false;
    bool goalShown = false;
    bool missing = false;
    GameClock missingClock;
};
