/*
 * Checks which moments are found in short replays and what moving one edge does to the updates.
 * Each replay is written as text and parsed by Updates, then passed through MomentsOf and, in the
 * shift tests, Shifted. Held and Presses draw the result as one character for each update, so a
 * comparison covers the length of the replay as well as the keys.
 */
#include "tools/forgive/shifts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using forgive::Edge;
using forgive::Moment;
using replay::Input;

// Updates from a replay's text.
std::vector<Input> Updates(const std::string& text) {
    replay::Replay script;
    std::string error;
    // The closing line is added here so that the cases need to spell out only their inputs.
    std::istringstream in(text + "\nexpect goal\n");
    // A failed parse is reported but does not stop the test, which goes on with whatever updates
    // were read.
    EXPECT_TRUE(replay::Parse(in, &script, &error)) << error;
    return script.updates;
}

// One letter a update for the held key asked for: R held, . not.
std::string Held(const std::vector<Input>& updates, std::uint8_t bit) {
    // The mark is R whichever key is asked for, moveUp included.
    std::string out;
    for (const Input& input : updates) {
        out += (input.held & bit) ? 'R' : '.';
    }
    return out;
}

std::string Presses(const std::vector<Input>& updates) {
    std::string out;
    for (const Input& input : updates) {
        out += (input.pressed & replay::kJump) ? 'J' : '.';
    }
    return out;
}

TEST(ForgiveMoments, PressesThenSpansOfEachKeyInUpdateOrder) {
    // A press takes no update of its own but lands on the first update of the statement after it.
    // The first hold fills updates 0 to 2, so the first jump falls on 3, together with the start
    // of the second hold. That hold covers 3 and 4 and the wait 5 and 6, which puts the second
    // jump on 7.
    const auto updates = Updates(
        "hold moveRight 3\npress jump\nhold moveRight moveUp 2\nwait 2\npress jump exit\n"
        "hold moveUp 1\n");
    const std::vector<Moment> moments = forgive::MomentsOf(updates);
    ASSERT_EQ(moments.size(), 5u);
    EXPECT_EQ(forgive::Describe(moments[0]), "press 3");
    EXPECT_EQ(forgive::Describe(moments[1]), "press 7");
    // Two hold statements in a row with the key down are one span.
    EXPECT_EQ(forgive::Describe(moments[2]), "span moveRight 0-4");
    EXPECT_EQ(forgive::Describe(moments[3]), "span moveUp 3-4");
    EXPECT_EQ(moments[3].end, 5);
    // Let go and held again: a span of its own.
    EXPECT_EQ(forgive::Describe(moments[4]), "span moveUp 7-7");
}

TEST(ForgiveMoments, EmptyReplayHasNone) {
    EXPECT_TRUE(forgive::MomentsOf({}).empty());
}

// `moment` is an index into the list MomentsOf returns for the case's replay.
struct ShiftCase {
    const char* what;
    const char* replay;
    int moment;
    Edge edge;
    int shift;
    const char* held;     // moveRight afterwards
    const char* presses;  // jump afterwards
};

TEST(ForgiveShifted, EachEdgeMovesAndNothingElse) {
    // In the case that presses past the end, the replay has 3 updates with the jump on 2. Moved 3
    // later it lands on 5, so the replay grows to 6 updates and the new ones hold nothing.
    const ShiftCase cases[] = {
        {"press earlier", "wait 4\npress jump\nwait 3", 0, Edge::kStart, -2, ".......", "..J...."},
        {"press later", "wait 4\npress jump\nwait 3", 0, Edge::kStart, 2, ".......", "......J"},
        {"press before the start stops at update 0", "wait 1\npress jump\nwait 3", 0, Edge::kStart,
         -3, "....", "J..."},
        {"press past the end gets an update of its own", "wait 2\npress jump\nwait 1", 0,
         Edge::kStart, 3, "......", ".....J"},
        {"span starts earlier", "wait 3\nhold moveRight 2\nwait 2", 0, Edge::kStart, -2, ".RRRR..",
         "......."},
        {"span starts later", "wait 1\nhold moveRight 4\nwait 2", 0, Edge::kStart, 2, "...RR..",
         "......."},
        {"a late start keeps one update", "wait 1\nhold moveRight 2\nwait 2", 0, Edge::kStart, 3,
         "..R..", "....."},
        {"span ends earlier", "wait 1\nhold moveRight 4\nwait 2", 0, Edge::kEnd, -2, ".RR....",
         "......."},
        {"an early end keeps one update", "wait 1\nhold moveRight 2\nwait 2", 0, Edge::kEnd, -5,
         ".R...", "....."},
        {"span ends later", "wait 1\nhold moveRight 2\nwait 3", 0, Edge::kEnd, 2, ".RRRR.",
         "......"},
        {"a late end past the replay's end holds on", "wait 1\nhold moveRight 2", 0, Edge::kEnd, 2,
         ".RRRR", "....."},
        {"an early start before update 0 stops there", "wait 1\nhold moveRight 2", 0, Edge::kStart,
         -4, "RRR", "..."},
    };
    for (const ShiftCase& c : cases) {
        const auto updates = Updates(c.replay);
        const auto moments = forgive::MomentsOf(updates);
        // An assertion that ends the test, since the index on the next lines would otherwise run
        // past the list.
        ASSERT_LT(static_cast<std::size_t>(c.moment), moments.size()) << c.what;
        const auto shifted =
            forgive::Shifted(updates, moments[static_cast<std::size_t>(c.moment)], c.edge, c.shift);
        // Both drawings are compared in each case, so a moved press that disturbed moveRight, or a
        // moved span that disturbed the jumps, would show.
        EXPECT_EQ(Held(shifted, replay::kMoveRight), c.held) << c.what;
        EXPECT_EQ(Presses(shifted), c.presses) << c.what;
    }
}

TEST(ForgiveShifted, OtherKeysAndPressesStayPut) {
    const auto updates = Updates("hold moveUp 2\npress jump exit\nhold moveRight moveUp 2\nwait 2");
    const auto moments = forgive::MomentsOf(updates);
    // moments: press 2, span moveUp 0-3, span moveRight 2-3
    const auto shifted = forgive::Shifted(updates, moments[2], Edge::kEnd, 2);
    // Both keys are held on updates 2 and 3, so this fails if moving the end of moveRight also
    // touches the moveUp bit.
    EXPECT_EQ(Held(shifted, replay::kMoveUp), Held(updates, replay::kMoveUp));
    EXPECT_EQ(Held(shifted, replay::kMoveRight), "..RRRR");
    EXPECT_EQ(shifted[2].pressed, replay::kJump | replay::kExit);
    const auto pressMoved = forgive::Shifted(updates, moments[0], Edge::kStart, 1);
    // Jump and exit share update 2. Only the jump bit may move on to update 3.
    EXPECT_EQ(pressMoved[2].pressed, replay::kExit);
    EXPECT_EQ(pressMoved[3].pressed, replay::kJump);
}

}  // namespace
