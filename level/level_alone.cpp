/*
 * Sorts a file by name and first bytes into pack, source or level, and sets up what is needed to
 * play it. OpenLevelAlone classifies first, then fills a LevelAlone and a FileSources::OwnPlace
 * side by side. Handing the place to gameFiles is its last step, so a file that is refused never
 * reaches SetOwnPlace.
 */
#include "level/level_alone.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "level/level_pack.h"
#include "level/replay_file.h"
#include "level/showing.h"
#include "shell/globals.h"
#include "shell/progress.h"

namespace fs = std::filesystem;

namespace {

// A zip archive starts with a local file header, or, empty, with the end of
// its central directory.
bool StartsLikeZip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char start[4] = {};
    // A file that does not open, or holds fewer than four bytes, fails this read and is not taken
    // for an archive.
    if (!in.read(start, sizeof start)) {
        return false;
    }
    const std::string magic(start, sizeof start);
    return magic == std::string("PK\x03\x04", 4) || magic == std::string("PK\x05\x06", 4);
}

int ChapterOrNone(int chapter) {
    return chapter >= 1 && chapter <= kChapterCount ? chapter : 0;
}

}  // namespace

LevelFileKind KindOfLevelFile(const std::string& path) {
    // This test comes before the extension, so a zip archive named "x.txt" is a pack and not a
    // source.
    if (IsLevelPackName(path) || StartsLikeZip(path)) {
        return LevelFileKind::Pack;
    }
    return fs::path(path).extension() == ".txt" ? LevelFileKind::Source : LevelFileKind::Level;
}

int ChapterOfLevelFile(const std::string& path) {
    // As it would lie in its chapter's folder: "04_03.lvl" as "04/04_03.lvl".
    const std::string name = fs::path(path).filename().string();
    int chapter = 0;
    int number = 0;
    const bool numbered =
        name.size() >= 2 && replay::LevelNumbers(name.substr(0, 2) + "/" + name, &chapter, &number);
    return numbered ? ChapterOrNone(chapter) : 0;
}

bool OpenLevelAlone(const std::string& file, const std::string& shownName, LevelAlone& level,
                    std::string& problem) {
    FileSources::OwnPlace place;
    place.label = shownName;
    // Set before the switch, so the kind is filled in even when false is returned.
    level.kind = KindOfLevelFile(file);
    switch (level.kind) {
        case LevelFileKind::Source:
            problem = shownName +
                      " is a level source, not a level: build it, or open it in the editor "
                      "(glorble-edit " +
                      shownName + ")";
            return false;
        case LevelFileKind::Pack: {
            LevelPack pack;
            std::string reason;
            if (!ReadLevelPack(file, pack, reason)) {
                problem = shownName + ": " + reason;
                return false;
            }
            level.levelPath = pack.levelPath;
            level.chapter = ChapterOrNone(pack.info.chapter);
            place.kind = FileSources::OwnPlace::Kind::Pack;
            place.files = std::move(pack.files);
            break;
        }
        case LevelFileKind::Level:
            level.levelPath = file;
            level.chapter = ChapterOfLevelFile(file);
            place.kind = FileSources::OwnPlace::Kind::Folder;
            place.folder = fs::path(file).parent_path().string();
            break;
    }
    // Must follow the switch: for a pack levelPath comes out of the archive, for a loose level it
    // is the file itself.
    place.ownNames = {level.levelPath, Showing::ReplayPathFor(level.levelPath)};
    gameFiles.SetOwnPlace(std::move(place));
    return true;
}
