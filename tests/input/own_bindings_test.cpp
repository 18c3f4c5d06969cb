// A player's own binding files in $XDG_CONFIG_HOME/glorble/: read instead of
// the shipped ones when present, the shipped one (and one line naming the
// file) when one cannot be read, and never by the tools unless turned on.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <SFML/Window/Keyboard.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "input/own_bindings.h"
#include "shell/globals.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// What the player's folder holds in each case, and which key then jumps.
struct OwnCase {
    const char* name;
    std::function<void(const fs::path& own)> lay;  // own: <config>/glorble/level.input
    sf::Keyboard::Key jumpKey;                     // a key that jumps
    sf::Keyboard::Key notJumpKey;                  // a key that does not
    bool complains;
};

const OwnCase kOwnCases[] = {
    {"Valid", [](const fs::path& own) { std::ofstream(own) << "action jump w\naction exit esc\n"; },
     sf::Keyboard::W, sf::Keyboard::Space, false},
    // A folder where the file should be cannot be read as one (as root, a
    // file without read permission still can).
    {"Unreadable", [](const fs::path& own) { fs::create_directory(own); }, sf::Keyboard::Space,
     sf::Keyboard::W, true},
    {"DanglingLink",
     [](const fs::path& own) { fs::create_symlink(own.parent_path() / "gone.input", own); },
     sf::Keyboard::Space, sf::Keyboard::W, true},
    // Read by the same rules as any binding file, silently: its odd words bind
    // the unknown key, its good ones what they name.
    {"Malformed",
     [](const fs::path& own) { std::ofstream(own) << "jump SPACE\naction jump f1 lshift\n"; },
     sf::Keyboard::LShift, sf::Keyboard::Space, false},
    {"Missing", [](const fs::path&) {}, sf::Keyboard::Space, sf::Keyboard::W, false},
};

class OwnBindingsTest : public ::testing::TestWithParam<OwnCase> {
  protected:
    void SetUp() override {
        // The game's data folder with its shipped binding file, and the
        // player's configuration folder beside it.
        fs::create_directories(scratch.path / "data" / "Game");
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "data" / "Game" / "level.input",
                      scratch.path / "data" / "Game" / "level.input");
        fs::create_directories(scratch.path / "config" / "glorble");
        fs::current_path(scratch.path / "data");
        setenv("XDG_CONFIG_HOME", (scratch.path / "config").c_str(), 1);
        UseOwnBindings(true);
    }
    void TearDown() override {
        UseOwnBindings(false);
        unsetenv("XDG_CONFIG_HOME");
        fs::current_path(scratch.path);
    }
    ScratchFolder scratch{"own-bindings"};
};

TEST_P(OwnBindingsTest, ReadInsteadOfTheShippedOneOrNamedAndSkipped) {
    const OwnCase& c = GetParam();
    const fs::path own = scratch.path / "config" / "glorble" / "level.input";
    c.lay(own);

    std::ostringstream complaints;
    const std::string chosen = BindingFileFor("Game/level.input", complaints);
    EXPECT_EQ(chosen, c.name == std::string("Valid") || c.name == std::string("Malformed")
                          ? own.string()
                          : "Game/level.input");
    if (c.complains) {
        EXPECT_EQ(complaints.str(), "glorble: cannot read " + own.string() +
                                        ", using the game's own Game/level.input\n");
    } else {
        EXPECT_EQ(complaints.str(), "");
    }
    // Once a run: the next level's entry says nothing more.
    std::ostringstream again;
    BindingFileFor("Game/level.input", again);
    EXPECT_EQ(again.str(), "");

    // What the level then does with the keys.
    InputBindings bindings;
    bindings.Load("Game/level.input");
    EXPECT_TRUE(bindings.IsActionPressed("jump", KeyEvent(sf::Event::KeyPressed, c.jumpKey)));
    EXPECT_FALSE(bindings.IsActionPressed("jump", KeyEvent(sf::Event::KeyPressed, c.notJumpKey)));
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnBindingsTest, ::testing::ValuesIn(kOwnCases),
                         [](const ::testing::TestParamInfo<OwnCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(OwnBindings, OnlyTheGameLooksAndOnlyForTheSameName) {
    ScratchFolder scratch("own-bindings-off");
    fs::create_directories(scratch.path / "glorble");
    std::ofstream(scratch.path / "glorble" / "menu.input") << "action OK x\n";
    setenv("XDG_CONFIG_HOME", scratch.path.c_str(), 1);
    std::ostringstream complaints;
    EXPECT_EQ(BindingFileFor("Game/menu.input", complaints), "Game/menu.input");  // off
    UseOwnBindings(true);
    EXPECT_EQ(BindingFileFor("Game/menu.input", complaints),
              (scratch.path / "glorble" / "menu.input").string());
    EXPECT_EQ(BindingFileFor("Game/level.input", complaints), "Game/level.input");
    UseOwnBindings(false);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(complaints.str(), "");
}

TEST(OwnBindings, FolderFollowsTheBaseDirectoryRules) {
    EXPECT_EQ(OwnBindingsFolder("/cfg", "/home/me"), "/cfg/glorble");
    EXPECT_EQ(OwnBindingsFolder(nullptr, "/home/me"), "/home/me/.config/glorble");
    EXPECT_EQ(OwnBindingsFolder("", "/home/me"), "/home/me/.config/glorble");
    EXPECT_EQ(OwnBindingsFolder("relative", "/home/me"), "/home/me/.config/glorble");
    EXPECT_EQ(OwnBindingsFolder(nullptr, nullptr), "");
    EXPECT_EQ(OwnBindingsFolder(nullptr, ""), "");
}

}  // namespace
