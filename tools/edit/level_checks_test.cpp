/*
 * Sends whole level sources through the check the editor runs, with the Python builder and the
 * level checker both at work, and compares the problems and convex pieces that come back. Check
 * does the round trip in a scratch folder. The tests start from the new-level template and swap or
 * add a few words to cause a known fault. Expected lines and columns therefore depend on the
 * template's layout: a line added at its top moves nearly all of them.
 */
#include "tools/edit/level_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/edit/level_document.h"

namespace {

namespace fs = std::filesystem;

// The checks of a source as the editor runs them: the builder apart, the
// checker on the level it would write.
edit::CheckResult Check(const std::string& text) {
    // The process id keeps test programs running side by side out of each other's files. Checks
    // within one process share the folder, one after another.
    const fs::path work = fs::temp_directory_path() / ("edit-checks-" + std::to_string(getpid()));
    edit::LevelChecks checks(GLORBLE_PYTHON,
                             std::string(GLORBLE_SOURCE_DIR) + "/tools/levelbuild/build_levels.py",
                             work, GLORBLE_DATA_DIR);
    // The revision 7 only has to come back unchanged. The last argument is the name the builder
    // puts in its errors, which Finish needs to find the line and column after it.
    checks.Start(text, "01_01", 7, "01_01.txt");
    edit::CheckResult result = checks.Wait();
    // Only after Wait: the worker writes and reads its files in this folder until it is done.
    fs::remove_all(work);
    return result;
}

// Changes the first match only. If `from` is no longer in the template, replace throws, so a case
// cannot quietly run on an unchanged level.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(LevelChecks, TheTemplateIsCleanAndSplitIntoItsPieces) {
    const edit::CheckResult r = Check(edit::NewLevelTemplate());
    EXPECT_EQ(r.revision, 7u);
    for (const edit::Problem& p : r.problems) {
        ADD_FAILURE() << p.what;
    }
    // A box is convex already, so each stays one piece.
    EXPECT_EQ(r.pieces.size(), 3u) << "three boxes";
}

TEST(LevelChecks, EveryProblemIsListedAtItsSourceLineAndPlaced) {
    const std::string level = edit::NewLevelTemplate();
    struct Expected {
        const char* says;
        // One less than the line the designer reads: 10 here is shown as 01_01.txt:11.
        int line;  // 0-based source line, -1: none
        // Counted from 1, at the word at fault: in "friend 13 x" the x is the 11th character.
        int column;
    };
    const struct {
        const char* name;
        std::string text;
        std::vector<Expected> problems;
        // Whether the first problem has a place on the level. Only the checker's problems can have
        // one; the builder's name just a line and column.
        bool placed;
        // The place of the statement's first record, which for a box is its middle: 5 -12 25 -10
        // gives 15,-11.
        edit::Vec at;
    } cases[] = {
        {"friend outside the bounds (checker): at the friend's source line",
         Replaced(level, "friend 13 3", "friend 13 -12"),
         {{"outside the level bounds", 10, 1}},
         true,
         {13, -12}},
        {"ground past the bounds (checker): at the box's source line",
         Replaced(level, "box 32 -24 48 3.5\n", "box 32 -24 48 3.5\nbox 5 -12 25 -10\n"),
         {{"past the level bounds", 8, 1}},
         true,
         {15, -11}},
        {"four friends (builder): at the last friend",
         Replaced(level, "friend 13 3\n", ""),
         {{"4 friends", 12, 1}},
         false,
         {}},
        {"every refused line at once, with its column (builder)",
         Replaced(Replaced(level, "friend 13 3", "friend 13 x"), "box 32", "bx 32"),
         {{"unknown statement 'bx'", 7, 1}, {"'x' is not a number", 10, 11}},
         false,
         {}},
        {"not UTF-8 (builder)",
         Replaced(level, "# A new", "# caf\xe9 A new"),
         {{"not UTF-8 text (byte 0xe9)", 0, 6}},
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const edit::CheckResult r = Check(c.text);
        // Must stop the test on a mismatch, because the loop and the lines after it index both
        // lists by this count.
        ASSERT_EQ(r.problems.size(), c.problems.size());
        for (std::size_t i = 0; i < r.problems.size(); ++i) {
            const edit::Problem& p = r.problems[i];
            EXPECT_NE(p.what.find(c.problems[i].says), std::string::npos) << p.what;
            EXPECT_EQ(p.sourceLine, c.problems[i].line) << p.what;
            EXPECT_EQ(p.sourceColumn, c.problems[i].column) << p.what;
            // Named as the designer opened it, never the scratch copy.
            const std::string shown = edit::Located(p, "01_01.txt");
            EXPECT_EQ(shown.find("edit-checks"), std::string::npos) << shown;
            // Found at 0 means the text begins with the file name. A problem without a line has a
            // space after the colon instead of a number.
            EXPECT_EQ(
                shown.find("01_01.txt:" + (p.sourceLine < 0 ? std::string(" ")
                                                            : std::to_string(p.sourceLine + 1))),
                0u)
                << shown;
        }
        EXPECT_EQ(r.problems[0].placed, c.placed);
        if (c.placed) {
            // The place is read back from the level text the builder wrote, hence the small
            // tolerance.
            EXPECT_NEAR(r.problems[0].at.x, c.at.x, 1e-6);
            EXPECT_NEAR(r.problems[0].at.y, c.at.y, 1e-6);
        }
    }
}

// Every problem as the designer reads it: at the line and column of the
// statement at fault, naming what it meets by the source's own words and
// lines, never by the records the builder wrote.
TEST(LevelChecks, ProblemsSpeakOfTheSourceInItsOwnWords) {
    const std::string level = edit::NewLevelTemplate();
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"a friend in a box", Replaced(level, "friend 9 3", "friend 9 5"),
         "01_01.txt:10:1: the friend at (9, 5) is inside solid ground (box at 6:1)"},
        {"the spawn in a box", Replaced(level, "spawn 4.8 3.1", "spawn 4.8 6"),
         "01_01.txt:3:1: the spawn at (4.8, 6) is inside solid ground (box at 6:1)"},
        {"an indented friend outside the bounds",
         Replaced(level, "friend 13 3", "   friend 13 -12"),
         "01_01.txt:11:4: the friend at (13, -12) is outside the level bounds (bounds at 2:1)"},
        {"a spike far outside the bounds", level + "spike 40 3\n",
         "01_01.txt:15:1: the spike at (40, 3) is outside the level bounds (bounds at 2:1): its 1 "
         "m circle does not reach into them"},
        {"a friend high in the air", Replaced(level, "friend 13 3", "friend 13 -6"),
         "01_01.txt:11:1: warning: the friend at (13, -6) is out of reach: no chain of walks and "
         "jumps from the spawn touches it"},
        {"a sixth friend: at its own line", level + "\nfriend 27 3\n",
         "01_01.txt:16:1: builder: 6 friends, a level has five"},
        {"no friend at all: at the first line", level.substr(0, level.find("friend 9")),
         "01_01.txt:1:1: builder: 0 friends, a level has five"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const edit::CheckResult r = Check(c.text);
        // One fault must give one report. When the builder refuses a source there is no level to
        // check, so the checker adds nothing to its words.
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(edit::Located(r.problems[0], "01_01.txt"), c.says);
    }
}

}  // namespace
