// A level named on the command line: what kind of file it is, the chapter
// whose look it takes, and what opening it to play alone gives (the level to
// enter, its chapter, the place its files come from) or the one line that
// says why it cannot be played.
#include <gtest/gtest.h>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_alone.h"
#include "level/level_pack.h"
#include "shell/globals.h"
#include "tests/level/level_test_support.h"
#include "tests/support/bad_packs.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives the file's bytes unchanged, zero bytes included. A file that cannot be opened gives an
// empty string, not an error.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The unnamed stream closes at the end of the statement, so the
// bytes are on hand for the next reader. The folder must exist already: a failed open goes
// unreported.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file name, its content and the kind expected. The content is a C string, so it ends at the
// first zero byte and a row cannot contain one.
struct KindCase {
    const char* file;
    const char* bytes;
    LevelFileKind kind;
};

// The rows fix which sign wins. Four opening bytes of a zip make a pack whatever the name, and two
// are too few. The ending .glorble makes a pack even of an empty file, in capitals too. Of several
// endings the last counts, so notes.txt.lvl is a level.
TEST(LevelAlone, KindFromTheNameOrAZipsFirstBytes) {
    const KindCase cases[] = {
        {"01_07.lvl", "background 1 2 3\n", LevelFileKind::Level},
        {"01_07.glorble", "", LevelFileKind::Pack},
        {"01_07.GLORBLE", "PK\x03\x04", LevelFileKind::Pack},
        {"renamed.zip", "PK\x03\x04 and the rest", LevelFileKind::Pack},
        {"01_07.lvl", "PK\x05\x06", LevelFileKind::Pack},  // an empty zip
        {"01_07.txt", "ground 0 0 10 1\n", LevelFileKind::Source},
        {"notes.txt.lvl", "", LevelFileKind::Level},
        {"picture.lvl", "\x89PNG\r\n", LevelFileKind::Level},
        {"short.lvl", "PK", LevelFileKind::Level},
    };
    ScratchFolder folder("level-kind");
    for (const KindCase& c : cases) {
        // Bare names land in the scratch folder. Two rows share the name 01_07.lvl and overwrite
        // each other's file, so each is checked straight after it is written.
        Write(c.file, c.bytes);
        EXPECT_EQ(KindOfLevelFile(c.file), c.kind) << c.file << " holding " << c.bytes;
    }
}

TEST(LevelAlone, ChapterFromTheLevelsFileName) {
    // The paths need not exist, as only their text is judged. A name must have two digits, an
    // underscore, two digits and .lvl. Even then 06_01 and 04_10 give 0, the answer for no
    // chapter.
    const std::pair<const char*, int> cases[] = {
        {"04_03.lvl", 4},
        {"/home/me/Downloads/04_03.lvl", 4},
        {"/data/04/04_03.lvl", 4},
        {"/elsewhere/02/04_03.lvl", 4},  // the file's name counts, not its folder
        {"01_07.lvl", 1},
        {"05_05.lvl", 5},
        {"06_01.lvl", 0},  // no such chapter
        {"04_10.lvl", 0},
        {"4_3.lvl", 0},
        {"04-03.lvl", 0},
        {"04_03.txt", 0},
        {"my level.lvl", 0},
        {"", 0},
    };
    for (const auto& [path, chapter] : cases) {
        EXPECT_EQ(ChapterOfLevelFile(path), chapter) << path;
    }
}

class OpenLevelAloneTest : public ::testing::Test {
  protected:
    // gameFiles is global and keeps the place a successful open gave it. Without this, the next
    // test could find this one's files, and the checks that a refused file sets no place would
    // fail.
    void TearDown() override { gameFiles.Forget(); }

    ScratchFolder folder{"level-alone"};
    // Filled in when OpenLevelAlone succeeds; when it returns false, the reason is in problem
    // instead.
    LevelAlone level;
    std::string problem;
};

TEST_F(OpenLevelAloneTest, ASourceIsToBeBuiltOrEditedFirst) {
    const std::string file = (folder.path / "01_07.txt").string();
    Write(file, "ground 0 0 10 1\n");
    // The first argument is the path to open, the second the name to use in messages. They differ
    // here, so the text below shows that the short one is printed.
    EXPECT_FALSE(OpenLevelAlone(file, "01_07.txt", level, problem));
    EXPECT_EQ(problem,
              "01_07.txt is a level source, not a level: build it, or open it in the editor "
              "(glorble-edit 01_07.txt)");
    EXPECT_FALSE(gameFiles.HasOwnPlace());
}

TEST_F(OpenLevelAloneTest, APackTheReaderRefusesIsNamedWithItsReason) {
    const std::string file = (folder.path / "broken.glorble").string();
    // The ending makes this a pack, so the file gets as far as the pack reader, which then refuses
    // its bytes.
    Write(file, "not a zip at all");
    EXPECT_FALSE(OpenLevelAlone(file, "here/broken.glorble", level, problem));
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // message begins. The reason after it is left open.
    EXPECT_EQ(problem.rfind("here/broken.glorble: ", 0), 0u) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    EXPECT_FALSE(gameFiles.HasOwnPlace());
}

TEST_F(OpenLevelAloneTest, APackPlaysItsLevelInItsChapterFromMemory) {
    const std::string file = (folder.path / "seven.glorble").string();
    std::string reason;
    LevelPack pack = packs::GoodPack();
    // Differs from the chapter in the level's file name, so that the check below can tell which of
    // the two was used.
    pack.info.chapter = 3;
    pack.files[pack.levelPath] = "background 1 2 3\n";
    ASSERT_TRUE(WriteLevelPack(file, pack, reason)) << reason;
    ASSERT_TRUE(OpenLevelAlone(file, "seven.glorble", level, problem)) << problem;
    EXPECT_EQ(level.kind, LevelFileKind::Pack);
    EXPECT_EQ(level.levelPath, packs::kLevelPath);
    EXPECT_EQ(level.chapter, 3);  // the pack's, not the level name's
    const FileSources::Found found =
        gameFiles.Find(level.levelPath, FileSources::IfMissing::SayNothing);
    // Stops the test if the level was not found in memory, since the next line follows the pointer
    // to its bytes.
    ASSERT_EQ(found.where, FileSources::Found::Where::Memory);
    EXPECT_EQ(*found.bytes, "background 1 2 3\n");
    // Read in place: the pack's folder holds nothing new.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST_F(OpenLevelAloneTest, ALooseLevelTakesItsChapterFromItsNameAndItsFilesFromBesideIt) {
    fs::create_directories(folder.path / "Downloads");
    const std::string file = (folder.path / "Downloads/04_03.lvl").string();
    Write(file, "background 1 2 3\n");
    // The content is no picture, which does not matter: the file is only looked up, never decoded.
    Write(folder.path / "Downloads/04_03-ground-0.png", "png");
    ASSERT_TRUE(OpenLevelAlone(file, "Downloads/04_03.lvl", level, problem)) << problem;
    EXPECT_EQ(level.kind, LevelFileKind::Level);
    EXPECT_EQ(level.levelPath, file);
    EXPECT_EQ(level.chapter, 4);
    // Asked for by the name the game uses, with its chapter folder. The file lies directly beside
    // the level, so 04/04_03-ground-0.png has to lead to Downloads/04_03-ground-0.png.
    const FileSources::Found found =
        gameFiles.Find("04/04_03-ground-0.png", FileSources::IfMissing::SayNothing);
    ASSERT_EQ(found.where, FileSources::Found::Where::Disk);
    EXPECT_EQ(found.path, (folder.path / "Downloads/04_03-ground-0.png").string());
}

// What a pack carries reaches the level from memory: its pictures, its
// sounds, and its music, which streams from the pack's bytes.
TEST_F(OpenLevelAloneTest, APacksOwnFilesReachTheLevelFromMemory) {
    sf::Image image;
    // An uncommon size, by which the picture is recognised once the level has loaded it.
    image.create(7, 3, sf::Color::Green);
    ASSERT_TRUE(image.saveToFile((folder.path / "ground.png").string()));
    // One second of mono sound: 22050 samples at 22050 a second. The checks below expect that
    // sample count and a music length of 1.0.
    const std::vector<std::int16_t> samples(22050, 1000);
    sf::SoundBuffer sound;
    ASSERT_TRUE(sound.loadFromSamples(samples.data(), samples.size(), 1, 22050));
    ASSERT_TRUE(sound.saveToFile((folder.path / "hum.wav").string()));
    // SFML picks the format by the file's ending, so the same samples are stored once as WAV and
    // once as Ogg Vorbis.
    ASSERT_TRUE(sound.saveToFile((folder.path / "tune.ogg").string()));

    LevelPack pack = packs::GoodPack();
    // Removes the level text along with the rest, so it is put back first. The names in its
    // records must match the keys the files are stored under.
    pack.files.clear();
    pack.files[pack.levelPath] =
        "background 1 2 3\n"
        "music 01/tune.ogg 60\n"
        "image 2 01/ground.png 0 0 0 1\n"
        "sound 0 01/hum.wav 1 1\n";
    pack.files["01/ground.png"] = Read(folder.path / "ground.png");
    pack.files["01/hum.wav"] = Read(folder.path / "hum.wav");
    pack.files["01/tune.ogg"] = Read(folder.path / "tune.ogg");
    pack.info.proof.reset();
    const std::string file = (folder.path / "own.glorble").string();
    std::string reason;
    ASSERT_TRUE(WriteLevelPack(file, pack, reason)) << reason;
    // With the loose copies gone, the level can get these files only from the pack.
    for (const char* loose : {"ground.png", "hum.wav", "tune.ogg"}) {
        fs::remove(folder.path / loose);
    }
    ASSERT_TRUE(OpenLevelAlone(file, "own.glorble", level, problem)) << problem;

    // The music and its path are global. Clearing them first means that the path checked below was
    // set by this level.
    music.stop();
    currentMusicPath.clear();
    {
        // The block ends the lifetimes of the stream and the loaded level before the caches are
        // released below.
        const std::unique_ptr<std::istream> text =
            OpenFound(gameFiles.Find(level.levelPath, FileSources::IfMissing::SayNothing));
        ASSERT_NE(text, nullptr);
        std::ostringstream records;
        records << text->rdbuf();
        LoadedLevel loaded(records.str());
        // Stops the test on an empty layer, because the next line takes its first picture.
        ASSERT_EQ(levelScene.layers[2].size(), 1u);
        EXPECT_EQ(levelScene.layers[2][0].getTexture()->getSize(), sf::Vector2u(7, 3));
        ASSERT_EQ(levelScene.levelSounds.size(), 1u);
        EXPECT_EQ(levelScene.levelSounds[0]->getBuffer()->getSampleCount(), 22050u);
        EXPECT_EQ(currentMusicPath, "01/tune.ogg");
        // Allows a twentieth of a second either way for the length of the encoded file.
        EXPECT_NEAR(music.getDuration().asSeconds(), 1.0f, 0.05f);
    }
    // The music streams from the pack's bytes, so it is stopped before TearDown makes gameFiles
    // forget the pack.
    music.stop();
    currentMusicPath.clear();
    // Releases what was cached for this level, so that a later one using the same file names does
    // not meet this pack's picture and sound.
    imageCache.ReleaseLevel();
    soundCache.ReleaseLevel();
}

}  // namespace
