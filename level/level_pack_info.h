#pragma once

// The info record of a level pack: a small text entry, the archive's first,
// one "key value" line each:
//
//   title Meadow Walk
//   author Ann Example
//   license CC-BY-4.0
//   chapter 1
//   game 1.0
//   level 01/01_07.lvl
//   proof friends 5 goal-update 812 deaths 0
//
// "proof" is present exactly when the pack carries the level's replay.

#include <string>

#include "level/level_pack.h"

// The entry's name. Being first in the archive, it starts at byte 30 of the
// file, where the desktop's file-type rule looks for it.
constexpr const char* kLevelPackInfoName = "glorble.info";

std::string FormatLevelPackInfo(const LevelPackInfo& info, const std::string& levelPath);
// False with one line in `reason` when the record is malformed; the game
// version is read as written, not compared.
bool ParseLevelPackInfo(const std::string& text, LevelPackInfo& info, std::string& levelPath,
                        std::string& reason);
