#pragma once

#include <istream>

constexpr int kChapterCount = 5;
constexpr int kLevelsPerChapter = 5;
constexpr int kFriendsPerLevel = 5;

// What the game knows of the player's progress. Read once at start-up from
// the progress file (kProgressFile) and afterwards kept in memory only:
// nothing writes it back.
struct LevelRecord {
    int levelValue = 0;
    bool friendsCollected[kFriendsPerLevel] = {};
    bool locked = false;
    bool completed = false;
};

struct ProgressTable {
    LevelRecord records[kChapterCount][kLevelsPerChapter];
    bool gameFinished = false;
    int currentChapter = 0;  // 1 to 5; 0 while the title menu has chosen nothing
    int currentLevel = 0;    // 1 to 5; 0 likewise, and for a level played alone

    // The record of (currentChapter, currentLevel), or null when either is out of range.
    LevelRecord* Current();
};

// Reads records of ten integers from the stream into the table. Reading stops
// at the first record that cannot be read in full; a record whose chapter or
// level index lies outside 0 to 4 is skipped.
void ReadProgress(ProgressTable& table, std::istream& in);
// Reads the progress file (kProgressFile); a missing file leaves the table as it was.
void ReadProgress();
