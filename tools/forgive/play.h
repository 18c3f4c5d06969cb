#pragma once

// One run of a replay as recorded or with one moment moved, played on the
// level's own code from the level's start, headless on simulated time. It
// plays on the one level scene: no other level may be running meanwhile.
#include <string>
#include <vector>

#include "level/replay_file.h"
#include "tools/forgive/shifts.h"
#include "tools/replay/level_run.h"

namespace forgive {

struct Loaded {
    replay::Replay script;
    std::vector<Moment> moments;
};

// Reads the replay at `path` and finds its moments; false with a message.
bool LoadReplay(const std::string& path, Loaded* loaded, std::string* error);

// Plays `updates` in the level of `script` until the goal is touched (after
// which nothing but the finish can happen) or they run out. False with a
// message when an action they use has no key.
bool PlayRun(const replay::Replay& script, const std::vector<replay::Input>& updates,
             replay::Outcome* outcome, std::string* error);

// The runs keep their level's pictures and sounds for the next run; this lets
// them go (a program that goes on to other things calls it after its runs).
void EndRuns();

}  // namespace forgive
