#pragma once

// What a level pack may hold. A pack comes from anywhere, so the reader
// refuses whatever a level cannot need before it unpacks anything.
//
// The biggest shipped level (05/05_05.lvl) names 67 files, 66 of them in its
// chapter's folder (1.2 MB); packed, it carries 58 (0.5 MB). A designer's
// level may add its own music and sounds. The limits leave room for that
// several times over.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kMaxPackEntries = 256;
// Unpacked bytes of all entries together: 32 MiB.
constexpr std::uint64_t kMaxPackBytes = 32u * 1024u * 1024u;
// The archive itself: stored entries and headers add little to what they hold.
constexpr std::uint64_t kMaxPackArchiveBytes = kMaxPackBytes + 1024u * 1024u;
constexpr std::size_t kMaxPackPathLength = 200;  // bytes of one entry's name
constexpr std::size_t kMaxPackInfoBytes = 4096;  // the info record
constexpr std::size_t kMaxPackTextLength = 200;  // title, author, license

// Whether `path` may name an entry: a relative path of folders and a file
// whose name ends in .lvl, .replay, .png, .wav or .ogg, made of letters,
// digits, '.', '_' and '-', with no empty, "." or ".." part. On refusal
// `reason` says why, naming the entry as PackNameForMessage does.
bool PackPathAllowed(const std::string& path, std::string& reason);

// An entry's name fit for a one-line message: quoted, unprintable bytes as
// \xNN, cut short when long.
std::string PackNameForMessage(const std::string& name);

struct LevelPack;
// Whether a whole pack keeps the rules the reader holds every pack to: the
// limits above, allowed names, the level among its files, a replay exactly
// when the info has a proof, and this game's version. One line in `reason`.
bool LevelPackAllowed(const LevelPack& pack, std::string& reason);
