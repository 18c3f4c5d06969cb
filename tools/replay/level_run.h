#pragma once

// Plays the real level scene one main-loop pass per update, on the game's
// simulated clock, each update given its input directly (not as key events),
// and watches what the run shows. The replay tool plays and
// records replays with it; the level editor's test play runs on it too.
#include <SFML/Window/Event.hpp>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/level_trace.h"
#include "level/movement.h"
#include "level/replay_file.h"

struct LevelRecord;

namespace replay {

struct Outcome {
    int updates = 0;
    int friends = 0;
    int deaths = 0;
    int goalUpdate = -1;  // the update after which the goal was reached
    int doneUpdate = -1;  // the update in which the next level was entered
    bool left = false;    // the level was left through its menu
    std::uint64_t hash = kTraceHashStart;
};

// What a playback of this run must show: what the run showed.
Expectations ExpectationsOf(const Outcome& outcome);

// The input a person gives in one update: the actions held now, and the
// presses among the update's events (which the caller hands to the game).
// The stick is not recorded.
Input PlayerInput(const std::vector<sf::Event>& events);

class LevelRun {
  public:
    // Over the title menu (already alone on the stack) the level is started as
    // the menu starts it; otherwise an idle scene stands in for the menu.
    LevelRun(const std::string& level, int chapter, int number, std::ostream* traceOut,
             bool overTitleMenu = false);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Whether keys are bound to the actions of `used` (a mask), as a person
    // playing the replay would need; false with a message when one has none.
    bool ResolveKeys(std::uint8_t used, std::string* error);
    // One update from the replay's input, through the level's one update
    // step. `draw`: the game's whole main-loop pass, drawn and shown at the
    // window's pace.
    void Step(const Input& input, bool draw = false);
    // The update's time passes; what it did is looked at.
    void AfterUpdate();

    bool Finished() const;
    bool GoalUnderWay() const { return outcome.goalUpdate >= 0 && !Finished(); }
    // Draws the scene on top and saves the window's picture.
    void Shoot(const std::string& path);

    Outcome outcome;

  private:
    void Observe();

    std::ostream* trace;
    bool overTitle;
    LevelRecord* record = nullptr;
    std::size_t initialFriends = 0;
    bool wasDying = false;
};

// After the input ends with the finish under way, the run goes on (nothing
// held) until the next level is entered; the finish takes 2.5 s.
constexpr int kFinishGrace = 600;

// The replay's updates, then the rest of a finish under way. `after(k)` is
// called after update k; it returns false to cut the run short. Returns false
// when the run was cut.
bool PlayUpdates(LevelRun& run, const Replay& script, bool draw,
                 const std::function<bool(int)>& after);

// What a window event does to a run being recorded: given to the level, or
// ending the recording (the event is not given to the level).
enum class RecordEvent { Play, Leave, Restart, Close };

struct Recording {
    Replay script;  // the level, its numbers, every update's input, the expectations
    Outcome outcome;
    bool finished = false;
    RecordEvent ended = RecordEvent::Play;  // Play: the level's end, or the game quit
};

// A person plays the level in the window, on the same simulated clock as a
// playback (started at 0), the window's frame limit pacing them; every
// update's held actions and presses are recorded as a replay that plays
// back the same run, and what the run showed is what the replay expects.
Recording RecordRun(const std::string& level, int chapter, int number,
                    const std::function<RecordEvent(const sf::Event&)>& use);

}  // namespace replay
