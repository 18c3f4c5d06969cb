// Feeds arbitrary bytes to the level pack reader. Beyond not crashing, a pack
// it accepts must keep the pack rules, and writing it and reading that back
// must give the same pack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "level/level_pack.h"
#include "level/level_pack_limits.h"

namespace {

bool SamePack(const LevelPack& a, const LevelPack& b) {
    const bool sameProof =
        a.info.proof.has_value() == b.info.proof.has_value() &&
        (!a.info.proof || (a.info.proof->friends == b.info.proof->friends &&
                           a.info.proof->goalUpdate == b.info.proof->goalUpdate &&
                           a.info.proof->deaths == b.info.proof->deaths));
    return a.info.title == b.info.title && a.info.author == b.info.author &&
           a.info.license == b.info.license && a.info.chapter == b.info.chapter &&
           a.info.gameVersion == b.info.gameVersion && sameProof && a.levelPath == b.levelPath &&
           a.files == b.files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LevelPack pack;
    std::string reason;
    if (!ReadLevelPackFromMemory(data, size, pack, reason)) {
        if (reason.empty() || reason.find('\n') != std::string::npos || !pack.files.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::string bytes;
    LevelPack again;
    if (!LevelPackAllowed(pack, reason) || !LevelPackBytes(pack, bytes, reason) ||
        !ReadLevelPackFromMemory(bytes.data(), bytes.size(), again, reason) ||
        !SamePack(pack, again)) {
        __builtin_trap();
    }
    return 0;
}
