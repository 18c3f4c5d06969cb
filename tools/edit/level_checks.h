#pragma once

// The problems of a level as it is drawn: what the builder refuses (an outline
// that does not split into convex pieces, a friend count other than five, a
// line that makes no statement) and what the level checker finds in the level
// the builder would write. The builder runs apart (a few tenths of a second),
// so the editor asks for a check and picks the answer up when it is ready.
#include <atomic>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "tools/check/source_places.h"
#include "tools/edit/statement.h"

namespace edit {

struct Problem {
    std::string what;
    int sourceLine = -1;  // 0-based line of the source it names, or -1
    bool placed = false;  // `at` marks it on the level
    Vec at;
    int sourceColumn = -1;  // 1-based column of the word it names, or -1
};

// "01_06.txt:18:7: what": the problem as the designer reads it, naming the
// source file opened, its line and column where it has them.
std::string Located(const Problem& problem, const std::string& file);

struct CheckResult {
    unsigned revision = 0;  // of the document checked
    std::vector<Problem> problems;
    std::vector<std::vector<Vec>> pieces;  // the physics' convex pieces
    std::string level;                     // the level text checked, if the builder gave one
};

class LevelChecks {
  public:
    // `builder`: build_levels.py; `work`: a folder for the text checked;
    // `dataDir`: where the level's pictures and sounds are looked up.
    LevelChecks(std::string python, std::string builder, std::filesystem::path work,
                std::filesystem::path dataDir);
    // Starts a check of the source text (a level named 0C_0L); an earlier
    // check still running is waited for. `shown`: the source's name in the
    // builder's words (default: the scratch copy's). The check plays the
    // level's reach on the level scene: nothing else may play a level while it
    // runs.
    void Start(const std::string& text, const std::string& name, unsigned revision,
               const std::string& shown = "");
    // The finished check, once; false while none is ready.
    bool Take(CheckResult* result);
    // Waits for the check under way, if any.
    CheckResult Wait();
    // Ends the check under way soon (its reach from the spawn stops) and
    // drops it: the level scene is free again.
    void Cancel();
    bool Running() const { return pending.valid(); }

  private:
    struct Built {
        unsigned revision = 0;
        std::string level;                  // the level text, empty when the builder refused
        std::string error;                  // what the builder said
        std::string shown;                  // the name the builder gave the source
        SourcePlaces source;                // where each level line came from
        std::vector<LevelProblem> checked;  // what the checker found in the level
    };
    CheckResult Finish(const Built& built) const;

    std::string python;
    std::string builder;
    std::filesystem::path work;
    std::filesystem::path dataDir;
    std::future<Built> pending;
    std::atomic<bool> stopping{false};
};

}  // namespace edit
