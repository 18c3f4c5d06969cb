// The progress reader: records of ten integers, stored by chapter and level
// index; reading stops at the first record that cannot be read in full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/globals.h"
#include "shell/progress.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// One expected cell of the table, its fields in the order of the ten integers: two indices, a
// value, five friend flags, locked and completed.
struct StoredRecord {
    int chapter;
    int level;
    int value;
    std::array<bool, 5> friends;
    bool locked;
    bool completed;
};

struct ProgressCase {
    const char* name;
    const char* text;
    std::vector<StoredRecord> expected;  // every other record stays zero
};

// Friend values count as set when non-zero, so 7 0 -1 0 1 becomes 1 0 1 0 1, but the last two
// integers must be 0 or 1: a 2 in ninth place ends the reading, and the valid record behind it is
// not stored either. An index outside 0 to 4 skips just its own record, so the 4 4 3 that closes
// that case is still stored.
const ProgressCase kProgressCases[] = {
    {"Empty", "", {}},
    {"FirstFriendOfTheFirstLevel", "0 0 0 1 0 0 0 0 0 0", {{0, 0, 0, {1, 0, 0, 0, 0}, 0, 0}}},
    {"TrailingLineBreakAddsNothing", "0 0 0 1 0 0 0 0 0 0\n", {{0, 0, 0, {1, 0, 0, 0, 0}, 0, 0}}},
    {"AnyNonZeroFriendValueCounts", "2 3 -7 7 0 -1 0 1 1 1", {{2, 3, -7, {1, 0, 1, 0, 1}, 1, 1}}},
    {"LayoutCarriesNoMeaning",
     "\t4\n4   9\n1\n1\n1\n1\n1 0\t\t1 \n\n",
     {{4, 4, 9, {1, 1, 1, 1, 1}, 0, 1}}},
    {"SecondRecordForALevelWins",
     "1 3 5 1 1 1 1 1 1 1\n1 3 6 0 0 0 1 0 0 0\n",
     {{1, 3, 6, {0, 0, 0, 1, 0}, 0, 0}}},
    {"NinthValueTwoStopsReading",
     "0 0 1 1 0 0 0 0 0 0\n0 1 1 1 1 1 1 1 2 0\n0 2 1 1 1 1 1 1 1 1\n",
     {{0, 0, 1, {1, 0, 0, 0, 0}, 0, 0}}},
    {"TenthValueMinusOneStopsReading", "0 1 1 1 1 1 1 1 1 -1\n0 0 1 1 0 0 0 0 0 0", {}},
    {"IndicesOutsideTheTableAreSkipped",
     "5 0 1 1 1 1 1 1 1 1\n0 5 1 1 1 1 1 1 1 1\n-1 0 1 1 1 1 1 1 1 1\n"
     "0 -1 1 1 1 1 1 1 1 1\n2147483647 0 1 1 1 1 1 1 1 1\n4 4 3 0 0 0 0 1 0 1\n",
     {{4, 4, 3, {0, 0, 0, 0, 1}, 0, 1}}},
    {"AWordStopsReading",
     "3 3 1 1 1 1 1 1 1 1\n3 2 x 1 1 1 1 1 1 1\n3 1 1 1 1 1 1 1 1 1",
     {{3, 3, 1, {1, 1, 1, 1, 1}, 1, 1}}},
    {"ANumberBeyondIntStopsReading", "0 0 99999999999 1 1 1 1 1 1 1", {}},
    {"AShortLastRecordIsNotStored",
     "1 1 1 1 1 1 1 1 1 1\n2 2 1 1 1 1 1 1 1",
     {{1, 1, 1, {1, 1, 1, 1, 1}, 1, 1}}},
};

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// Walks the whole table rather than the expected records alone, so a record stored in a wrong cell
// fails as well.
void ExpectTable(const ProgressTable& table, const std::vector<StoredRecord>& expected) {
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        for (int level = 0; level < kLevelsPerChapter; ++level) {
            StoredRecord want{chapter, level, 0, {}, false, false};
            for (const StoredRecord& stored : expected) {
                if (stored.chapter == chapter && stored.level == level) {
                    want = stored;
                }
            }
            const LevelRecord& got = table.records[chapter][level];
            SCOPED_TRACE("chapter " + std::to_string(chapter) + " level " + std::to_string(level));
            EXPECT_EQ(got.levelValue, want.value);
            for (int i = 0; i < kFriendsPerLevel; ++i) {
                EXPECT_EQ(got.friendsCollected[i], want.friends[i]) << "friend " << i;
            }
            EXPECT_EQ(got.locked, want.locked);
            EXPECT_EQ(got.completed, want.completed);
        }
    }
}

TEST_P(ProgressTest, StoredRecords) {
    ProgressTable table;
    std::istringstream in(GetParam().text);
    ReadProgress(table, in);
    ExpectTable(table, GetParam().expected);
    EXPECT_FALSE(table.gameFinished);
}

INSTANTIATE_TEST_SUITE_P(Records, ProgressTest, ::testing::ValuesIn(kProgressCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The game reads "Game/game.stat" from its working directory; without the file
// the table stays as it was.
TEST(ProgressFileTest, ReadsGameStatFromTheWorkingDirectory) {
    ScratchFolder folder{"progress"};
    progressTable = ProgressTable{};

    // A mark that no file wrote: it must survive the read without a file and also the later one,
    // which fills only the cells its records name.
    progressTable.records[1][1].levelValue = 12;
    ReadProgress();
    ExpectTable(progressTable, {{1, 1, 12, {}, false, false}});

    fs::create_directory("Game");
    // The stream is a temporary, flushed and closed at the end of this statement, before the file
    // is read back. The folder has to exist by then, as ofstream does not create one.
    std::ofstream("Game/game.stat") << "2 4 5 0 0 1 0 0 1 0\n";
    ReadProgress();
    ExpectTable(progressTable, {{1, 1, 12, {}, false, false}, {2, 4, 5, {0, 0, 1, 0, 0}, 1, 0}});

    // The table is global, so the marks are removed for whatever runs next in this program.
    progressTable = ProgressTable{};
}

}  // namespace
