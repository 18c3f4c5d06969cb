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

// Checks one level read from the stream; picture, sound and music paths are
// looked up among the `carried` files of its pack (by LevelPackKey), if any,
// then under dataDir. Every problem goes to the sink.
// `stop`, once set, ends the reach from the spawn early: no reach warnings.
void CheckLevel(std::istream& in, const std::filesystem::path& dataDir,
                const LevelProblemSink& problems, const std::atomic<bool>* stop = nullptr,
                const std::map<std::string, std::string>* carried = nullptr);
