#pragma once

// Level packs that must be refused, each made here from code, with the words
// the refusal must hold. The reader's test and the tools' tests share them.

#include <string>
#include <vector>

#include "level/level_pack.h"
#include "level/level_pack_info.h"
#include "shell/game_version.h"
#include "zip_maker.h"

namespace packs {

constexpr const char* kLevelPath = "01/01_07.lvl";
constexpr const char* kReplayPath = "01/01_07.replay";
constexpr const char* kGroundPath = "01/01_07-ground-0.png";

// A small pack as the editor makes it: a level, its replay, its own ground
// picture (binary, with a zero byte) and a sound of its own.
inline LevelPack GoodPack() {
    LevelPack pack;
    pack.info.title = "Meadow Walk";
    pack.info.author = "Ann Example";
    pack.info.license = "CC-BY-4.0";
    pack.info.chapter = 4;
    pack.info.gameVersion = kGameVersion;
    pack.info.proof = LevelPackProof{5, 812, 1};
    pack.levelPath = kLevelPath;
    pack.files[kLevelPath] = "spawn 1 2\ngoal 30 2\nimage 2 01/01_07-ground-0.png 10 5 0 2.667\n";
    pack.files[kReplayPath] = "level 01/01_07.lvl\nhold moveRight 800\nexpect goal\n";
    pack.files[kGroundPath] = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR-ground", 24);
    pack.files["Sounds/hum.wav"] = "RIFF....WAVEfmt ";
    return pack;
}

inline std::string GoodInfo() {
    return FormatLevelPackInfo(GoodPack().info, kLevelPath);
}

// The good pack's entries, the info record first, with `info` as its text.
inline std::vector<ZipEntry> Entries(const std::string& info = GoodInfo()) {
    std::vector<ZipEntry> entries{{kLevelPackInfoName, info}};
    for (const auto& [path, data] : GoodPack().files) {
        entries.push_back({path, data});
    }
    return entries;
}

inline std::vector<ZipEntry> With(std::vector<ZipEntry> entries, const ZipEntry& extra) {
    entries.push_back(extra);
    return entries;
}

inline std::vector<ZipEntry> Without(std::vector<ZipEntry> entries, const std::string& name) {
    std::vector<ZipEntry> kept;
    for (const ZipEntry& entry : entries) {
        if (entry.name != name) {
            kept.push_back(entry);
        }
    }
    return kept;
}

inline std::string InfoWith(const std::string& from, const std::string& to) {
    return ReplaceAll(GoodInfo(), from, to);
}

struct BadPack {
    const char* name;
    std::string bytes;
    const char* reason;  // the refusal holds these words
};

inline std::vector<BadPack> BadPacks() {
    const std::string good = MakeZip(Entries());
    std::vector<ZipEntry> many = Entries();
    for (int i = 0; many.size() <= 256; ++i) {
        many.push_back({"01/extra-" + std::to_string(i) + ".png", "x"});
    }
    // A stored picture whose bytes are damaged after packing: its checksum fails.
    std::vector<ZipEntry> stored = Entries();
    stored.push_back({"01/sky.png", "SKY-PICTURE-BYTES", 0100644, true});
    // Two entries of one name: libzip makes no such archive, so a second name
    // of the same length is renamed in the finished bytes.
    const std::string twice = ReplaceAll(
        MakeZip(With(Entries(), {"01/01_07-ground-1.png", "other"})), "ground-1", "ground-0");
    return {
        {"NotZip", "spawn 1 2\ngoal 30 2\n", "not a zip archive"},
        {"Empty", "", "not a zip archive"},
        {"Truncated", good.substr(0, good.size() / 2), "not a zip archive"},
        {"TruncatedEnd", good.substr(0, good.size() - 10), "not a zip archive"},
        {"Damaged", ReplaceAll(MakeZip(stored), "SKY-PICTURE", "SKY-PICTURX"), "damaged entry"},
        {"AbsolutePath", MakeZip(With(Entries(), {"/tmp/sky.png", "x"})), "is an absolute path"},
        {"ParentFolder", MakeZip(With(Entries(), {"../sky.png", "x"})), "leads out of the pack"},
        {"ParentInside", MakeZip(With(Entries(), {"01/../../sky.png", "x"})),
         "leads out of the pack"},
        {"Backslash", MakeZip(With(Entries(), {"01\\..\\sky.png", "x"})), "a character other"},
        {"Link", MakeZip(With(Entries(), {"01/sky.png", "/etc/passwd", 0120777})), "is a link"},
        {"Fifo", MakeZip(With(Entries(), {"01/sky.png", "", 0010644})), "is not a file"},
        {"Duplicate", twice, "two entries have the same name"},
        {"TooManyEntries", MakeZip(many), "more than 256 entries"},
        {"TooManyBytes",
         MakeZip(With(Entries(), {"Music/long.ogg", std::string(33u * 1024u * 1024u, '\0')})),
         "more than 32 MiB"},
        {"UnknownKind", MakeZip(With(Entries(), {"notes.txt", "hello"})), "is not a level"},
        {"NoInfo", MakeZip(Without(Entries(), kLevelPackInfoName)), "no info record"},
        {"InfoNoTitle", MakeZip(Entries(InfoWith("title Meadow Walk\n", ""))),
         "the info record has no title"},
        {"InfoChapter", MakeZip(Entries(InfoWith("chapter 4", "chapter 6"))), "bad chapter"},
        {"InfoUnknownKey", MakeZip(Entries(GoodInfo() + "colour red\n")), "unknown key"},
        {"InfoSecondKey", MakeZip(Entries(GoodInfo() + "title Again\n")), "a second \"title\""},
        {"InfoNotText", MakeZip(Entries(InfoWith("Ann", "A\x01n"))), "not printable"},
        {"InfoBadProof", MakeZip(Entries(InfoWith("deaths 1", "deaths -1"))), "bad proof"},
        {"InfoTooLong", MakeZip(Entries(GoodInfo() + std::string(5000, '#'))), "longer than"},
        {"OtherVersion",
         MakeZip(Entries(InfoWith(std::string("game ") + kGameVersion, "game 0.9"))),
         "made with Glorble 0.9"},
        {"LevelMissing", MakeZip(Without(Entries(), kLevelPath)), "is not in the pack"},
        {"SecondLevel", MakeZip(With(Entries(), {"02/02_01.lvl", "spawn 1 1\n"})),
         "a second level"},
        {"ProofWithoutReplay", MakeZip(Without(Entries(), kReplayPath)), "carries no replay"},
        {"ReplayWithoutProof",
         MakeZip(Entries(InfoWith("proof friends 5 goal-update 812 deaths 1\n", ""))),
         "has no proof"},
    };
}

}  // namespace packs
