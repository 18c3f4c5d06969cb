/*
 * Checks the floor rules, the report's tables and the designer's line on results built by hand, so
 * no level or replay is run. Level puts together a chapter's moments from Result, and the tests
 * compare the text that comes out. The expected strings rest on the fixed starts, lengths and
 * shifts in these two helpers, so a change there or in the report's wording must be made in both
 * places.
 */
#include "tools/forgive/report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using forgive::LevelResult;
using forgive::Moment;
using forgive::MomentResult;

MomentResult Result(Moment::Kind kind, int start, bool forgives) {
    MomentResult result;
    result.moment.kind = kind;
    result.moment.start = start;
    result.moment.end = start + 10;
    result.moment.bit = kind == Moment::kPress ? replay::kJump : replay::kMoveRight;
    result.forgives = forgives;
    // Only the start edge gets figures. The end edge keeps its zeros, which is why a tight span is
    // expected to print "end -0/+0" below.
    result.earlier[0] = forgives ? 3 : 1;
    result.later[0] = 3;
    return result;
}

// A chapter's level with `tight` of `presses` presses tight, and one span.
LevelResult Level(int chapter, int presses, int tight, bool spanForgives = true) {
    LevelResult level;
    level.chapter = chapter;
    level.name = "0" + std::to_string(chapter) + "_01";
    for (int i = 0; i < presses; ++i) {
        // The tight presses come first, at updates 0, 100 and so on, so `tight` of 2 makes the
        // presses at 0 and 100 tight.
        level.moments.push_back(Result(Moment::kPress, 100 * i, i >= tight));
    }
    level.moments.push_back(Result(Moment::kSpan, 5, spanForgives));
    return level;
}

TEST(ForgiveFloor, EachRuleCatchesItsOwnFault) {
    struct Case {
        const char* what;
        std::vector<LevelResult> levels;
        forgive::Floor floor;
        std::vector<std::string> problems;
    };
    // Each floor sets one rule and leaves the others at their defaults, which switch them off, so
    // a problem can come only from the rule under test.
    forgive::Floor strict;
    strict.allForgiveUpTo = 1;
    forgive::Floor pressesOnly;
    pressesOnly.pressesForgiveUpTo = 2;
    forgive::Floor share;
    share.minPercent = 90.0;
    forgive::Floor rising;
    rising.rising = true;
    // The shares count each level's one span too. With 9 presses in both levels and one tight, 19
    // of 20 moments forgive, which is 95 percent and passes; with 4 presses each and two tight, 8
    // of 10 forgive, which is 80. The rising curve runs 0, 25, 25, so it also shows that an equal
    // share is allowed.
    const Case cases[] = {
        {"all kept", {Level(1, 4, 0), Level(2, 4, 1)}, strict, {}},
        {"a tight span in a kept chapter",
         {Level(1, 4, 0, false), Level(2, 4, 1)},
         strict,
         {"01_01 span moveRight 5-14 is tight, in chapter 1"}},
        {"presses only: a tight span is let be, a tight press is not",
         {Level(1, 4, 0, false), Level(2, 4, 1), Level(3, 4, 2)},
         pressesOnly,
         {"02_01 press 0 is tight, in chapter 2"}},
        {"the share overall", {Level(1, 9, 1), Level(2, 9, 0)}, share, {}},
        {"the share overall, short",
         {Level(1, 4, 1), Level(2, 4, 1)},
         share,
         {"80.0 % of all presses and spans forgive, under 90.0 %"}},
        {"a rising curve", {Level(1, 4, 0), Level(2, 4, 1), Level(3, 4, 1)}, rising, {}},
        {"a spike before the last chapter",
         {Level(1, 4, 0), Level(2, 4, 2), Level(3, 4, 1)},
         rising,
         {"chapter 2 has more tight presses than chapter 3 (50.0 % against 25.0 %)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forgive::FloorProblems(c.levels, c.floor), c.problems) << c.what;
    }
}

TEST(ForgiveReport, TablesAndTheTightList) {
    std::ostringstream out;
    forgive::PrintReport(out, {Level(1, 3, 1), Level(2, 2, 0, false)}, 3);
    const std::string text = out.str();
    EXPECT_NE(text.find("| 01_01 | 3 | 2 | 1 | 1 | 0 |"), std::string::npos) << text;
    // The tight column lists presses only, so it stays empty here although the span is tight.
    EXPECT_NE(text.find("| 02_01 | 2 | 2 | 1 | 0 |  |"), std::string::npos) << text;
    EXPECT_NE(text.find("| 1 | 3 | 2 | 33.3 % | 1 | 1 | 75.0 % |"), std::string::npos) << text;
    // Over both levels 4 of 5 presses and 1 of 2 spans forgive: 5 of 7 moments, or 71.4 percent.
    EXPECT_NE(text.find("| all | 5 | 4 | 20.0 % | 2 | 1 | 71.4 % |"), std::string::npos) << text;
    EXPECT_NE(text.find("01_01 press 0: -1/+3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("02_01 span moveRight 5-14: start -1/+3, end -0/+0"), std::string::npos)
        << text;
}

TEST(ForgiveReport, OneLineForTheDesigner) {
    struct Case {
        const char* what;
        LevelResult level;
        std::string line;
    };
    const Case cases[] = {
        {"all forgive", Level(1, 3, 0),
         "3 of 3 presses forgive \u00b13 updates; 1 of 1 held spans"},
        {"two tight presses, named by update", Level(1, 4, 2),
         "2 of 4 presses forgive \u00b13 updates (tight: 0, 100); 1 of 1 held spans"},
        {"a tight span, named with its key", Level(1, 1, 0, false),
         "1 of 1 presses forgive \u00b13 updates; 0 of 1 held spans (tight: moveRight 5-14)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forgive::Summary(c.level, 3), c.line) << c.what;
    }
}

}  // namespace
