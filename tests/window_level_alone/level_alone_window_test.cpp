// A level played alone (glorble --level) looks and plays as it does from the
// game's own data. A designer's level, here the first shipped level under a
// new name (01_07) with its ground pictures renamed to match, travels as a
// pack and as a loose level with its pictures beside it; both are played
// against the game installed into a scratch prefix, from a folder of their
// own. Their frames at a few updates of the shown replay (F1) are
// pixel-identical to the shipped level's from the build's data folder, and the
// carried replay reaches the goal; the installed game itself plays the pack to
// its finish. A chapter-4 level played alone looks as it does entered from the
// menu.
//
// The game runs in this process as in window_levels: simulated time, events
// injected, the screen read back after a draw.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_alone.h"
#include "level/level_file.h"
#include "level/level_pack.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "menus/title_menu_scene.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "tests/support/bad_packs.h"
#include "tests/support/child_program.h"
#include "tests/support/end_with_test.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_output.h"
#include "tests/support/simulated_passes.h"
#include "tests/support/x_keyboard.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuildData = GLORBLE_DATA_DIR;
// The shown replay's updates whose frames are compared: the fade-in, the first
// jump, the climb and the last run to the goal.
const std::vector<int> kShotUpdates = {30, 140, 420, 900};
constexpr int kMostUpdates = 3000;  // the shipped replay touches the goal long before
// Generous: the machine running the tests may be busy, and a sanitizer build
// of the game draws its frames slowly.
constexpr double kPatience = 180.0;  // seconds

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the window shows now: the frame drawn again without showing it, as the
// front buffer cannot be read back.
sf::Image Screenshot() {
    levelScene.Draw();
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

// What the game said of the level's files: its own lines and SFML's failures
// to load or open one (SFML says more, of the display and the sound device).
std::string Complaints(const std::string& said) {
    std::istringstream lines(said);
    std::string complaints;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("glorble: ", 0) == 0 || line.find("Failed to load") != std::string::npos ||
            line.find("Failed to open") != std::string::npos) {
            complaints += line + "\n";
        }
    }
    return complaints;
}

// Keeps the picture as a PNG when GLORBLE_SHOT_DIR names a folder.
void Keep(const sf::Image& image, const std::string& name) {
    if (const char* dir = std::getenv("GLORBLE_SHOT_DIR")) {
        image.saveToFile(std::string(dir) + "/" + name + ".png");
    }
}

void Start() {
    StartUp(appState);
    // The game's pace comes from the simulated clock; no need to wait for it.
    window.setFramerateLimit(0);
    window.setVerticalSyncEnabled(false);
}

// Ends a run as the game ends: the window closed and the caches emptied, so
// that the next run loads everything afresh.
void Stop() {
    while (sceneStack.Size() > 1) {
        sceneStack.Pop();
    }
    // The game leaves its last scene as it is; the next run enters it afresh.
    if (VZScene* last = sceneStack.Top()) {
        last->Exit();
    }
    if (appState.running) {
        Quit();
    }
    sceneStack.Reset();
    // A pack's track streams from the pack's bytes.
    music.stop();
    currentMusicPath.clear();
    gameFiles.Forget();
}

struct ShownRun {
    std::vector<sf::Image> shots;  // at kShotUpdates
    int goalUpdate = -1;           // the showing's first update with the goal touched
};

// The level on top of the stack plays a few updates of its own, then F1 shows
// its replay, which runs on the level's own clock of counted updates until
// the goal is touched.
ShownRun PlayShown(const std::string& name) {
    ShownRun run;
    for (int i = 0; i < 3; ++i) {
        Pass();
    }
    Press(sf::Keyboard::F1);
    for (int update = 0; update < kMostUpdates && appState.running && run.goalUpdate < 0;
         ++update) {
        if (std::find(kShotUpdates.begin(), kShotUpdates.end(), update) != kShotUpdates.end()) {
            RunPass(appState);
            run.shots.push_back(Screenshot());
            Keep(run.shots.back(), name + "-" + std::to_string(update));
        } else {
            UpdatePass(appState);
        }
        if (levelScene.goalReached) {
            run.goalUpdate = update;
        }
    }
    return run;
}

// Each shot the same, pixel for pixel.
void ExpectSameShots(const ShownRun& run, const ShownRun& reference) {
    ASSERT_EQ(run.shots.size(), reference.shots.size());
    for (std::size_t i = 0; i < run.shots.size(); ++i) {
        const sf::Image& a = run.shots[i];
        const sf::Image& b = reference.shots[i];
        ASSERT_EQ(a.getSize(), b.getSize());
        const std::size_t bytes = std::size_t{a.getSize().x} * a.getSize().y * 4;
        EXPECT_TRUE(std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr()))
            << "the frame of update " << kShotUpdates[i] << " differs";
    }
}

// Plays a level alone as glorble --level does, from the data folder `data`.
ShownRun PlayAlone(const fs::path& file, const fs::path& data, const std::string& name) {
    LevelAlone level;
    std::string problem;
    if (!OpenLevelAlone(file.string(), file.filename().string(), level, problem)) {
        ADD_FAILURE() << problem;
        return ShownRun{};
    }
    fs::current_path(data);
    Start();
    EnterLevelAlone(level);
    ShownRun run = PlayShown(name);
    Stop();
    return run;
}

class LevelAloneWindowTest : public ::testing::Test {
  protected:
    // Installs the game, makes the designer's level from the shipped 01_01 and
    // plays the shipped level once from the build's data folder.
    static void SetUpTestSuite() {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
        scratch = new ScratchFolder("level-alone-window");
        const fs::path root = scratch->path;
        prefix = root / "prefix";
        const std::string install = "cmake --install '" + std::string(GLORBLE_BINARY_DIR) +
                                    "' --prefix '" + prefix.string() + "' >'" +
                                    (root / "install.log").string() + "' 2>&1";
        ASSERT_EQ(std::system(install.c_str()), 0) << Read(root / "install.log");
        installedData = prefix / "share/games/glorble";
        ASSERT_TRUE(HoldsGameData(installedData.string()));

        // The level and its replay renamed, and every ground picture of its own.
        const std::regex own("01/01_01-");
        level = std::regex_replace(Read(kBuildData / "01/01_01.lvl"), own, "01/01_07-");
        replay = std::regex_replace(Read(kBuildData / "01/01_01.replay"),
                                    std::regex("01/01_01\\.lvl"), "01/01_07.lvl");
        for (const fs::directory_entry& entry : fs::directory_iterator(kBuildData / "01")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("01_01-ground-", 0) == 0) {
                pictures["01/01_07-" + name.substr(6)] = Read(entry.path());
            }
        }
        ASSERT_GT(pictures.size(), 10u);
        for (const auto& [path, bytes] : pictures) {
            ASSERT_NE(level.find(path), std::string::npos) << path;
            ASSERT_FALSE(fs::exists(installedData / path)) << path << " is shipped";
        }

        gametime::UseSimulatedTime(true);
        fs::current_path(kBuildData);
        Start();
        progressTable = ProgressTable{};
        progressTable.currentChapter = 1;
        progressTable.currentLevel = 1;
        sceneStack.Push(levelScene, LevelPath(1, 1), kLevelBindingsFile);
        shipped = PlayShown("shipped-01-01");
        Stop();
    }

    static void TearDownTestSuite() {
        gametime::UseSimulatedTime(false);
        delete scratch;
        scratch = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(shipped.shots.size(), kShotUpdates.size());
        ASSERT_GE(shipped.goalUpdate, 0) << "the shipped replay never touched the goal";
        away = scratch->path / ("away-" + std::to_string(++folders));
        fs::create_directories(away);
    }

    // The designer's pack: the level, its pictures, its replay and its proof.
    fs::path MakePack() const {
        LevelPack pack = packs::GoodPack();
        pack.info.chapter = 1;
        pack.info.proof = LevelPackProof{5, shipped.goalUpdate, 0};
        pack.levelPath = "01/01_07.lvl";
        pack.files = pictures;
        pack.files["01/01_07.lvl"] = level;
        pack.files["01/01_07.replay"] = replay;
        const fs::path file = away / "first-steps-again.glorble";
        std::string reason;
        EXPECT_TRUE(WriteLevelPack(file.string(), pack, reason)) << reason;
        return file;
    }

    static ScratchFolder* scratch;
    static fs::path prefix;
    static fs::path installedData;
    static std::string level;
    static std::string replay;
    static std::map<std::string, std::string> pictures;
    static ShownRun shipped;
    static int folders;
    fs::path away;
};

ScratchFolder* LevelAloneWindowTest::scratch = nullptr;
fs::path LevelAloneWindowTest::prefix;
fs::path LevelAloneWindowTest::installedData;
std::string LevelAloneWindowTest::level;
std::string LevelAloneWindowTest::replay;
std::map<std::string, std::string> LevelAloneWindowTest::pictures;
ShownRun LevelAloneWindowTest::shipped;
int LevelAloneWindowTest::folders = 0;

TEST_F(LevelAloneWindowTest, APackPlaysAsTheShippedLevelAndItsReplayReachesTheGoal) {
    const fs::path pack = MakePack();
    ::testing::internal::CaptureStderr();
    const ShownRun run = PlayAlone(pack, installedData, "pack-01-07");
    EXPECT_EQ(Complaints(::testing::internal::GetCapturedStderr()), "");
    ExpectSameShots(run, shipped);
    EXPECT_EQ(run.goalUpdate, shipped.goalUpdate);
    // Read in place: nothing was written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(away), fs::directory_iterator()), 1);
}

TEST_F(LevelAloneWindowTest, ALooseLevelWithItsPicturesBesideItPlaysTheSame) {
    Write(away / "01_07.lvl", level);
    Write(away / "01_07.replay", replay);
    for (const auto& [path, bytes] : pictures) {
        Write(away / fs::path(path).filename(), bytes);
    }
    ::testing::internal::CaptureStderr();
    const ShownRun run = PlayAlone(away / "01_07.lvl", installedData, "loose-01-07");
    EXPECT_EQ(Complaints(::testing::internal::GetCapturedStderr()), "");
    ExpectSameShots(run, shipped);
    EXPECT_EQ(run.goalUpdate, shipped.goalUpdate);
}

// Without its pictures a loose level names each missing one once, and plays on
// without them: its frames are not the shipped level's.
TEST_F(LevelAloneWindowTest, ALooseLevelWithoutItsPicturesNamesEachOnce) {
    Write(away / "01_07.lvl", level);
    Write(away / "01_07.replay", replay);
    ::testing::internal::CaptureStderr();
    const ShownRun run = PlayAlone(away / "01_07.lvl", installedData, "bare-01-07");
    const std::string said = Complaints(::testing::internal::GetCapturedStderr());
    std::istringstream lines(said);
    std::set<std::string> named;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(named.insert(line).second) << "said twice: " << line;
    }
    EXPECT_EQ(named.size(), pictures.size()) << said;
    for (const auto& [path, bytes] : pictures) {
        EXPECT_EQ(named.count("glorble: 01_07.lvl names \"" + path +
                              "\", which is neither beside it nor in the game's data"),
                  1u)
            << path;
    }
    ASSERT_EQ(run.shots.size(), shipped.shots.size());
    const std::size_t bytes = std::size_t{run.shots[1].getSize().x} * run.shots[1].getSize().y * 4;
    EXPECT_FALSE(std::equal(run.shots[1].getPixelsPtr(), run.shots[1].getPixelsPtr() + bytes,
                            shipped.shots[1].getPixelsPtr()));
}

// The installed game itself, started from a folder of the pack's own with
// nothing but --level: F1 plays the carried replay to the goal, and the finish
// of a level played alone ends the run. A short level keeps the real-time run
// short: the creature stands on its own ground picture until the replay walks
// it to the goal.
TEST_F(LevelAloneWindowTest, TheInstalledGamePlaysAPackToItsFinish) {
    LevelPack walk = packs::GoodPack();
    walk.info.chapter = 1;
    walk.info.proof = LevelPackProof{0, 70, 0};  // the designer's measure; not read here
    walk.levelPath = "01/01_08.lvl";
    walk.files.clear();
    walk.files["01/01_08.lvl"] =
        "background 130 190 235\n"
        "music Common/music-01.ogg 60\n"
        "level -8 -5 8 -5 8 5 -8 5\n"
        "spawn -3 2\n"
        "goal 3 2\n"
        "polygon 0 3 4 point -8 -0.5 point 8 -0.5 point 8 0.5 point -8 0.5\n"
        "image 2 01/01_08-ground.png 0 3 0 1\n";
    walk.files["01/01_08-ground.png"] = pictures.begin()->second;
    walk.files["01/01_08.replay"] = "level 01/01_08.lvl\nhold moveRight 120\nexpect goal\n";
    const fs::path pack = away / "short-walk.glorble";
    std::string reason;
    ASSERT_TRUE(WriteLevelPack(pack.string(), walk, reason)) << reason;

    const std::string name = "glorble-level-alone-" + std::to_string(getpid());
    const fs::path errors = scratch->path / "installed.err";
    ChildProgram game;
    ASSERT_TRUE(game.Start((prefix / "games/glorble").string(), name,
                           {"--level", pack.filename().string()}, away.string(), errors.string()));
    using Clock = std::chrono::steady_clock;
    const auto waitUntil = [&](double seconds, const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        bool met = done();
        while (!met && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            met = done();
        }
        return met;
    };
    std::string id;
    EXPECT_TRUE(waitUntil(kPatience, [&] {
        std::istringstream(Output("xdotool search --classname '^" + name + "$' 2>/dev/null")) >> id;
        return !id.empty();
    })) << "no window";
    // Left alone, the creature stands where it is and the level goes on.
    int status = game.WaitForExit(3.0);
    EXPECT_EQ(status, -1) << "the level ended by itself";
    if (!id.empty()) {
        // Sent once: a second F1 would start the replay again.
        XKeyboard keyboard;
        keyboard.Send(std::stoul(id), "F1");
    }
    if (status == -1) {
        status = game.WaitForExit(kPatience);
    }
    EXPECT_NE(status, -1) << "the shown replay never finished the level";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Complaints(Read(errors)), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(away), fs::directory_iterator()), 1);
}

// Chapter 4 darkens its far layers; a level of it played alone takes that
// look from its name, as the menu gives it from the page it is chosen on.
TEST(LevelAloneChapterWindowTest, AChapterFourLevelLooksAsFromTheMenu) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
    gametime::UseSimulatedTime(true);
    fs::current_path(kBuildData);

    // From the menu: down through three chapters' pages to 04_01.
    Start();
    sceneStack.Switch(newMenuScene, LevelPath(1, 1), kMenuBindingsFile);
    for (int i = 0; i < 10; ++i) {
        Pass();
    }
    const auto key = [](const char* action) {
        const auto it = inputBindings.actions.find(action);
        return it == inputBindings.actions.end() || it->second.empty() ? -1 : it->second.front();
    };
    for (int i = 0; i < 3 * kLevelsPerChapter; ++i) {
        Press(key("Down"));
        Pass();
    }
    Press(key("OK"));
    Pass();
    ASSERT_EQ(sceneStack.Top(), &levelScene);
    ASSERT_EQ(levelScene.levelPath, LevelPath(4, 1));
    const ShownRun fromMenu = PlayShown("menu-04-01");
    Stop();

    ScratchFolder away("level-alone-chapter");
    const ShownRun alone = PlayAlone(kBuildData / LevelPath(4, 1), kBuildData, "alone-04-01");
    ExpectSameShots(alone, fromMenu);

    // The same level under a name of no chapter is drawn without the darkening.
    Write(away.path / "cave.lvl", Read(kBuildData / LevelPath(4, 1)));
    Write(away.path / "cave.replay", Read(kBuildData / "04/04_01.replay"));
    const ShownRun unnamed = PlayAlone(away.path / "cave.lvl", kBuildData, "cave");
    ASSERT_EQ(unnamed.shots.size(), fromMenu.shots.size());
    const sf::Image& a = unnamed.shots[1];
    const sf::Image& b = fromMenu.shots[1];
    EXPECT_FALSE(std::equal(a.getPixelsPtr(),
                            a.getPixelsPtr() + std::size_t{a.getSize().x} * a.getSize().y * 4,
                            b.getPixelsPtr()));
    gametime::UseSimulatedTime(false);
}

}  // namespace
