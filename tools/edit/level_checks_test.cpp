#include "tools/edit/level_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
    checks.Start(text, "01_01", 7);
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

TEST(LevelChecks, ProblemsAreListedAndPlaced) {
    const std::string level = edit::NewLevelTemplate();
    const struct {
        const char* name;
        std::string text;
        const char* says;
        bool placed;
        edit::Vec at;
        int sourceLine;
    } cases[] = {
        {"friend outside the bounds (checker)",
         Replaced(level, "friend 13 3", "friend 13 -12"),
         "outside the level bounds",
         true,
         {13, -12},
         -1},
        {"four friends (builder)",
         Replaced(level, "friend 13 3\n", ""),
         "4 friends",
         false,
         {},
         -1},
        {"a line that makes no statement (builder)",
         Replaced(level, "friend 13 3", "friend 13 x"),
         "could not convert",
         false,
         {},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const edit::CheckResult r = Check(c.text);
        ASSERT_EQ(r.problems.size(), 1u);
        const edit::Problem& p = r.problems[0];
        EXPECT_NE(p.what.find(c.says), std::string::npos) << p.what;
        EXPECT_EQ(p.placed, c.placed);
        if (c.placed) {
            EXPECT_NEAR(p.at.x, c.at.x, 1e-6);
            EXPECT_NEAR(p.at.y, c.at.y, 1e-6);
        }
        EXPECT_EQ(p.sourceLine, c.sourceLine);
    }
}

}  // namespace
