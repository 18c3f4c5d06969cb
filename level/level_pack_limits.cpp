/*
 * Decides whether an entry name, and then a whole pack, is acceptable, and words the refusal.
 * LevelPackAllowed puts each file name through PackPathAllowed before it compares the files with
 * the info record, and names from the pack reach a message through PackNameForMessage. `reason` is
 * written on refusal alone. The last two functions normalise a path named by a level and recognise
 * a pack by its file name.
 */
#include "level/level_pack_limits.h"

#include <array>
#include <cstdio>

#include "level/level_pack.h"
#include "level/showing.h"
#include "shell/game_version.h"

namespace {

// Counts bytes of the name before escaping: 60 unprintable bytes become 240 characters, plus the
// quotes.
constexpr std::size_t kMessageNameLength = 60;

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first, or the subtraction would wrap for a text shorter than `end`.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool AllowedByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::string PackNameForMessage(const std::string& name) {
    std::string shown = "\"";
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == kMessageNameLength) {
            shown += "...";
            break;
        }
        // Without the cast, a byte such as 0xc3 could be a negative char and print as more than
        // two hex digits. Quotes and backslashes are escaped too, so the closing quote and the \x
        // marks stay unambiguous.
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            shown += escaped.data();
        } else {
            shown += name[i];
        }
    }
    return shown + "\"";
}

bool PackPathAllowed(const std::string& path, std::string& reason) {
    const std::string shown = PackNameForMessage(path);
    if (path.empty()) {
        reason = "an entry has no name";
        return false;
    }
    if (path.size() > kMaxPackPathLength) {
        reason = "entry " + shown + " has a name longer than " +
                 std::to_string(kMaxPackPathLength) + " bytes";
        return false;
    }
    // The character test below would refuse a backslash or colon as well; testing here gives the
    // clearer reason for names like "C:x.png".
    if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':')) {
        reason = "entry " + shown + " is an absolute path";
        return false;
    }
    std::size_t start = 0;
    // The `<=` matters for a trailing slash: in "a/" the second round starts at 2, the size, and
    // finds an empty part, which is refused. After a normal last part `start` is size + 1 and the
    // loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        // Compares the whole part, so a name such as "a..b.png" passes.
        if (part == "..") {
            reason = "entry " + shown + " leads out of the pack";
            return false;
        }
        if (part.empty() || part == ".") {
            reason = "entry " + shown + " has an empty or \".\" part";
            return false;
        }
        for (char c : part) {
            if (!AllowedByte(c)) {
                reason = "entry " + shown +
                         " has a character other than letters, digits, '.', '_', '-' and '/'";
                return false;
            }
        }
        start = end + 1;
    }
    // The match is case-sensitive: "x.PNG" is refused.
    static const std::array<const char*, 5> kKinds = {".lvl", ".replay", ".png", ".wav", ".ogg"};
    for (const char* kind : kKinds) {
        if (EndsWith(path, kind)) {
            return true;
        }
    }
    reason =
        "entry " + shown + " is not a level, replay, picture (.png), sound (.wav) or music (.ogg)";
    return false;
}

bool LevelPackAllowed(const LevelPack& pack, std::string& reason) {
    // The 1 stands for the info record, which is an entry but not in `files`; a pack can thus hold
    // 255 files.
    if (pack.files.size() + 1 > kMaxPackEntries) {
        reason = "more than " + std::to_string(kMaxPackEntries) + " entries";
        return false;
    }
    std::uint64_t bytes = 0;
    for (const auto& [path, data] : pack.files) {
        if (!PackPathAllowed(path, reason)) {
            return false;
        }
        bytes += data.size();
    }
    if (bytes > kMaxPackBytes) {
        reason =
            "more than " + std::to_string(kMaxPackBytes / (1024 * 1024)) + " MiB of unpacked files";
        return false;
    }
    // Compared as exact text, so "1.0" and "1.0.0" count as different versions.
    if (pack.info.gameVersion != kGameVersion) {
        reason = "made with Glorble " + pack.info.gameVersion + "; this is Glorble " + kGameVersion;
        return false;
    }
    if (pack.files.count(pack.levelPath) == 0) {
        reason = "the level " + PackNameForMessage(pack.levelPath) + " is not in the pack";
        return false;
    }
    // With the level known to be present, any other .lvl is a second one, and a replay must lie
    // exactly where Showing looks for this level's.
    for (const auto& entry : pack.files) {
        if (EndsWith(entry.first, ".lvl") && entry.first != pack.levelPath) {
            reason = "a second level " + PackNameForMessage(entry.first);
            return false;
        }
        if (EndsWith(entry.first, ".replay") &&
            entry.first != Showing::ReplayPathFor(pack.levelPath)) {
            reason = "replay " + PackNameForMessage(entry.first) + " is not the level's";
            return false;
        }
    }
    const bool hasReplay = pack.files.count(Showing::ReplayPathFor(pack.levelPath)) > 0;
    // Both or neither: a proof describes a carried replay, so one without the other is refused.
    if (hasReplay != pack.info.proof.has_value()) {
        reason = hasReplay ? "the pack carries a replay but the info record has no proof"
                           : "the info record has a proof but the pack carries no replay";
        return false;
    }
    return true;
}

std::string LevelPackKey(const std::string& namedPath) {
    std::size_t start = 0;
    // Strips repeated prefixes too: "././Common/x.png" gives "Common/x.png". `start` moves only
    // past matched characters, so it never exceeds the size, where compare would throw.
    while (namedPath.compare(start, 2, "./") == 0) {
        start += 2;
    }
    return namedPath.substr(start);
}

bool IsLevelPackName(const std::string& path) {
    const std::string extension = kLevelPackExtension;
    // Strictly longer, so the bare name ".glorble" does not count as a pack.
    return path.size() > extension.size() && EndsWith(path, extension);
}
