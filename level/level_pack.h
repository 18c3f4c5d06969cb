#pragma once

// A level pack ("NAME.glorble"): one level with everything it names that the
// game does not ship (its pictures, sounds and music), its replay when it has
// one, and an info record, in a standard zip archive. A pack is outside input:
// the reader refuses anything a level cannot need (level_pack_limits.h) and
// keeps what it accepts in memory, so reading one writes no file.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

// What the carried replay showed when it was proven.
struct LevelPackProof {
    int friends = 0;
    int goalUpdate = 0;  // the update in which the goal was touched
    int deaths = 0;
};

struct LevelPackInfo {
    std::string title, author, license;
    int chapter = 1;                      // 1..5: the chapter whose look the level takes
    std::string gameVersion;              // the game version it was made with
    std::optional<LevelPackProof> proof;  // present when the pack carries a replay
};

struct LevelPack {
    LevelPackInfo info;
    // Data-relative path of the built level, e.g. "01/01_07.lvl"; a carried
    // replay lies where the game looks for a level's replay (Showing::ReplayPathFor).
    std::string levelPath;
    // Data-relative path -> bytes: the level, its replay, and every picture,
    // sound and music file carried. Paths are as the level names them,
    // without a leading "./".
    std::map<std::string, std::string> files;
};

// A pack's file name ends in this: the tools tell a pack from a level by it.
constexpr const char* kLevelPackExtension = ".glorble";
bool IsLevelPackName(const std::string& path);

// Reads a pack wholly into memory; on refusal returns false and sets `reason`
// to one line, without the pack's name.
bool ReadLevelPack(const std::string& path, LevelPack& pack, std::string& reason);
bool ReadLevelPackFromMemory(const void* data, std::size_t size, LevelPack& pack,
                             std::string& reason);
// Writes the pack so that the same pack always gives the same bytes; refuses
// (false, one line in `reason`, nothing left at `path`) a pack the reader
// would refuse.
bool WriteLevelPack(const std::string& path, const LevelPack& pack, std::string& reason);
// The bytes WriteLevelPack would write.
bool LevelPackBytes(const LevelPack& pack, std::string& bytes, std::string& reason);

// The key of `files` for a path as a level names it: "./Common/x.png" and
// "Common/x.png" both give "Common/x.png".
std::string LevelPackKey(const std::string& namedPath);
