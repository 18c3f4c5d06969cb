#pragma once

// Makes a level pack (NAME.glorble) of a saved level source in one step: the
// level is built and checked as the editor builds and checks it, and packed
// only when it has no errors, with its replay (proven again on the level as
// built) and every file it names that the game does not ship.
//
// The info record comes from comment lines of the source, which the builder
// skips: "# title: ...", "# author: ...", "# license: ...". Without them the
// title is the level's name and the author and license say "unknown".
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace edit {

struct PackMaking {
    std::filesystem::path source;    // the level source, 0C_0L.txt, as saved
    std::filesystem::path out;       // where the pack goes
    std::filesystem::path gameData;  // the game's data: what every player has
    std::filesystem::path scratch;   // the editor's scratch folder (ScratchData)
    std::string python;
    std::string builder;     // build_levels.py
    std::string replayTool;  // glorble-replay, which proves the replay
};

struct PackMade {
    bool written = false;
    // Why it was refused (each problem as "SOURCE:LINE:COLUMN: what"), or
    // notes on what was made ("no replay to carry ...").
    std::vector<std::string> lines;
    std::size_t carried = 0;  // files carried besides the info record
    std::size_t bytes = 0;    // the pack's size
};

// Builds into the scratch data, as test play does. The level scene must be
// free: the check plays the level's reach on it.
PackMade MakeLevelPack(const PackMaking& making);

}  // namespace edit
