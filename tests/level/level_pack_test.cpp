/*
 * Checks that a level pack survives being written and read back, and that bad packs are refused in
 * both directions with a short reason. The cases start from packs::GoodPack or its zip entries,
 * changed where needed, and ExpectSamePack compares the outcome field by field. Tests that touch
 * the disk create a ScratchFolder first and then use bare file names, so that folder has to be the
 * working directory while they run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "../support/bad_packs.h"
#include "../support/scratch_folder.h"
#include "level/level_pack.h"
#include "level/level_pack_info.h"
#include "level/level_pack_limits.h"

namespace {

// Compares two packs field by field, so a field added to the pack has to be added here too or its
// loss goes unnoticed.
void ExpectSamePack(const LevelPack& read, const LevelPack& written) {
    EXPECT_EQ(read.info.title, written.info.title);
    EXPECT_EQ(read.info.author, written.info.author);
    EXPECT_EQ(read.info.license, written.info.license);
    EXPECT_EQ(read.info.chapter, written.info.chapter);
    EXPECT_EQ(read.info.gameVersion, written.info.gameVersion);
    // The proofs are dereferenced below, so both must agree on having one. A failed assertion
    // leaves this helper but not the test that called it.
    ASSERT_EQ(read.info.proof.has_value(), written.info.proof.has_value());
    if (read.info.proof) {
        EXPECT_EQ(read.info.proof->friends, written.info.proof->friends);
        EXPECT_EQ(read.info.proof->goalUpdate, written.info.proof->goalUpdate);
        EXPECT_EQ(read.info.proof->deaths, written.info.proof->deaths);
    }
    EXPECT_EQ(read.levelPath, written.levelPath);
    EXPECT_EQ(read.files, written.files);
}

TEST(LevelPackTest, WrittenPackReadsBackWhole) {
    ScratchFolder folder("pack");
    LevelPack withoutReplay = packs::GoodPack();
    // Replay and proof have to go together, because a pack with a proof but no replay is refused
    // when written.
    withoutReplay.files.erase(packs::kReplayPath);
    withoutReplay.info.proof.reset();
    withoutReplay.info.title = "Über den Fluss";  // the texts are UTF-8
    // Both packs go to the same name, so the second round also shows that an existing pack is
    // replaced.
    for (const LevelPack& written : {packs::GoodPack(), withoutReplay}) {
        std::string reason;
        ASSERT_TRUE(WriteLevelPack("meadow.glorble", written, reason)) << reason;
        LevelPack read;
        ASSERT_TRUE(ReadLevelPack("meadow.glorble", read, reason)) << reason;
        ExpectSamePack(read, written);
    }
    // Nothing but the pack is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(LevelPackTest, SamePackGivesSameBytesWithTheInfoRecordFirst) {
    std::string first, second, reason;
    ASSERT_TRUE(LevelPackBytes(packs::GoodPack(), first, reason)) << reason;
    ASSERT_TRUE(LevelPackBytes(packs::GoodPack(), second, reason)) << reason;
    EXPECT_EQ(first, second);
    // Local header: signature, then the name at byte 30, where the desktop looks.
    ASSERT_GT(first.size(), 42u);
    EXPECT_EQ(first.substr(0, 4), std::string("PK\x03\x04"));
    EXPECT_EQ(first.substr(30, 12), kLevelPackInfoName);
    // Every entry's time is the fixed one (1980-01-01 00:00), not the clock's.
    for (std::size_t at = first.find("PK\x03\x04"); at != std::string::npos;
         at = first.find("PK\x03\x04", at + 4)) {
        EXPECT_EQ(first.substr(at + 10, 4), std::string("\0\0\x21\0", 4)) << "entry at " << at;
    }
    // The files follow in name order whatever order they were given in.
    const std::size_t ground = first.find(packs::kGroundPath);
    const std::size_t level = first.find(packs::kLevelPath);
    const std::size_t sound = first.find("Sounds/hum.wav");
    EXPECT_LT(ground, level);
    EXPECT_LT(level, sound);
}

class BadPackTest : public ::testing::TestWithParam<packs::BadPack> {};

TEST_P(BadPackTest, IsRefusedInOneLine) {
    const packs::BadPack& bad = GetParam();
    LevelPack pack;
    // A marker value: a refused read must leave the caller's pack as it was, not half filled.
    pack.levelPath = "untouched";
    std::string reason;
    EXPECT_FALSE(ReadLevelPackFromMemory(bad.bytes.data(), bad.bytes.size(), pack, reason));
    EXPECT_NE(reason.find(bad.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    EXPECT_EQ(pack.levelPath, "untouched");
    EXPECT_TRUE(pack.files.empty());
}

INSTANTIATE_TEST_SUITE_P(Packs, BadPackTest, ::testing::ValuesIn(packs::BadPacks()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LevelPackTest, MadeByAZipToolWithFoldersReads) {
    // `zip -r` adds folder entries and keeps the files in its own order.
    std::vector<ZipEntry> entries = packs::Entries();
    std::reverse(entries.begin(), entries.end());
    // The octal mode marks a directory with permissions 755. With it in front, the info record is
    // not the first entry, so reading must not depend on the order that writing keeps. The folder
    // must not turn up among the files either.
    entries.insert(entries.begin(), ZipEntry{"01/", "", 0040755});
    const std::string bytes = MakeZip(entries);
    LevelPack pack;
    std::string reason;
    ASSERT_TRUE(ReadLevelPackFromMemory(bytes.data(), bytes.size(), pack, reason)) << reason;
    ExpectSamePack(pack, packs::GoodPack());
}

TEST(LevelPackTest, UnreadableFileIsRefused) {
    ScratchFolder folder("pack");
    std::filesystem::create_directory("folder.glorble");
    ASSERT_EQ(mkfifo("pipe.glorble", 0600), 0);  // would be waited on forever
    for (const char* path : {"missing.glorble", "folder.glorble", "pipe.glorble"}) {
        LevelPack pack;
        std::string reason;
        EXPECT_FALSE(ReadLevelPack(path, pack, reason)) << path;
        EXPECT_FALSE(reason.empty()) << path;
        // The reason leaves out the path, so a caller can put the name in front without repeating
        // it.
        EXPECT_EQ(reason.find(path), std::string::npos) << reason;
    }
}

// One change that spoils a good pack, and a piece of the reason expected for it. The plain
// function pointer accepts the lambdas below because they capture nothing.
struct UnwritableCase {
    const char* name;
    void (*spoil)(LevelPack&);
    const char* reason;
};

class UnwritablePackTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritablePackTest, IsRefusedAndNothingIsWritten) {
    ScratchFolder folder("pack");
    LevelPack pack = packs::GoodPack();
    GetParam().spoil(pack);
    std::string reason;
    EXPECT_FALSE(WriteLevelPack("out.glorble", pack, reason));
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
    // The folder must stay empty, so a refusal may not leave a partly written pack behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

// Each case spoils one thing. NoLevel keeps levelPath and removes the file it names;
// ProofWithoutReplay keeps the proof in the info and removes the file behind it.
INSTANTIATE_TEST_SUITE_P(
    Packs, UnwritablePackTest,
    ::testing::Values(
        UnwritableCase{"OutsidePath", [](LevelPack& p) { p.files["../sky.png"] = "x"; },
                       "leads out of the pack"},
        UnwritableCase{"NoLevel", [](LevelPack& p) { p.files.erase(packs::kLevelPath); },
                       "is not in the pack"},
        UnwritableCase{"ProofWithoutReplay",
                       [](LevelPack& p) { p.files.erase(packs::kReplayPath); },
                       "carries no replay"},
        UnwritableCase{"TitleOnTwoLines", [](LevelPack& p) { p.info.title = "Two\nLines"; },
                       "info record"},
        UnwritableCase{"OtherVersion", [](LevelPack& p) { p.info.gameVersion = "0.9"; },
                       "made with Glorble 0.9"}),
    [](const auto& param) { return std::string(param.param.name); });

// A leading "./" is dropped as often as it occurs, so "././01/a.png" and "01/a.png" give the same
// key.
TEST(LevelPackTest, KeyOfANamedPathDropsTheLeadingDots) {
    EXPECT_EQ(LevelPackKey("./Common/sky.png"), "Common/sky.png");
    EXPECT_EQ(LevelPackKey("././01/a.png"), "01/a.png");
    EXPECT_EQ(LevelPackKey("01/a.png"), "01/a.png");
}

}  // namespace
