#pragma once

// The level checker's rules: everything the reader finds, plus what only a
// whole level shows (missing files, the counts of single records and friends,
// the friends' bubble pictures, things placed outside the bounds).

#include <atomic>
#include <filesystem>
#include <istream>
#include <map>
#include <string>

#include "level/level_file.h"
#include "tools/check/source_places.h"

// Checks one level read from the stream; picture, sound and music paths are
// looked up among the `carried` files of its pack (by LevelPackKey), if any,
// then under dataDir. Every problem goes to the sink.
// `stop`, once set, ends the reach from the spawn early: no reach warnings.
// `source`: where the level's records came from in the level source it was
// built from; the problems then name the source's lines and words ("the friend
// at (9, 3) is inside solid ground (box at 14:1)", at the friend's line), and
// a problem of a record the builder added on its own has no place (line 0).
// Without it they name the level's own ("\"polygon\" at 23:1").
void CheckLevel(std::istream& in, const std::filesystem::path& dataDir,
                const LevelProblemSink& problems, const std::atomic<bool>* stop = nullptr,
                const SourcePlaces* source = nullptr,
                const std::map<std::string, std::string>* carried = nullptr);
