#pragma once

// A level named on the command line (glorble --level FILE), made ready to be
// played alone from wherever it lies: a pack is read whole into memory, a
// loose level's folder is looked in before the game's data, and the chapter
// whose look it takes is worked out.
#include <string>

// What a file named on the command line holds, as far as its name and first
// bytes tell.
enum class LevelFileKind {
    Level,   // a built level (anything else is read as one, as every level file is)
    Pack,    // NAME.glorble, or any zip archive
    Source,  // a level source (.txt), to be built first
};
LevelFileKind KindOfLevelFile(const std::string& path);

// The chapter whose look a level takes from its file's name ("04_03.lvl" is
// in chapter 4, wherever it lies); 0 for a name of another form or a chapter
// the game does not have.
int ChapterOfLevelFile(const std::string& path);

struct LevelAlone {
    LevelFileKind kind = LevelFileKind::Level;
    std::string levelPath;  // what the level scene enters
    int chapter = 0;        // 1 to 5, whose look it takes; 0: no chapter's
};

// Makes `file` (a readable file, by an absolute path) ready to play and puts
// its own place in front of the game's data (gameFiles). `shownName` is the
// file as the player named it. False with one line for the player in
// `problem` when it cannot be played.
bool OpenLevelAlone(const std::string& file, const std::string& shownName, LevelAlone& level,
                    std::string& problem);
