// Where the files a level names are found. Played from the menus, every name
// is read from the data folder as it is, silently. A level played alone puts
// its own place in front: a pack's files in memory, or the folder the level
// lies in, searched by file name. The data folder then gives only names that
// stay inside it and are not the level's own (the level and its replay), and
// each file found nowhere is named once on stderr.
#include <gtest/gtest.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Where = FileSources::Found::Where;

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Place { Menus, Folder, Pack };

struct Case {
    const char* label;
    Place place;
    const char* name;  // as a level names it; "@" stands for the scratch folder's path
    Where where;
    const char* got;  // Disk: the path found ("@" as above); Memory: the bytes
    bool named;       // said on stderr
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.label;
}

// The scratch folder holds the data folder (the working directory), a folder
// "away" with a loose level and its pictures, and a pack's files.
class FileSourcesTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        root = folder.path.string();
        Write(folder.path / "data/Common/pop.png", "shipped pop");
        Write(folder.path / "data/01/01_07.lvl", "shipped level");
        Write(folder.path / "data/01/01_07.replay", "shipped replay");
        Write(folder.path / "data/01/both.png", "shipped both");
        fs::create_directories(folder.path / "data/01/folder.png");
        Write(folder.path / "away/mine.lvl", "loose level");
        Write(folder.path / "away/mine.replay", "loose replay");
        Write(folder.path / "away/ground-1.png", "beside ground");
        Write(folder.path / "away/both.png", "beside both");
        fs::current_path(folder.path / "data");
    }
    void TearDown() override { gameFiles.Forget(); }

    void Use(Place place) {
        FileSources::OwnPlace own;
        switch (place) {
            case Place::Menus:
                gameFiles.Forget();
                return;
            case Place::Folder:
                own.label = "mine.lvl";
                own.kind = FileSources::OwnPlace::Kind::Folder;
                own.folder = root + "/away";
                own.ownNames = {root + "/away/mine.lvl", root + "/away/mine.replay"};
                break;
            case Place::Pack:
                own.label = "mine.glorble";
                own.kind = FileSources::OwnPlace::Kind::Pack;
                // The pack's level shares a shipped level's name; it has no replay.
                own.files = {{"01/01_07.lvl", "packed level"},
                             {"01/01_07-ground-1.png", "packed ground"},
                             {"01/both.png", "packed both"}};
                own.ownNames = {"01/01_07.lvl", "01/01_07.replay"};
                break;
        }
        gameFiles.SetOwnPlace(own);
    }

    std::string Placed(const char* text) const {
        std::string s = text;
        const std::size_t at = s.find('@');
        return at == std::string::npos ? s : s.replace(at, 1, root);
    }

    ScratchFolder folder{"file-sources"};
    std::string root;
};

TEST_P(FileSourcesTest, FindsInOrderAndNamesWhatIsMissing) {
    const Case& c = GetParam();
    Use(c.place);
    ::testing::internal::CaptureStderr();
    const FileSources::Found found = gameFiles.Find(Placed(c.name), FileSources::IfMissing::Name);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(found.where, c.where);
    if (c.where == Where::Disk) {
        EXPECT_EQ(found.path, Placed(c.got));
    } else if (c.where == Where::Memory) {
        ASSERT_NE(found.bytes, nullptr);
        EXPECT_EQ(*found.bytes, c.got);
    }
    if (c.named) {
        EXPECT_NE(said.find("\"" + Placed(c.name) + "\""), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileSourcesTest,
    ::testing::Values(
        // From the menus every name is a path in the data folder, read as it is.
        Case{"menus/shipped", Place::Menus, "Common/pop.png", Where::Disk, "Common/pop.png", false},
        Case{"menus/missing", Place::Menus, "01/none.png", Where::Disk, "01/none.png", false},
        Case{"menus/outside", Place::Menus, "../away/both.png", Where::Disk, "../away/both.png",
             false},
        // A loose level: beside it by file name, then the data folder.
        Case{"folder/beside", Place::Folder, "01/ground-1.png", Where::Disk, "@/away/ground-1.png",
             false},
        Case{"folder/dotted", Place::Folder, "./01/ground-1.png", Where::Disk,
             "@/away/ground-1.png", false},
        Case{"folder/beside first", Place::Folder, "01/both.png", Where::Disk, "@/away/both.png",
             false},
        Case{"folder/shipped", Place::Folder, "Common/pop.png", Where::Disk, "Common/pop.png",
             false},
        Case{"folder/own replay", Place::Folder, "@/away/mine.replay", Where::Disk,
             "@/away/mine.replay", false},
        Case{"folder/missing", Place::Folder, "01/none.png", Where::Nowhere, "", true},
        Case{"folder/a folder", Place::Folder, "01/folder.png", Where::Nowhere, "", true},
        Case{"folder/up and out", Place::Folder, "../data/Common/pop.png", Where::Nowhere, "",
             true},
        Case{"folder/absolute", Place::Folder, "@/data/Common/pop.png", Where::Nowhere, "", true},
        // A pack: its files, then the data folder, never a shipped level or replay.
        Case{"pack/packed", Place::Pack, "01/01_07-ground-1.png", Where::Memory, "packed ground",
             false},
        Case{"pack/dotted", Place::Pack, "./01/01_07-ground-1.png", Where::Memory, "packed ground",
             false},
        Case{"pack/pack first", Place::Pack, "01/both.png", Where::Memory, "packed both", false},
        Case{"pack/own level", Place::Pack, "01/01_07.lvl", Where::Memory, "packed level", false},
        Case{"pack/shipped", Place::Pack, "Common/pop.png", Where::Disk, "Common/pop.png", false},
        Case{"pack/no shipped replay", Place::Pack, "01/01_07.replay", Where::Nowhere, "", true},
        Case{"pack/up and out", Place::Pack, "../data/Common/pop.png", Where::Nowhere, "", true},
        Case{"pack/absolute", Place::Pack, "@/away/both.png", Where::Nowhere, "", true}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = param.param.label;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(FileSourcesTest, EachMissingFileIsNamedOnceWithTheLevelAndWhereItWasLookedFor) {
    Use(Place::Pack);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        gameFiles.Find("01/none.png", FileSources::IfMissing::Name);
    }
    gameFiles.Find("01/none.wav", FileSources::IfMissing::Name);
    gameFiles.Find("01/quiet.replay", FileSources::IfMissing::SayNothing);
    gameFiles.Find("01/\x1b[2Jwiped.png", FileSources::IfMissing::Name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "glorble: mine.glorble names \"01/none.png\", which is neither in the pack nor in "
              "the game's data\n"
              "glorble: mine.glorble names \"01/none.wav\", which is neither in the pack nor in "
              "the game's data\n"
              "glorble: mine.glorble names \"01/\\x1b[2Jwiped.png\", which is neither in the pack "
              "nor in the game's data\n");

    Use(Place::Folder);
    ::testing::internal::CaptureStderr();
    gameFiles.Find("01/none.png", FileSources::IfMissing::Name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "glorble: mine.lvl names \"01/none.png\", which is neither beside it nor in the "
              "game's data\n");
}

TEST_F(FileSourcesTest, TextFilesOpenWhereverTheyWereFound) {
    Use(Place::Pack);
    const auto text = [](const FileSources::Found& found) {
        const std::unique_ptr<std::istream> in = OpenFound(found);
        if (!in) {
            return std::string("(none)");
        }
        std::ostringstream all;
        all << in->rdbuf();
        return all.str();
    };
    EXPECT_EQ(text(gameFiles.Find("01/01_07.lvl", FileSources::IfMissing::SayNothing)),
              "packed level");
    EXPECT_EQ(text(gameFiles.Find("01/01_07.replay", FileSources::IfMissing::SayNothing)),
              "(none)");
    Use(Place::Folder);
    EXPECT_EQ(text(gameFiles.Find(root + "/away/mine.lvl", FileSources::IfMissing::SayNothing)),
              "loose level");
    Use(Place::Menus);
    EXPECT_EQ(text(gameFiles.Find("01/01_07.replay", FileSources::IfMissing::SayNothing)),
              "shipped replay");
    EXPECT_EQ(text(gameFiles.Find("01/none.replay", FileSources::IfMissing::SayNothing)), "(none)");
}

// The caches load a pack's pictures and sounds from its bytes, on the
// decoder's workers too, and a missing one gives the empty object of any
// missing file without SFML's own complaint.
TEST_F(FileSourcesTest, CachesLoadAPacksPicturesAndSoundsFromMemory) {
    sf::Image image;
    image.create(7, 3, sf::Color::Green);
    ASSERT_TRUE(image.saveToFile(root + "/seven.png"));
    const std::vector<std::int16_t> samples(90, 1000);
    sf::SoundBuffer sound;
    ASSERT_TRUE(sound.loadFromSamples(samples.data(), samples.size(), 1, 22050));
    ASSERT_TRUE(sound.saveToFile(root + "/beep.wav"));

    FileSources::OwnPlace own;
    own.label = "mine.glorble";
    own.kind = FileSources::OwnPlace::Kind::Pack;
    own.files = {{"01/seven.png", Read(root + "/seven.png")},
                 {"01/ahead.png", Read(root + "/seven.png")},
                 {"01/beep.wav", Read(root + "/beep.wav")}};
    gameFiles.SetOwnPlace(own);
    imageCache.Clear();
    soundCache.Clear();

    EXPECT_EQ(GetImage("01/seven.png", CacheLifetime::Level)->getSize(), sf::Vector2u(7, 3));
    imageCache.Prefetch({"01/ahead.png"});
    EXPECT_EQ(GetImage("01/ahead.png", CacheLifetime::Level)->getSize(), sf::Vector2u(7, 3));
    EXPECT_EQ(GetSoundBuffer("01/beep.wav", CacheLifetime::Level)->getSampleCount(), 90u);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GetImage("01/none.png", CacheLifetime::Level)->getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(GetSoundBuffer("01/none.wav", CacheLifetime::Level)->getSampleCount(), 0u);
    // Named by the game alone (whatever the sound device says of itself).
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("glorble: mine.glorble names \"01/none.png\""), std::string::npos) << said;
    EXPECT_NE(said.find("glorble: mine.glorble names \"01/none.wav\""), std::string::npos) << said;
    EXPECT_EQ(said.find("Failed to load"), std::string::npos) << said;
    EXPECT_EQ(said.find("Failed to open"), std::string::npos) << said;
    imageCache.Clear();
    soundCache.Clear();
}

}  // namespace
