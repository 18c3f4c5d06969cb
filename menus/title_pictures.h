#pragma once

#include <string>
#include <vector>

#include "shell/data_files.h"

// The title menu's pictures, named here once: the menu loads them, and the
// build makes the half-size copies of those it may hold halved. The panel,
// which the level's menu shows too, is named with the data folder's files.
constexpr const char* kFramePicture = "menu/menu-bg.png";
constexpr const char* kCursorPicture = "menu/menu-cursor.png";
constexpr const char* kEndPicture = "Common/endgame.png";
constexpr const char* kLogoPicture = "menu/menu-logo.png";
constexpr const char* kLevelsPicture = "menu/levels.png";

// Every one of them, the biggest first: the first frame waits for the slowest
// decode.
inline std::vector<std::string> TitlePictures() {
    return {kLevelsPicture, kLogoPicture,  kFramePicture,
            kEndPicture,    kPanelPicture, kCursorPicture};
}

// Those only ever shown at their own size through the 2,560-pixel-wide views,
// so that a window of 1,280 pixels or less shows them at half size or smaller.
inline std::vector<std::string> HalvableTitlePictures() {
    return {kLevelsPicture, kLogoPicture, kCursorPicture};
}
