// The replay text: what it reads, what it refuses, and that a recorded run
// written out reads back the same.
#include <gtest/gtest.h>

#include <sstream>

#include "level/replay_file.h"

namespace replay {
namespace {

// Parses text that should be valid. EXPECT_TRUE doesn't stop the test, so after a refusal the
// parser's message is reported and the caller still checks whatever r holds.
Replay Read(const std::string& text) {
    Replay r;
    std::string error;
    std::istringstream in(text);
    EXPECT_TRUE(Parse(in, &r, &error)) << error;
    return r;
}

TEST(ReplayFile, ReadsHoldsPressesAndExpectations) {
    const Replay r = Read(
        "# a comment\n"
        "level 01/01_03.lvl   # trailing comment\n"
        "hold moveRight 3\n"
        "press jump\n"
        "wait 2\n"
        "hold moveLeft moveUp 1\n"
        "press exit confirm\n"
        "expect goal\nexpect friends 5\nexpect deaths 0\nexpect max-updates 900\n");
    EXPECT_EQ(r.level, "01/01_03.lvl");
    // The statements add up to 3 + 2 + 1 + 1 = 7 updates. A press takes no update of its own when
    // a wait or hold follows: the jump lands on the first of the two updates of "wait 2", and the
    // second stays empty. Names on one line combine into one mask, as in kMoveLeft | kMoveUp.
    const std::vector<Input> expected = {
        {kMoveRight, 0}, {kMoveRight, 0},          {kMoveRight, 0},       {0, kJump},
        {0, 0},          {kMoveLeft | kMoveUp, 0}, {0, kExit | kConfirm},  // presses after the last
                                                                           // hold get an update of
                                                                           // their own
    };
    EXPECT_EQ(r.updates, expected);
    EXPECT_EQ(r.expect.goal, 1);
    EXPECT_EQ(r.expect.friends, 5);
    EXPECT_EQ(r.expect.deaths, 0);
    EXPECT_EQ(r.expect.maxUpdates, 900);
    EXPECT_FALSE(r.expect.done);
}

TEST(ReplayFile, WrittenRunReadsBackTheSame) {
    Replay r;
    r.level = "02/02_05.lvl";
    r.chapter = 2;
    r.number = 5;
    // The jump falls in the middle of three kMoveRight updates. Since a press joins the first
    // update of the statement after it, a single "hold moveRight 3" could not carry it there. Exit
    // and confirm must also come back as two updates, not merged into one.
    r.updates = {{0, 0},         {kMoveRight, 0}, {kMoveRight, kJump}, {kMoveRight, 0},
                 {kMoveDown, 0}, {0, kExit},      {0, kConfirm}};
    r.expect.goal = 0;
    r.expect.friends = 2;
    r.expect.deaths = 1;
    r.expect.maxUpdates = 7;
    std::ostringstream out;
    Write(out, r);
    const Replay back = Read(out.str());
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.chapter, 2);
    EXPECT_EQ(back.number, 5);
    EXPECT_EQ(back.updates, r.updates);
    EXPECT_EQ(back.expect.goal, 0);
    EXPECT_EQ(back.expect.friends, 2);
    EXPECT_EQ(back.expect.deaths, 1);
    EXPECT_EQ(back.expect.maxUpdates, 7);
}

struct BadLine {
    const char* text;
    const char* error;  // the start of the message
};

class ReplayFileErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ReplayFileErrors, NamesTheLine) {
    Replay r;
    std::string error;
    std::istringstream in(std::string("level a.lvl\n") + GetParam().text + "\n");
    EXPECT_FALSE(Parse(in, &r, &error));
    // Searching backwards from position 0 can only match at the very start, so this gives 0 for a
    // matching prefix and npos otherwise. The rest of the message may be reworded freely.
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayFileErrors,
    ::testing::Values(BadLine{"hold moveRight", "line 2: hold ends with a number"},
                      BadLine{"hold moveRight 0", "line 2: hold ends with a number"},
                      BadLine{"hold jump 10", "line 2: 'jump' cannot be held"},
                      BadLine{"press moveLeft", "line 2: 'moveLeft' cannot be pressed"},
                      BadLine{"wait moveLeft 3", "line 2: wait takes only"},
                      BadLine{"progress 6 1", "line 2: progress wants"},
                      BadLine{"expect friends", "line 2: unknown expectation"},
                      BadLine{"jump", "line 2: unknown statement 'jump'"}));

// Without an expectation any run would pass: an empty data folder, a missing
// level, a creature that never moves.
TEST(ReplayFile, RefusesAReplayThatExpectsNothing) {
    Replay r;
    std::string error;
    // The only expectation is behind a #, so it counts as a comment. Each statement is valid by
    // itself, and the message names no line.
    std::istringstream in("level a.lvl\nhold moveRight 10\npress jump\n# expect goal\n");
    EXPECT_FALSE(Parse(in, &r, &error));
    EXPECT_EQ(error.rfind("expects nothing", 0), 0u) << error;
}

TEST(ReplayFile, LevelNumbersComeFromTheLevelsName) {
    int chapter = 0, number = 0;
    EXPECT_TRUE(LevelNumbers("03/03_04.lvl", &chapter, &number));
    EXPECT_EQ(chapter, 3);
    EXPECT_EQ(number, 4);
    // Folders in front of the chapter folder don't matter.
    EXPECT_TRUE(LevelNumbers("/some/data/05/05_05.lvl", &chapter, &number));
    EXPECT_EQ(chapter, 5);
    EXPECT_FALSE(LevelNumbers("five-friends.lvl", &chapter, &number));
    // The chapter stands in both the folder and the file name, and the two must agree: 03 against
    // 04 is refused.
    EXPECT_FALSE(LevelNumbers("03/04_04.lvl", &chapter, &number));
}

}  // namespace
}  // namespace replay
