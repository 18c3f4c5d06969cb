// The title menu's state machine driven through the shell's event path:
// events are injected and taken by ProcessEvents, time is simulated. The menu
// runs in a scratch data folder of its own, with short generated sounds and
// title music, so every sound it plays can be seen and no art is needed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "input/input_bindings.h"
#include "level/level_scene.h"
#include "menus/title_menu_scene.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Sounds report their playing state only with an audio device; the null one
// of OpenAL Soft plays silently. The audio device is opened while the game's
// globals are built, so the choice has to be made before them.
struct NullAudioDevice {
    // The last argument 0 keeps a driver that is already set in the environment.
    NullAudioDevice() { setenv("ALSOFT_DRIVERS", "null", 0); }
};
// Lower priorities are built first and 101 is the lowest open to programs, so this runs before
// globals without a priority, whichever source file they are in.
__attribute__((init_priority(101))) NullAudioDevice nullAudioDevice;

constexpr const char* kTitleMusic = "menu/titles.ogg";

struct PictureSize {
    const char* path;
    unsigned width;
    unsigned height;
};
// Half of an odd size tells exact halving from whole-pixel halving: 481 gives 240.5 or 240. The
// levels picture is a strip of five pages, 5 * 490 = 2450 pixels high.
const PictureSize kPictureSizes[] = {
    {"menu/menu-bg.png", 481, 311},   {"menu/menu-menu.png", 301, 201},
    {"menu/menu-cursor.png", 61, 41}, {"Common/endgame.png", 385, 249},
    {"menu/menu-logo.png", 401, 121}, {"menu/levels.png", 1000, 2450},
};

// Two seconds of a quiet tone: long enough to still be playing when looked at.
void WriteTone(const fs::path& path) {
    // 2 * 22050 samples on one channel last two seconds. A step of 0.1 radians per sample gives
    // about 351 Hz, and a peak of 3000 out of 32767 keeps it quiet.
    constexpr unsigned kRate = 22050;
    std::vector<sf::Int16> samples(2 * kRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<sf::Int16>(3000.0 * std::sin(static_cast<double>(i) * 0.1));
    }
    sf::SoundBuffer buffer;
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, kRate));
    ASSERT_TRUE(buffer.saveToFile(path.string()));
}

// The scratch data folder: the menu's bindings, four sounds and the music.
// The menu's pictures are plain blocks of odd sizes, so that halving shows;
// levels are left out: a missing file gives the empty level.
class MenuDataFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        // Comes first, because the tests name their files relative to the working directory.
        folder = std::make_unique<ScratchFolder>("menus");  // the working directory
        const fs::path& root = folder->path;
        fs::create_directories(root / "Game");
        fs::create_directories(root / "menu");
        // The menu's real bindings are copied, so the key tests also fail when that file and the
        // menu no longer agree.
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "data/Game/menu.input",
                      root / "Game/menu.input");
        // Binds one key to two actions, for the test that needs a single event to mean both.
        std::ofstream(root / "Game/both.input") << "action OK x\naction Down x\n";
        // SFML picks the sound format from the file's extension, so the same tone is written as
        // WAV or as Ogg Vorbis.
        for (const char* name : {"menu/menu-up.wav", "menu/menu-down.wav", "menu/menu-no.wav",
                                 "menu/menu-ok.wav", kTitleMusic, "level-track.ogg"}) {
            WriteTone(root / name);
        }
        for (const PictureSize& picture : kPictureSizes) {
            sf::Image image;
            image.create(picture.width, picture.height, sf::Color(200, 100, 50));
            // Common has not been created yet, unlike menu, and saveToFile does not create
            // folders.
            fs::create_directories((root / picture.path).parent_path());
            ASSERT_TRUE(image.saveToFile((root / picture.path).string()));
        }
    }
    void TearDown() override { folder.reset(); }

    std::unique_ptr<ScratchFolder> folder;
};

::testing::Environment* const dataFolder = ::testing::AddGlobalTestEnvironment(new MenuDataFolder);

// The braces zero the whole event, so the modifier flags of the key are false.
sf::Event Key(sf::Keyboard::Key code, sf::Event::EventType type = sf::Event::KeyPressed) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

sf::Event KeyUp(sf::Keyboard::Key code) {
    return Key(code, sf::Event::KeyReleased);
}

// The joystick number matters to some cases, which use a number other than 0 to show that the menu
// listens to more than the first joystick.
sf::Event Button(unsigned button, unsigned joystick = 0) {
    sf::Event event{};
    event.type = sf::Event::JoystickButtonPressed;
    event.joystickButton.joystickId = joystick;
    event.joystickButton.button = button;
    return event;
}

// SFML gives stick positions from -100 to 100, so the tables' 80 and 81 lie just either side of
// the menu's threshold.
sf::Event Stick(sf::Joystick::Axis axis, float position, unsigned joystick = 0) {
    sf::Event event{};
    event.type = sf::Event::JoystickMoved;
    event.joystickMove.joystickId = joystick;
    event.joystickMove.axis = axis;
    event.joystickMove.position = position;
    return event;
}

sf::Event Resized(unsigned width, unsigned height) {
    sf::Event event{};
    event.type = sf::Event::Resized;
    event.size.width = width;
    event.size.height = height;
    return event;
}

// Names each parameterised case after its table entry.
struct CaseName {
    // A template, so that one functor serves each case struct with a name field. GoogleTest
    // requires these names to be unique within a suite and made of letters, digits and
    // underscores.
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// One event taken by the shell in a pass whose previous pass lasted frameTime.
struct Step {
    sf::Event event;
    float frameTime = 0.0f;
};

Step At(sf::Event event, float seconds = 0.0f) {
    return Step{event, seconds};
}

class TitleMenuTest : public ::testing::Test {
  protected:
    // The scene stack, the menu scene, the bindings and the progress table are globals shared by
    // the tests. They are put into a known state before Switch, because Switch enters the menu and
    // the menu then reads them.
    void SetUp() override {
        gametime::UseSimulatedTime(true);
        ClearInjectedEvents();
        sceneStack.Reset();
        inputBindings.Clear();
        currentMusicPath.clear();
        progressTable = ProgressTable{};
        // The quit tests leave this false, and the next test needs a running shell again.
        appState.running = true;
        frameTime = 0.0f;
        newMenuScene.stickTimer = 0.0f;
        sceneStack.Switch(newMenuScene, "01/01_01.lvl", "Game/menu.input");
    }

    void TearDown() override {
        // Leave a level the way the game does, so its world is freed.
        while (appState.running && sceneStack.Size() > 1) {
            // Stops with the menu alone on the stack. After a quit the run has ended, so no scene
            // is popped and activated with its pictures already freed.
            sceneStack.Pop();
        }
        sceneStack.Reset();
        ClearInjectedEvents();
        StopSounds();
    }

    // Puts the menu where a level left it: Activate reads the position.
    void ComeBackFrom(int chapter, int level, bool finished = false) {
        // Chapter and level count from 1 and the menu's row from 0, so level 3 puts the cursor on
        // row 2.
        progressTable.currentChapter = chapter;
        progressTable.currentLevel = level;
        progressTable.gameFinished = finished;
        // With the bindings emptied, the keys work afterwards only if Activate loads the menu's
        // binding file again.
        inputBindings.Clear();
        newMenuScene.Activate();
    }

    void StopSounds() {
        for (sf::Sound* sound : Sounds()) {
            sound->stop();
        }
    }

    // The order must match the letters in Take, which pairs sounds and letters by index.
    std::vector<sf::Sound*> Sounds() {
        return {&newMenuScene.upSound, &newMenuScene.downSound, &newMenuScene.noSound,
                &newMenuScene.okSound};
    }

    // Feeds one step through the shell and returns the letters of the menu
    // sounds it started: U(p), D(own), N(o), O(k).
    std::string Take(const Step& step) {
        // The tones last two seconds, so one started by an earlier step would still be playing and
        // be counted again for this step.
        StopSounds();
        // Has to be set before the events are processed, since the menu adds it to its stick timer
        // for each event it takes.
        frameTime = step.frameTime;
        InjectEvent(step.event);
        ProcessEvents(appState);
        std::string played;
        const char letters[] = "UDNO";
        const std::vector<sf::Sound*> sounds = Sounds();
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            // Letters come out in the order of the list, not in the order of playing, when one
            // event starts several sounds.
            if (sounds[i]->getStatus() == sf::Sound::Playing) {
                played += letters[i];
            }
        }
        return played;
    }

    // A silent step adds no letter, so the result shows the order of the sounds but not which step
    // made them.
    std::string TakeAll(const std::vector<Step>& steps) {
        std::string played;
        for (const Step& step : steps) {
            played += Take(step);
        }
        return played;
    }

    // The cursor marks its row on the page; its x never changes.
    void ExpectCursorOnRow(int row) {
        const NewMenuScene& menu = newMenuScene;
        EXPECT_FLOAT_EQ(menu.cursorSprite.getPosition().x, menu.center.x - 100.0f);
        // Rows lie 70 pixels apart below an offset of 50: row 0 is at centre + 50 and row 4 at 50
        // + 4 * 70 = 330 below the centre.
        EXPECT_FLOAT_EQ(menu.cursorSprite.getPosition().y,
                        menu.center.y + 50.0f + 70.0f * static_cast<float>(row));
    }
};

TEST_F(TitleMenuTest, StartsOnTheFirstPageWithTheTitleMusic) {
    const NewMenuScene& menu = newMenuScene;
    EXPECT_EQ(sceneStack.Top(), &newMenuScene);
    EXPECT_EQ(menu.chapter, 1);
    EXPECT_EQ(menu.row, 0);
    EXPECT_FALSE(menu.showEndPicture);
    // No level has been played yet, and the menu still opens on page 1 and row 0 instead of
    // deriving a page from these zeros.
    EXPECT_EQ(progressTable.currentChapter, 0);
    EXPECT_EQ(progressTable.currentLevel, 0);
    EXPECT_EQ(menu.bindingsFile, "Game/menu.input");
    ExpectCursorOnRow(0);
    EXPECT_EQ(currentMusicPath, kTitleMusic);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_TRUE(music.getLoop());
    EXPECT_TRUE(music.isRelativeToListener());
    // Passes only if entering the menu has loaded its binding file, since SetUp cleared the
    // bindings.
    EXPECT_TRUE(inputBindings.IsActionPressed("OK", Key(sf::Keyboard::Enter)));
}

// The starting level counts from 1 and wantRow from 0: DownOneRow starts at level 1, which is row
// 0, and wants row 1. A wantChapter of 0 stands for the panel that Back opens.
struct MoveCase {
    const char* name;
    int chapter;  // where a level left the menu
    int level;
    float stickTimer;
    std::vector<Step> steps;
    int wantChapter;
    int wantRow;
    float wantStickTimer;
    // Letters as returned by Take. Turning a page uses the same two sounds as moving over rows:
    // right plays U and left plays D.
    const char* wantSounds;
};
// GoogleTest finds this overload by the argument's type and prints the name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleMenuMoveTest : public TitleMenuTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TitleMenuMoveTest, MovesOverPagesAndRows) {
    const MoveCase& c = GetParam();
    ComeBackFrom(c.chapter, c.level);
    // Set after the menu has come back, so that the first step adds its frame time to exactly this
    // value.
    newMenuScene.stickTimer = c.stickTimer;
    EXPECT_EQ(TakeAll(c.steps), c.wantSounds);
    EXPECT_EQ(newMenuScene.chapter, c.wantChapter);
    EXPECT_EQ(newMenuScene.row, c.wantRow);
    // The timer is a sum of float frame times, so it is compared with a tolerance.
    EXPECT_NEAR(newMenuScene.stickTimer, c.wantStickTimer, 1e-5f);
    // The panel has no level rows, so the cursor's place is checked on level pages only.
    if (c.wantChapter > 0) {
        ExpectCursorOnRow(c.wantRow);
    }
    EXPECT_EQ(sceneStack.Top(), &newMenuScene);
    EXPECT_TRUE(appState.running);
}

using K = sf::Keyboard;
using J = sf::Joystick;

// The timer grows by the frame time of each event and returns to 0 on a move, and a stick move
// also needs the delay to have passed. In StickMovesOnceTheDelayHasPassed the timer reaches 0.15,
// which is too early, then 0.30, which moves and resets it, then 0.15 again: one D and 0.15 left.
// Keys need no delay but reset the timer too, even at the ends of the list where nothing moves.
// From the first of the 25 levels to the last takes 24 moves. On the panel moves do not reset it:
// 0.01 + 0.02 + 0.03 + 0.04 + 0.05 = 0.15.
INSTANTIATE_TEST_SUITE_P(
    Moves, TitleMenuMoveTest,
    ::testing::Values(
        MoveCase{"DownOneRow", 1, 1, 0.0f, {At(Key(K::Down), 0.02f)}, 1, 1, 0.0f, "D"},
        MoveCase{"DownAlternateKey", 1, 2, 0.0f, {At(Key(K::S))}, 1, 2, 0.0f, "D"},
        MoveCase{"UpOneRow", 4, 3, 0.0f, {At(Key(K::W))}, 4, 1, 0.0f, "U"},
        MoveCase{"RightKeepsTheRow", 1, 3, 0.0f, {At(Key(K::Right))}, 2, 2, 0.0f, "U"},
        MoveCase{"LeftKeepsTheRow", 3, 5, 0.0f, {At(Key(K::A))}, 2, 4, 0.0f, "D"},
        MoveCase{"RightOnTheLastPageOnlyResetsTheTimer",
                 5,
                 2,
                 0.7f,
                 {At(Key(K::Right), 0.1f)},
                 5,
                 1,
                 0.0f,
                 ""},
        MoveCase{"LeftOnTheFirstPageOnlyResetsTheTimer",
                 1,
                 4,
                 0.7f,
                 {At(Key(K::Left), 0.1f)},
                 1,
                 3,
                 0.0f,
                 ""},
        MoveCase{"DownFromTheLastRowTurnsThePage", 2, 5, 0.0f, {At(Key(K::Down))}, 3, 0, 0.0f, "D"},
        MoveCase{"UpFromTheFirstRowTurnsBack", 3, 1, 0.0f, {At(Key(K::Up))}, 2, 4, 0.0f, "U"},
        MoveCase{"DownStopsAtTheLastLevel", 5, 5, 0.5f, {At(Key(K::Down))}, 5, 4, 0.0f, ""},
        MoveCase{"UpStopsAtTheFirstLevel", 1, 1, 0.5f, {At(Key(K::Up))}, 1, 0, 0.0f, ""},
        MoveCase{"DownOverEveryLevel", 1, 1, 0.0f, std::vector<Step>(24, At(Key(K::Down))), 5, 4,
                 0.0f, "DDDDDDDDDDDDDDDDDDDDDDDD"},
        MoveCase{"UpAndDownAcrossTheBoundaryComeBack",
                 4,
                 5,
                 0.0f,
                 {At(Key(K::Down)), At(Key(K::Down)), At(Key(K::Up)), At(Key(K::Up))},
                 4,
                 4,
                 0.0f,
                 "DDUU"},
        MoveCase{"BackOpensThePanel", 3, 3, 0.0f, {At(Key(K::Escape))}, 0, 2, 0.0f, "N"},
        MoveCase{"BackTwiceReturnsToTheFirstPageKeepingTheRow",
                 3,
                 3,
                 0.0f,
                 {At(Key(K::Delete)), At(Key(K::Escape))},
                 1,
                 2,
                 0.0f,
                 "NN"},
        MoveCase{"MovesDoNothingOnThePanelButTheTimerGrows",
                 2,
                 2,
                 0.0f,
                 {At(Key(K::Escape), 0.01f), At(Key(K::Up), 0.02f), At(Key(K::Down), 0.03f),
                  At(Key(K::Left), 0.04f), At(Key(K::Right), 0.05f)},
                 0,
                 1,
                 0.15f,
                 "N"},
        MoveCase{"EveryEventFeedsTheTimer",
                 1,
                 1,
                 0.0f,
                 {At(KeyUp(K::Down), 0.25f), At(Resized(960, 620), 0.5f), At(Key(K::Q), 0.125f)},
                 1,
                 0,
                 0.875f,
                 ""},
        MoveCase{"JoystickButtonOneIsBack", 2, 1, 0.0f, {At(Button(1, 3))}, 0, 0, 0.0f, "N"},
        MoveCase{"OtherJoystickButtonsDoNothing",
                 2,
                 1,
                 0.0f,
                 {At(Button(2)), At(Button(7))},
                 2,
                 0,
                 0.0f,
                 ""},
        MoveCase{"StickMovesOnceTheDelayHasPassed",
                 1,
                 1,
                 0.0f,
                 {At(Stick(J::Y, 90.0f), 0.15f), At(Stick(J::Y, 90.0f), 0.15f),
                  At(Stick(J::Y, 100.0f), 0.15f)},
                 1,
                 1,
                 0.15f,
                 "D"},
        MoveCase{"StickMovesEachWay",
                 2,
                 2,
                 1.0f,
                 {At(Stick(J::X, -81.0f), 0.3f), At(Stick(J::X, 81.0f, 1), 0.3f),
                  At(Stick(J::X, 100.0f), 0.3f), At(Stick(J::Y, -100.0f, 7), 0.3f)},
                 3,
                 0,
                 0.0f,
                 "DUUU"},
        MoveCase{"StickNeedsToGoBeyondEighty",
                 2,
                 2,
                 1.0f,
                 {At(Stick(J::X, 80.0f)), At(Stick(J::X, -80.0f)), At(Stick(J::Y, 80.0f)),
                  At(Stick(J::Y, -80.0f))},
                 2,
                 1,
                 1.0f,
                 ""},
        MoveCase{"OtherAxesDoNothing",
                 2,
                 2,
                 1.0f,
                 {At(Stick(J::Z, 100.0f)), At(Stick(J::U, -100.0f)), At(Stick(J::PovY, 100.0f))},
                 2,
                 1,
                 1.0f,
                 ""},
        MoveCase{"StickDoesNothingOnThePanel",
                 2,
                 2,
                 0.0f,
                 {At(Button(1)), At(Stick(J::X, 100.0f), 0.5f), At(Stick(J::Y, 100.0f), 0.5f)},
                 0,
                 1,
                 1.0f,
                 "N"},
        MoveCase{"KeyMoveAlsoRestartsTheStickDelay",
                 1,
                 1,
                 0.0f,
                 {At(Key(K::Down), 0.3f), At(Stick(J::Y, 100.0f), 0.15f)},
                 1,
                 1,
                 0.15f,
                 "D"}),
    CaseName());

TEST_F(TitleMenuTest, WithoutABindingFileOnlyTheJoystickWorks) {
    // Must be changed before the menu comes back, because that is when the file is read.
    newMenuScene.bindingsFile = "Game/missing.input";
    ComeBackFrom(2, 3);
    EXPECT_EQ(TakeAll({At(Key(K::Down)), At(Key(K::Escape)), At(Key(K::Enter))}), "");
    EXPECT_EQ(newMenuScene.chapter, 2);
    EXPECT_EQ(newMenuScene.row, 2);
    // Stick and buttons are read without the binding file. The frame time of 0.5 is past the
    // stick's delay, so one event moves from row 2 to row 3, and button 1 then opens the panel.
    EXPECT_EQ(TakeAll({At(Stick(J::Y, 100.0f), 0.5f), At(Button(1))}), "DN");
    EXPECT_EQ(newMenuScene.chapter, 0);
    EXPECT_EQ(newMenuScene.row, 3);
    EXPECT_TRUE(appState.running);
    // The menu scene is a global, so its usual file is put back.
    newMenuScene.bindingsFile = "Game/menu.input";
}

TEST_F(TitleMenuTest, ResizeTakesTheWindowCentre) {
    // A centre the window would not give, so that the update shows.
    newMenuScene.center = sf::Vector2f(7.0f, 9.0f);
    Take(At(Resized(1920, 1080)));
    // The expected centre comes from the window itself and not from the 1920 by 1080 in the event,
    // since an injected event does not resize the window. The halves are whole pixels.
    const sf::Vector2u size = window.getSize();
    EXPECT_EQ(newMenuScene.center,
              sf::Vector2f(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2)));
}

struct LevelStartCase {
    const char* name;
    int chapter;
    int level;
    // Keys and a joystick button must all do the same as OK. The joystick case uses button 0 of
    // joystick 2.
    sf::Event ok;
    const char* wantPath;
};
void PrintTo(const LevelStartCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleMenuLevelStartTest : public TitleMenuTest,
                                public ::testing::WithParamInterface<LevelStartCase> {};

TEST_P(TitleMenuLevelStartTest, OkStartsTheChosenLevel) {
    const LevelStartCase& c = GetParam();
    ComeBackFrom(c.chapter, c.level);
    EXPECT_EQ(Take(At(c.ok)), "O");
    EXPECT_EQ(sceneStack.Size(), 2u);
    EXPECT_EQ(sceneStack.Top(), &levelScene);
    // The file name is built from the page and the row + 1: page 2 and row 3 give 02/02_04.lvl.
    EXPECT_EQ(levelScene.levelPath, c.wantPath);
    EXPECT_EQ(levelScene.inputFile, "Game/level.input");
    EXPECT_EQ(progressTable.currentChapter, c.chapter);
    EXPECT_EQ(progressTable.currentLevel, c.level);
    EXPECT_TRUE(appState.running);

    // Leaving the level shows its page with the cursor on it, the title music
    // playing and the menu's keys bound again.
    sceneStack.Pop();
    EXPECT_EQ(sceneStack.Top(), &newMenuScene);
    EXPECT_EQ(newMenuScene.chapter, c.chapter);
    EXPECT_EQ(newMenuScene.row, c.level - 1);
    ExpectCursorOnRow(c.level - 1);
    EXPECT_FALSE(newMenuScene.showEndPicture);
    EXPECT_EQ(currentMusicPath, kTitleMusic);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_TRUE(inputBindings.IsActionPressed("Back", Key(K::Escape)));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TitleMenuLevelStartTest,
    ::testing::Values(LevelStartCase{"FirstLevel", 1, 1, Key(K::Enter), "01/01_01.lvl"},
                      LevelStartCase{"SecondChapterFourthLevel", 2, 4, Key(K::Space),
                                     "02/02_04.lvl"},
                      LevelStartCase{"LastLevelByJoystick", 5, 5, Button(0, 2), "05/05_05.lvl"}),
    CaseName());

// One event carries both actions and OK is handled first: row 2 starts level 3, and Down then
// moves the cursor to row 3. In the other order level 4 would start.
TEST_F(TitleMenuTest, KeyBoundToOkAndDownStartsTheLevelAndMovesTheCursor) {
    newMenuScene.bindingsFile = "Game/both.input";
    ComeBackFrom(2, 3);
    Take(At(Key(K::X)));
    EXPECT_EQ(sceneStack.Top(), &levelScene);
    EXPECT_EQ(levelScene.levelPath, "02/02_03.lvl");
    EXPECT_EQ(progressTable.currentLevel, 3);
    EXPECT_EQ(newMenuScene.row, 3);
    ExpectCursorOnRow(3);
    newMenuScene.bindingsFile = "Game/menu.input";
}

TEST_F(TitleMenuTest, EventsAfterALevelStartGoToTheLevel) {
    ComeBackFrom(1, 2);
    // Both events are queued before one ProcessEvents call, so the second is taken in the same
    // pass, when the level is already on top. The menu's row therefore stays 1.
    InjectEvent(Key(K::Enter));
    InjectEvent(Key(K::Down));
    ProcessEvents(appState);
    EXPECT_EQ(sceneStack.Top(), &levelScene);
    EXPECT_EQ(newMenuScene.row, 1);
}

struct QuitCase {
    const char* name;
    sf::Event ok;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleMenuQuitTest : public TitleMenuTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(TitleMenuQuitTest, OkOnThePanelEndsTheRunAfterAPause) {
    Take(At(Key(K::Escape)));
    ASSERT_EQ(newMenuScene.chapter, 0);
    const double before = gametime::Now();
    // The rest of the pass is skipped once the run has ended: a later event
    // is never taken and nothing is drawn with the freed pictures.
    InjectEvent(GetParam().ok);
    InjectEvent(Key(K::Escape));
    // A whole pass rather than ProcessEvents alone, so that updating and drawing would run too if
    // the shell did not stop after the quit.
    RunPass(appState);
    EXPECT_FALSE(appState.running);
    // Time is simulated, so the pause advances the game clock by 0.2 seconds and can be measured
    // exactly.
    EXPECT_NEAR(gametime::Now() - before, 0.2, 1e-6);
    EXPECT_EQ(imageCache.Size(), 0u);
    EXPECT_EQ(soundCache.Size(), 0u);
    EXPECT_EQ(sceneStack.Size(), 1u);
    // Had the queued Escape been taken, it would have closed the panel and set the chapter to 1.
    EXPECT_EQ(newMenuScene.chapter, 0);
    EXPECT_NE(music.getStatus(), sf::Music::Playing);
    // The sounds lost their buffers with the cache and stay silent.
    for (sf::Sound* sound : Sounds()) {
        EXPECT_EQ(sound->getBuffer(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Panel, TitleMenuQuitTest,
                         ::testing::Values(QuitCase{"Key", Key(K::Enter)},
                                           QuitCase{"JoystickButton", Button(0, 1)}),
                         CaseName());

struct EndPictureCase {
    const char* name;
    int chapter;
    int level;
    bool finished;
    bool wantEndPicture;
};
void PrintTo(const EndPictureCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleMenuEndPictureTest : public TitleMenuTest,
                                public ::testing::WithParamInterface<EndPictureCase> {};

// Finishing a level and coming back are played by ComeBackFrom alone. Whatever the picture does,
// the page and the row must still be those of the level that was left.
TEST_P(TitleMenuEndPictureTest, ShownOnlyAfterTheLastLevelWasFinished) {
    const EndPictureCase& c = GetParam();
    ComeBackFrom(c.chapter, c.level, c.finished);
    EXPECT_EQ(newMenuScene.showEndPicture, c.wantEndPicture);
    EXPECT_EQ(newMenuScene.chapter, c.chapter);
    EXPECT_EQ(newMenuScene.row, c.level - 1);
}

// The picture needs chapter 5, level 5 and the finished flag together. The first case has all
// three, and each of the others breaks exactly one.
INSTANTIATE_TEST_SUITE_P(Progress, TitleMenuEndPictureTest,
                         ::testing::Values(EndPictureCase{"LastLevelFinished", 5, 5, true, true},
                                           EndPictureCase{"LastLevelLeft", 5, 5, false, false},
                                           EndPictureCase{"OtherLevel", 5, 4, true, false},
                                           EndPictureCase{"OtherChapter", 4, 5, true, false}),
                         CaseName());

struct DismissCase {
    const char* name;
    std::vector<sf::Event> ignored;  // none of these dismisses the picture
    sf::Event dismiss;
};
void PrintTo(const DismissCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleMenuDismissTest : public TitleMenuTest,
                             public ::testing::WithParamInterface<DismissCase> {};

TEST_P(TitleMenuDismissTest, AnyKeyPressDismissesTheEndPictureOnce) {
    const DismissCase& c = GetParam();
    // The last level's track is still playing when the level pops back.
    music.openFromFile("level-track.ogg");
    // The track was opened by hand, so the path that the game compares against has to be set by
    // hand too.
    currentMusicPath = "level-track.ogg";
    music.play();
    ComeBackFrom(5, 5, true);
    ASSERT_TRUE(newMenuScene.showEndPicture);
    // While the end picture is up, the level's track goes on, and the title music waits for the
    // dismissal.
    EXPECT_EQ(currentMusicPath, "level-track.ogg");
    // A marker value: the resize among the ignored events must not replace it.
    newMenuScene.center = sf::Vector2f(7.0f, 9.0f);

    for (const sf::Event& event : c.ignored) {
        EXPECT_EQ(Take(At(event, 0.5f)), "");
    }
    EXPECT_TRUE(newMenuScene.showEndPicture);
    EXPECT_TRUE(progressTable.gameFinished);
    EXPECT_EQ(newMenuScene.center, sf::Vector2f(7.0f, 9.0f));
    // Each ignored event came with a frame time of 0.5, so a timer still at 0 shows that the end
    // picture stops events before they reach the menu's normal handling.
    EXPECT_FLOAT_EQ(newMenuScene.stickTimer, 0.0f);
    EXPECT_EQ(newMenuScene.chapter, 5);
    EXPECT_EQ(newMenuScene.row, 4);

    // The dismissing key is used up: even Enter, which is bound to OK, plays no sound and starts
    // no level.
    EXPECT_EQ(Take(At(c.dismiss, 0.5f)), "");
    EXPECT_FALSE(newMenuScene.showEndPicture);
    EXPECT_FALSE(progressTable.gameFinished);
    EXPECT_EQ(sceneStack.Top(), &newMenuScene);
    EXPECT_EQ(newMenuScene.chapter, 5);
    EXPECT_EQ(newMenuScene.row, 4);
    EXPECT_EQ(currentMusicPath, kTitleMusic);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);

    // Shown once: the next key acts on the page again.
    EXPECT_EQ(Take(At(Key(K::Up))), "U");
    EXPECT_EQ(newMenuScene.row, 3);
}

// Joystick buttons 0 and 1 act as OK and Back on the pages but do not dismiss the picture. Any key
// press does, even one that SFML cannot name, because the kind of event decides and not the key.
INSTANTIATE_TEST_SUITE_P(Keys, TitleMenuDismissTest,
                         ::testing::Values(DismissCase{"OkKeyStartsNoLevel",
                                                       {Button(0), Button(1), Resized(1920, 1080),
                                                        KeyUp(K::Enter), Stick(J::Y, -100.0f)},
                                                       Key(K::Enter)},
                                           DismissCase{"UnboundKey", {Button(0)}, Key(K::Q)},
                                           DismissCase{"UnknownKey", {}, Key(K::Unknown)}),
                         CaseName());

struct SpriteCase {
    const char* name;
    // A pointer to member, so that the table can name a sprite without needing the scene object,
    // and the test applies it to the menu scene.
    const sf::Sprite NewMenuScene::*sprite;
    sf::Vector2f origin;
    sf::Vector2f offset;  // position minus center
    float scale;
};
void PrintTo(const SpriteCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleMenuSpriteTest : public TitleMenuTest,
                            public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(TitleMenuSpriteTest, PlacedAroundTheCentre) {
    const SpriteCase& c = GetParam();
    const sf::Sprite& sprite = newMenuScene.*c.sprite;
    EXPECT_EQ(sprite.getOrigin(), c.origin);
    EXPECT_EQ(sprite.getPosition(), newMenuScene.center + c.offset);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(c.scale, c.scale));
}

// Origins are half the picture's size: 481 by 311 gives 240.5 by 155.5. The end picture is halved
// in whole pixels instead, so 385 by 249 gives 192 by 124. The cursor's offset is that of row 0.
// The strip's origin is the middle of all five pages, though one page is shown at a time: 580 -
// 500 and 1070 - 1225 put the visible page's top-left corner 80 right of the centre and 155 above
// it.
INSTANTIATE_TEST_SUITE_P(
    Pictures, TitleMenuSpriteTest,
    ::testing::Values(
        SpriteCase{"Frame", &NewMenuScene::backgroundSprite, {240.5f, 155.5f}, {0, 0}, 2.0f},
        SpriteCase{"Panel", &NewMenuScene::panelSprite, {150.5f, 100.5f}, {0, 0}, 1.8f},
        SpriteCase{"Cursor", &NewMenuScene::cursorSprite, {30.5f, 20.5f}, {-100, 50}, 1.0f},
        SpriteCase{
            "EndPictureInWholePixels", &NewMenuScene::endPictureSprite, {192, 124}, {0, 0}, 2.5f},
        SpriteCase{"Logo", &NewMenuScene::logoSprite, {200.5f, 60.5f}, {0, 0}, 1.0f},
        SpriteCase{"PagesAroundTheWholeStrip",
                   &NewMenuScene::levelsSprite,
                   {500, 1225},
                   {580, 1070},
                   1.0f}),
    CaseName());

TEST_F(TitleMenuTest, UpdateShowsThePageOfTheChapter) {
    for (int chapter = 1; chapter <= 5; ++chapter) {
        ComeBackFrom(chapter, 1);
        newMenuScene.Update();
        // Pages lie below each other in the strip, 490 pixels each: chapter 3 starts at 2 * 490 =
        // 980.
        EXPECT_EQ(newMenuScene.levelsSprite.getTextureRect(),
                  sf::IntRect(0, (chapter - 1) * 490, 1000, 490));
    }
    // The panel keeps the page it was opened from.
    Take(At(Key(K::Escape)));
    // The chapter is now 0, for which the page formula would give a top of -490. Update has to
    // leave the rectangle as it was, on page 5 at 1960.
    newMenuScene.Update();
    EXPECT_EQ(newMenuScene.levelsSprite.getTextureRect(), sf::IntRect(0, 4 * 490, 1000, 490));
}

}  // namespace
