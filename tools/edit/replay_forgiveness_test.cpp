// The forgiveness line the editor shows after writing a replay, measured on
// the play fixtures' replay: its one jump forgives 3 updates either way, not
// 40 (glorble-forgive's own fixture finds the same).
#include "tools/edit/replay_forgiveness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ReplayForgiveness, TheLineNamesTheTightPressByItsUpdate) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the level's pictures need an X server";
    std::filesystem::current_path(GLORBLE_PLAY_DATA);
    struct Case {
        int shift;
        const char* line;
    };
    const Case cases[] = {
        {3, "1 of 1 presses forgive \u00b13 updates; 2 of 2 held spans"},
        {40, "0 of 1 presses forgive \u00b140 updates (tight: 177); "},
    };
    for (const Case& c : cases) {
        const std::string line = edit::ForgivenessOf("five-friends.replay", c.shift);
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << "shift " << c.shift << ": " << line;
    }
    EXPECT_EQ(edit::ForgivenessOf("no-such.replay").rfind("not measured: ", 0), 0u);
}

}  // namespace
