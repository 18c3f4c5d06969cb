#pragma once

// Test play: the level, built into the scratch data folder, played on the
// game's own level scene in the editor's window until Esc or its end. A run
// from the spawn is recorded as a replay that plays back the same run.
#include <filesystem>
#include <string>

#include "level/replay_file.h"
#include "tools/edit/scratch_data.h"
#include "tools/replay/level_run.h"

namespace edit {

struct PlayResult {
    replay::Replay script;  // what the player did, and what the run showed
    replay::Outcome outcome;
    bool ended = false;   // the run reached its end (not left with Esc)
    bool closed = false;  // left by the window's close: the editor asks before quitting
    int restarts = 0;     // R pressed: the run went back to the spawn
};

// Plays `level` ("0C/0C_0L.lvl", relative to the working directory, the
// data folder) in the window until Esc, the window's close or the level's end.
PlayResult PlayLevel(const std::string& level);

}  // namespace edit
