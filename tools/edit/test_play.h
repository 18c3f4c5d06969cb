#pragma once

// Test play: the level is built into a scratch data folder (only what changed:
// the builder keeps its ground pictures by what they show) and played on the
// game's own level scene, in the editor's window, until Esc or its end. A run
// from the spawn is recorded as a replay that plays back the same run.
#include <filesystem>
#include <string>

#include "tools/replay/level_run.h"
#include "tools/replay/replay_file.h"

namespace edit {

// A data folder of the game's data, linked, with a chapter folder of its own
// for the levels built: nothing is ever written into the game's data.
class ScratchData {
  public:
    ScratchData(std::filesystem::path root, std::filesystem::path gameData);
    // Lays the folder out for building the level `name` (0C_0L); false with a
    // message when it cannot.
    bool Prepare(const std::string& name, std::string* error);
    std::filesystem::path Data() const { return root / "data"; }
    std::filesystem::path Sources() const { return root / "src"; }
    std::filesystem::path Checks() const { return root / "check"; }

  private:
    std::filesystem::path root;
    std::filesystem::path gameData;
};

// Builds Sources()/name.txt into Data(); false with the builder's words.
bool BuildLevel(const std::string& python, const std::string& builder, const ScratchData& scratch,
                const std::string& name, std::string* error);

struct PlayResult {
    replay::Replay script;  // what the player did, and what the run showed
    replay::Outcome outcome;
    bool ended = false;  // the run reached its end (not left with Esc)
};

// Plays `level` ("0C/0C_0L.lvl", relative to the working directory, the
// data folder) in the window until Esc, the window's close or the level's end.
PlayResult PlayLevel(const std::string& level);

// levels/src/0C_0L.txt -> levels/replays/0C_0L.replay: where CI finds it.
std::filesystem::path ReplayPathFor(const std::filesystem::path& source);

}  // namespace edit
