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
#include <vector>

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
    // Its good words bind what they name; its odd ones nothing (what is said
    // of them: OwnKeyFileTest).
    {"Malformed",
     [](const fs::path& own) { std::ofstream(own) << "jump SPACE\naction jump f1 lshift\n"; },
     sf::Keyboard::LShift, sf::Keyboard::Space, false},
    {"Missing", [](const fs::path&) {}, sf::Keyboard::Space, sf::Keyboard::W, false},
};

// The game's data folder with its shipped binding file, and the player's
// configuration folder beside it, the game looking there.
struct PlayerFolders {
    PlayerFolders() {
        fs::create_directories(scratch.path / "data" / "Game");
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "data" / "Game" / "level.input",
                      scratch.path / "data" / "Game" / "level.input");
        fs::create_directories(scratch.path / "config" / "glorble");
        fs::current_path(scratch.path / "data");
        setenv("XDG_CONFIG_HOME", (scratch.path / "config").c_str(), 1);
        UseOwnBindings(true);
    }
    ~PlayerFolders() {
        UseOwnBindings(false);
        unsetenv("XDG_CONFIG_HOME");
        fs::current_path(scratch.path);
    }
    PlayerFolders(const PlayerFolders&) = delete;
    PlayerFolders& operator=(const PlayerFolders&) = delete;
    ScratchFolder scratch{"own-bindings"};
};

// A table's test with the folders laid out; own: the player's level.input.
template <typename Case>
class WithPlayerFolders : public ::testing::TestWithParam<Case> {
  protected:
    PlayerFolders folders;
    ScratchFolder& scratch = folders.scratch;
    const fs::path own = scratch.path / "config" / "glorble" / "level.input";
};

class OwnBindingsTest : public WithPlayerFolders<OwnCase> {};

TEST_P(OwnBindingsTest, ReadInsteadOfTheShippedOneOrNamedAndSkipped) {
    const OwnCase& c = GetParam();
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

// Own key files as players write them: what the game says of each, once, and
// which keys then work. Escape opens the in-level menu unless the file binds
// "exit" itself.
struct KeyCheck {
    const char* action;
    sf::Keyboard::Key key;
    bool works;
};

struct OwnFileCase {
    const char* name;
    std::string text;  // the file; "" with `unreadable` makes a folder of it
    bool unreadable;
    std::vector<std::string> said;  // the lines printed, after "glorble: <own file>"
    std::vector<KeyCheck> keys;
};

// The start of a program file, a binding among its bytes.
const char kBinary[] =
    "\x7f"
    "ELF\x02\x01\x01\0\0\0action jump x\n\xff\xfe";

const KeyCheck kEscapeOpensTheMenu{"exit", sf::Keyboard::Escape, true};
const KeyCheck kSpaceJumps{"jump", sf::Keyboard::Space, true};
const KeyCheck kLeftSteers{"moveLeft", sf::Keyboard::Left, true};

const OwnFileCase kOwnFileCases[] = {
    {"Empty", "", false, {}, {kEscapeOpensTheMenu, kSpaceJumps, kLeftSteers}},
    {"Binary",
     std::string(kBinary, sizeof kBinary - 1),
     false,
     {":1: not a binding file (it holds binary data); the game's own keys are used"},
     {kEscapeOpensTheMenu, kSpaceJumps, kLeftSteers, {"jump", sf::Keyboard::X, false}}},
    {"MisspeltKey",
     "action jump spacebar f1\n",
     false,
     {":1: no key 'spacebar'; did you mean 'space'?", ":1: no key 'f1'",
      ":1: no key for 'jump': it keeps the game's own keys"},
     {kEscapeOpensTheMenu, kSpaceJumps, kLeftSteers}},
    {"MisspeltBesideAGoodKey",
     "action jump spcae w\n",
     false,
     {":1: no key 'spcae'; did you mean 'space'?"},
     {kEscapeOpensTheMenu, {"jump", sf::Keyboard::W, true}, {"jump", sf::Keyboard::Space, false}}},
    {"JunkLines",
     "hello world\nacton jump x\naction Jump x\naction\n",
     false,
     {":1: not a binding: a line reads 'action NAME KEYS', or is a comment beginning with '#'",
      ":2: no word 'acton'; did you mean 'action'?", ":3: no action 'Jump'; did you mean 'jump'?",
      ":4: 'action' names no action"},
     {kEscapeOpensTheMenu, kSpaceJumps, kLeftSteers, {"jump", sf::Keyboard::X, false}}},
    {"OnlyJump",
     "# my keys\n\naction jump lctrl\n// more later\n",
     false,
     {},
     {kEscapeOpensTheMenu,
      kLeftSteers,
      {"jump", sf::Keyboard::LControl, true},
      {"jump", sf::Keyboard::Space, false}}},
    {"RebindsExit",
     "action exit q\n",
     false,
     {},
     {{"exit", sf::Keyboard::Q, true}, {"exit", sf::Keyboard::Escape, false}, kSpaceJumps}},
    {"Unreadable", "", true, {}, {kEscapeOpensTheMenu, kSpaceJumps, kLeftSteers}},
};

class OwnKeyFileTest : public WithPlayerFolders<OwnFileCase> {};

TEST_P(OwnKeyFileTest, NamesEachProblemOnceAndKeepsTheShippedKeysElse) {
    const OwnFileCase& c = GetParam();
    if (c.unreadable) {
        fs::create_directory(own);
    } else {
        std::ofstream(own, std::ios::binary) << c.text;
    }
    std::string expected;
    for (const std::string& line : c.said) {
        expected += "glorble: " + own.string() + line + "\n";
    }
    if (c.unreadable) {
        expected = "glorble: cannot read " + own.string() + ", using the game's own " +
                   "Game/level.input\n";
    }

    // Every level's entry loads the file: only the first says anything.
    for (const bool first : {true, false}) {
        std::ostringstream said;
        std::streambuf* const before = std::cerr.rdbuf(said.rdbuf());
        InputBindings bindings;
        bindings.Load("Game/level.input");
        std::cerr.rdbuf(before);
        EXPECT_EQ(said.str(), first ? expected : "");
        for (const KeyCheck& k : c.keys) {
            EXPECT_EQ(bindings.IsActionPressed(k.action, KeyEvent(sf::Event::KeyPressed, k.key)),
                      k.works)
                << k.action << " by key " << k.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OwnKeyFileTest, ::testing::ValuesIn(kOwnFileCases),
                         [](const ::testing::TestParamInfo<OwnFileCase>& row) {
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
