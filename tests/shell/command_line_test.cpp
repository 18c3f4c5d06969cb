// The game's command line and where it looks for its data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Action = LaunchOptions::Action;

// One row of the table: the arguments as typed after the program's name, and the options they must
// give. Rows are filled by position, so the two fields with defaults stand last and a row may
// leave them out; a new field without a default would have to go before them.
struct Case {
    // Becomes part of the test's name, so it has to be unique among the rows and made of letters
    // and digits.
    std::string name;
    std::vector<std::string> args;
    Action action;
    // Compared whatever the action: "--fullscreen -x" is a mistake, yet the switch read before it
    // must still be reported.
    bool fullScreen;
    std::string dataDir;
    int speed = 100;
    // Checked for mistakes too. With "a.lvl b.lvl" the first file stays in the options and the
    // second one makes the mistake.
    std::string levelFile = "";
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Reads) {
    const Case& c = GetParam();
    const LaunchOptions options = ParseCommandLine(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.fullScreen, c.fullScreen);
    EXPECT_EQ(options.dataDir, c.dataDir);
    // A refused command line promises nothing about its speed, so rows such as "--speed 40" simply
    // keep the default of 100 here.
    if (c.action == Action::Play) {
        EXPECT_EQ(options.speed, c.speed);
    }
    EXPECT_EQ(options.levelFile, c.levelFile);
    // The message and the action have to agree both ways: a mistake always carries a text, and
    // "--help --bogus" gives help with none.
    EXPECT_EQ(options.mistake.empty(), c.action != Action::Mistake);
}

// The speed rows take 50, 70 and 100 and refuse 40, 75, 110 and a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        Case{"Nothing", {}, Action::Play, false, ""},
        Case{"FullScreen", {"--fullscreen"}, Action::Play, true, ""},
        Case{"Data", {"--data", "/x y"}, Action::Play, false, "/x y"},
        Case{"DataJoined", {"--data=d", "--fullscreen"}, Action::Play, true, "d"},
        Case{"HelpWins", {"--fullscreen", "--help", "--bogus"}, Action::Help, true, ""},
        Case{"Version", {"--version"}, Action::Version, false, ""},
        Case{"Unknown", {"--fullscreen", "-x"}, Action::Mistake, true, ""},
        Case{"FileAlone", {"level.glorble"}, Action::Play, false, "", 100, "level.glorble"},
        Case{"FileAfterOptions",
             {"--fullscreen", "--data", "d", "a.lvl"},
             Action::Play,
             true,
             "d",
             100,
             "a.lvl"},
        Case{"TwoFiles", {"a.lvl", "b.lvl"}, Action::Mistake, false, "", 100, "a.lvl"},
        Case{"FileAndLevel",
             {"--level", "a.lvl", "b.lvl"},
             Action::Mistake,
             false,
             "",
             100,
             "a.lvl"},
        Case{"FileAndLevelAfter",
             {"a.glorble", "--level", "b.lvl"},
             Action::Mistake,
             false,
             "",
             100,
             "a.glorble"},
        Case{"DataWithoutFolder", {"--data"}, Action::Mistake, false, ""},
        Case{"DataEmpty", {"--data="}, Action::Mistake, false, ""},
        Case{"Speed", {"--speed", "70"}, Action::Play, false, "", 70},
        Case{"SpeedJoined", {"--speed=50", "--fullscreen"}, Action::Play, true, "", 50},
        Case{"SpeedFull", {"--speed", "100"}, Action::Play, false, "", 100},
        Case{"SpeedBelowHalf", {"--speed", "40"}, Action::Mistake, false, ""},
        Case{"SpeedOffStep", {"--speed=75"}, Action::Mistake, false, ""},
        Case{"SpeedAboveFull", {"--speed", "110"}, Action::Mistake, false, ""},
        Case{"SpeedWord", {"--speed", "half"}, Action::Mistake, false, ""},
        Case{"SpeedMissing", {"--speed"}, Action::Mistake, false, ""},
        Case{"Level",
             {"--level", "my level.lvl", "--data", "d"},
             Action::Play,
             false,
             "d",
             100,
             "my level.lvl"},
        Case{"LevelJoined", {"--level=x/01_06.lvl"}, Action::Play, false, "", 100, "x/01_06.lvl"},
        Case{"LevelWithoutFile", {"--level"}, Action::Mistake, false, ""},
        Case{"LevelEmpty", {"--level="}, Action::Mistake, false, ""}),
    [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

TEST(DataFolder, NeedsBothBindingFilesAndIsLookedForInOrder) {
    ScratchFolder folder{"data"};
    const fs::path root = folder.path;
    // Makes the scratch folder's subfolder first, since an output stream creates a file but no
    // missing folder.
    fs::create_directories(root / "Game");
    EXPECT_FALSE(HoldsGameData(root.string()));
    // The unnamed stream closes at the end of the statement, so the file is written out before the
    // next check looks.
    std::ofstream(root / "Game" / "menu.input") << "action OK Return\n";
    EXPECT_FALSE(HoldsGameData(root.string()));
    std::ofstream(root / "Game" / "level.input") << "action jump Space\n";
    // Only the second file was added since the last refusal, so it alone turns the answer.
    EXPECT_TRUE(HoldsGameData(root.string()));
    EXPECT_FALSE(HoldsGameData(""));

    EXPECT_EQ(
        DataFolderCandidates("/home/me", "/usr/games"),
        (std::vector<std::string>{"/home/me", "/usr/games/data", "/usr/share/games/glorble"}));
    // The shared folder follows the second argument's prefix: "/opt/g/usr/games" leads to
    // "/opt/g/usr/share/games/glorble", not to the system's own "/usr/share".
    EXPECT_EQ(DataFolderCandidates("/w", "/opt/g/usr/games"),
              (std::vector<std::string>{"/w", "/opt/g/usr/games/data",
                                        "/opt/g/usr/share/games/glorble"}));
    // With the second argument empty nothing can be derived from it, and only the first folder
    // remains.
    EXPECT_EQ(DataFolderCandidates("/w", ""), std::vector<std::string>{"/w"});
}

}  // namespace
