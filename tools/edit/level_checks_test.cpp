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
    const fs::path work = fs::temp_directory_path() / ("edit-checks-" + std::to_string(getpid()));
    edit::LevelChecks checks(GLORBLE_PYTHON,
                             std::string(GLORBLE_SOURCE_DIR) + "/tools/levelbuild/build_levels.py",
                             work, GLORBLE_DATA_DIR);
    checks.Start(text, "01_01", 7, "01_01.txt");
    edit::CheckResult result = checks.Wait();
    fs::remove_all(work);
    return result;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(LevelChecks, TheTemplateIsCleanAndSplitIntoItsPieces) {
    const edit::CheckResult r = Check(edit::NewLevelTemplate());
    EXPECT_EQ(r.revision, 7u);
    for (const edit::Problem& p : r.problems) {
        ADD_FAILURE() << p.what;
    }
    EXPECT_EQ(r.pieces.size(), 3u) << "three boxes";
}

TEST(LevelChecks, EveryProblemIsListedAtItsSourceLineAndPlaced) {
    const std::string level = edit::NewLevelTemplate();
    struct Expected {
        const char* says;
        int line;  // 0-based source line, -1: none
        int column;
    };
    const struct {
        const char* name;
        std::string text;
        std::vector<Expected> problems;
        bool placed;
        edit::Vec at;
    } cases[] = {
        {"friend outside the bounds (checker): at the friend's source line",
         Replaced(level, "friend 13 3", "friend 13 -12"),
         {{"outside the level bounds", 10, -1}},
         true,
         {13, -12}},
        {"ground past the bounds (checker): at the box's source line",
         Replaced(level, "box 32 -24 48 3.5\n", "box 32 -24 48 3.5\nbox 5 -12 25 -10\n"),
         {{"past the level bounds", 8, -1}},
         true,
         {15, -11}},
        {"four friends (builder)",
         Replaced(level, "friend 13 3\n", ""),
         {{"4 friends", -1, -1}},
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
        ASSERT_EQ(r.problems.size(), c.problems.size());
        for (std::size_t i = 0; i < r.problems.size(); ++i) {
            const edit::Problem& p = r.problems[i];
            EXPECT_NE(p.what.find(c.problems[i].says), std::string::npos) << p.what;
            EXPECT_EQ(p.sourceLine, c.problems[i].line) << p.what;
            EXPECT_EQ(p.sourceColumn, c.problems[i].column) << p.what;
            // Named as the designer opened it, never the scratch copy.
            const std::string shown = edit::Located(p, "01_01.txt");
            EXPECT_EQ(shown.find("edit-checks"), std::string::npos) << shown;
            EXPECT_EQ(
                shown.find("01_01.txt:" + (p.sourceLine < 0 ? std::string(" ")
                                                            : std::to_string(p.sourceLine + 1))),
                0u)
                << shown;
        }
        EXPECT_EQ(r.problems[0].placed, c.placed);
        if (c.placed) {
            EXPECT_NEAR(r.problems[0].at.x, c.at.x, 1e-6);
            EXPECT_NEAR(r.problems[0].at.y, c.at.y, 1e-6);
        }
    }
}

}  // namespace
