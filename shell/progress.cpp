/*
 * Loads progress records from a stream of numbers into a table and finds the current level's
 * record, with chapters and levels counted from 0 in the stream but from 1 in currentChapter and
 * currentLevel.
 */
#include "shell/progress.h"

#include <fstream>

#include "shell/data_files.h"
#include "shell/globals.h"

LevelRecord* ProgressTable::Current() {
    if (currentChapter < 1 || currentChapter > kChapterCount || currentLevel < 1 ||
        currentLevel > kLevelsPerChapter) {
        return nullptr;
    }
    // Chapter 2, level 3 is records[1][2].
    return &records[currentChapter - 1][currentLevel - 1];
}

void ReadProgress(ProgressTable& table, std::istream& in) {
    in >> std::noboolalpha;
    while (in.good()) {
        int chapter = 0;
        int level = 0;
        LevelRecord record;
        int friends[kFriendsPerLevel] = {};
        in >> chapter >> level >> record.levelValue;
        for (int& value : friends) {
            in >> value;
        }
        // Read as booleans written as numbers: anything but 0 or 1 fails.
        in >> record.locked >> record.completed;
        // Meeting the end of the stream right after the last number does not count as a failure,
        // so that record is still kept.
        if (!in) {
            return;
        }
        for (int i = 0; i < kFriendsPerLevel; ++i) {
            record.friendsCollected[i] = friends[i] != 0;
        }
        // The table has five chapters of five levels; anything else has no place.
        if (chapter < 0 || chapter >= kChapterCount || level < 0 || level >= kLevelsPerChapter) {
            continue;
        }
        // A later record for the same level replaces the earlier one whole.
        table.records[chapter][level] = record;
    }
}

void ReadProgress() {
    std::ifstream in(kProgressFile);
    if (!in) {
        return;
    }
    ReadProgress(progressTable, in);
}
