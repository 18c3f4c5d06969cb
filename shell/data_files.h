#pragma once

#include <cstdio>
#include <string>

// The files of the data folder that the code names, each named here once.
// Paths are relative to the data folder, the game's working directory.
constexpr const char* kLevelBindingsFile = "Game/level.input";
constexpr const char* kMenuBindingsFile = "Game/menu.input";
constexpr const char* kProgressFile = "Game/game.stat";
// The panel behind the title menu's quit page and the level's own menu.
constexpr const char* kPanelPicture = "menu/menu-menu.png";

// The level file of level `level` in chapter `chapter`: "0C/0C_0L.lvl". The
// pattern serves single-digit numbers; the buffer holds any three ints.
inline std::string LevelPath(int chapter, int level) {
    char path[64];
    std::snprintf(path, sizeof path, "0%d/0%d_0%d.lvl", chapter, chapter, level);
    return path;
}
