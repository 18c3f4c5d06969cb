#include "tools/edit/scratch_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A scratch folder may be written into freely: what the builder writes for
// the level must land in files of its own, never through a link into the
// game's data, whichever level an earlier session built there.
TEST(ScratchData, TheLevelsOwnFilesAreNeverLinks) {
    const fs::path top = fs::temp_directory_path() / ("edit-scratch-" + std::to_string(getpid()));
    fs::remove_all(top);
    const fs::path game = top / "game";
    for (const char* file :
         {"01/01_01.lvl", "01/01_01-ground-0.png", "01/01_02.lvl", "01/01_02-ground-0.png",
          "01/ground-fill.png", "01/kit/friend.png", "02/02_01.lvl", "Game/level.input"}) {
        Write(game / file, file);
    }
    edit::ScratchData scratch(top / "scratch", game);
    std::string error;
    ASSERT_TRUE(scratch.Prepare("01_01", &error)) << error;
    const fs::path data = scratch.Data();
    EXPECT_TRUE(fs::is_directory(data / "01") && !fs::is_symlink(data / "01"));
    for (const char* linked : {"Game", "02", "01/01_02.lvl", "01/01_02-ground-0.png", "01/kit"}) {
        EXPECT_TRUE(fs::is_symlink(data / linked)) << linked;
    }
    for (const char* own : {"01/01_01.lvl", "01/01_01-ground-0.png", "01/ground-fill.png"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / own))) << own;
    }

    // The next session builds 01_02 there: its links go, the rest stays linked.
    ASSERT_TRUE(scratch.Prepare("01_02", &error)) << error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "01/01_02.lvl")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "01/01_02-ground-0.png")));
    EXPECT_TRUE(fs::is_symlink(data / "01/01_01.lvl"));
    // ...and a level of another chapter turns that chapter's link into a folder.
    ASSERT_TRUE(scratch.Prepare("02_01", &error)) << error;
    EXPECT_TRUE(fs::is_directory(data / "02") && !fs::is_symlink(data / "02"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "02/02_01.lvl")));
    // The game's own files are as they were.
    std::ifstream in(game / "02/02_01.lvl");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "02/02_01.lvl");
    fs::remove_all(top);
}

// The same scratch folder used with another build's data (the first one's
// since removed): every link leads into the data given now.
TEST(ScratchData, LinksFollowTheDataFolderGivenNow) {
    const fs::path top =
        fs::temp_directory_path() / ("edit-scratch-moved-" + std::to_string(getpid()));
    fs::remove_all(top);
    for (const char* build : {"old", "new"}) {
        for (const char* file :
             {"01/01_01.lvl", "01/kit/friend.png", "02/02_01.lvl", "Game/level.input"}) {
            Write(top / build / file, file);
        }
    }
    std::string error;
    ASSERT_TRUE(edit::ScratchData(top / "scratch", top / "old").Prepare("01_02", &error)) << error;
    fs::remove_all(top / "old");
    edit::ScratchData scratch(top / "scratch", top / "new");
    ASSERT_TRUE(scratch.Prepare("01_02", &error)) << error;
    for (const char* file :
         {"01/01_01.lvl", "01/kit/friend.png", "02/02_01.lvl", "Game/level.input"}) {
        EXPECT_TRUE(fs::is_regular_file(scratch.Data() / file)) << file;
        EXPECT_TRUE(fs::equivalent(scratch.Data() / file, top / "new" / file)) << file;
    }
    fs::remove_all(top);
}

}  // namespace
