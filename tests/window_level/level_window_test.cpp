// The level drawn in the real window: enter, draw, leave, enter again; the
// screenshots are kept in the build folder to be looked at. And the game
// waiting while the player is away: the focus taken, the window hidden.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/key_state.h"
#include "level/level_scene.h"
#include "level/level_trace.h"
#include "level/movement.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/game_speed.h"
#include "shell/globals.h"
#include "tests/shell/recording_scene.h"

// Last: X11's headers define macros (None, Status, Bool) that clash with names
// in other headers.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

const sf::Color kBackground(30, 30, 60);
const sf::Color kSky(200, 200, 255);
const sf::Color kGround(40, 160, 60);
const sf::Color kBubble(250, 220, 40);
const sf::Color kRock(120, 60, 20);
const sf::Color kMenu(220, 40, 40);

void MakePicture(const std::string& path, unsigned w, unsigned h, sf::Color colour) {
    if (fs::path(path).has_parent_path()) {
        fs::create_directories(fs::path(path).parent_path());
    }
    sf::Image image;
    image.create(w, h, colour);
    ASSERT_TRUE(image.saveToFile(path));
}

// Ground under the spawn point, five friends above it, a rock in layer 4
// drawn over everything in the world.
const char* const kLevel =
    "background 30 30 60\n"
    "spawn 0 0\n"
    "goal 6 0\n"
    "level -20 -20 20 -20 20 20 -20 20\n"
    "collectible -4 -2\ncollectible -2 -2\ncollectible 0 -2\ncollectible 2 -2\n"
    "collectible 4 -2\n"
    "image 3 Common/bubble.png -4 -2 0 1\nimage 3 Common/bubble.png -2 -2 0 1\n"
    "image 3 Common/bubble.png 0 -2 0 1\nimage 3 Common/bubble.png 2 -2 0 1\n"
    "image 3 Common/bubble.png 4 -2 0 1\n"
    "image 0 sky.png 3 2 0 1\n"
    "image 2 ground.png 0 1.5 0 1\n"
    "image 4 rock.png 3 0 0 1\n"
    "polygon 0 1 4 point -10 0 point 10 0 point 10 1 point -10 1\n";

class LevelWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        previous = fs::current_path();
        dir = fs::temp_directory_path() / ("glorble-window-level-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        MakePicture("Common/bubble.png", 64, 64, kBubble);
        MakePicture("sky.png", 400, 300, kSky);
        MakePicture("ground.png", 2000, 100, kGround);
        MakePicture("rock.png", 200, 200, kRock);
        MakePicture("menu/menu-menu.png", 400, 300, kMenu);
        fs::create_directories("01");
        std::ofstream("01/01_01.lvl") << kLevel;

        gametime::UseSimulatedTime(true);
        StartUp(appState);
        progressTable = ProgressTable{};
        progressTable.currentChapter = 1;
        progressTable.currentLevel = 1;
        sceneStack.Reset();
    }

    void TearDown() override {
        if (levelScene.world != nullptr) {
            levelScene.Exit();
        }
        sceneStack.Reset();
        window.close();
        imageCache.Clear();
        soundCache.Clear();
        gametime::UseSimulatedTime(false);
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    // Runs the level for a second with nothing held (the fade-in is over by
    // then) and draws it.
    static sf::Image RunAndShoot(const std::string& name) {
        for (int i = 0; i < 60; ++i) {
            gametime::Advance(kUpdateSeconds);
            levelScene.RunUpdate(UpdateInput{});
        }
        return Shoot(name);
    }

    // `before` is what the window holds before the level is drawn over it.
    static sf::Image Shoot(const std::string& name, sf::Color before = sf::Color::Black) {
        window.clear(before);
        levelScene.Draw();
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        sf::Image shot = texture.copyToImage();
        shot.saveToFile(std::string(GLORBLE_BINARY_DIR) + "/window_level-" + name + ".png");
        window.display();
        return shot;
    }

    static int Count(const sf::Image& image, sf::Color colour) {
        int n = 0;
        for (unsigned y = 0; y < image.getSize().y; ++y) {
            for (unsigned x = 0; x < image.getSize().x; ++x) {
                const sf::Color p = image.getPixel(x, y);
                // Tints are mixed on the graphics card: allow for its rounding.
                n += std::abs(p.r - colour.r) <= 2 && std::abs(p.g - colour.g) <= 2 &&
                             std::abs(p.b - colour.b) <= 2
                         ? 1
                         : 0;
            }
        }
        return n;
    }

    fs::path previous;
    fs::path dir;
};

TEST_F(LevelWindowTest, EntersDrawsLeavesAndEntersAgainTheSame) {
    sceneStack.Push(levelScene, "01/01_01.lvl", "Game/level.input");
    const sf::Image first = RunAndShoot("first");
    ASSERT_EQ(first.getSize(), sf::Vector2u(960, 620));

    // Layer 0 is tinted with the background lightened by 60.
    const sf::Color skyTinted = kSky * sf::Color(90, 90, 120);
    EXPECT_GT(Count(first, kBackground), 1000);
    EXPECT_GT(Count(first, skyTinted), 1000);
    EXPECT_GT(Count(first, kGround), 1000);
    EXPECT_GT(Count(first, kRock), 500);
    // Five bubbles of 64 pixels at 0.375: about 24 by 24 each.
    const int bubbles = Count(first, kBubble);
    EXPECT_GT(bubbles, 5 * 300);
    EXPECT_LT(bubbles, 5 * 800);

    const int bodies = levelScene.world->GetBodyCount();
    levelScene.Exit();
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    EXPECT_EQ(levelScene.world->GetBodyCount(), bodies);
    EXPECT_EQ(levelScene.layers[3].size(), 5u);
    EXPECT_EQ(levelScene.layers[0].size(), 1u);
    const sf::Image second = RunAndShoot("second");
    ASSERT_EQ(second.getSize(), first.getSize());
    int differing = 0;
    for (unsigned y = 0; y < first.getSize().y; ++y) {
        for (unsigned x = 0; x < first.getSize().x; ++x) {
            differing += first.getPixel(x, y) != second.getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// With the menu open only the background and the menu picture show.
TEST_F(LevelWindowTest, MenuStandsAloneOnTheBackground) {
    sceneStack.Push(levelScene, "01/01_01.lvl", "Game/level.input");
    RunAndShoot("before-menu");
    levelScene.menuOpen = true;
    const sf::Image shot = Shoot("menu");
    EXPECT_EQ(shot.getPixel(480, 310), kMenu);
    EXPECT_EQ(shot.getPixel(5, 5), kBackground);
    EXPECT_EQ(Count(shot, kBubble), 0);
    EXPECT_EQ(Count(shot, kGround), 0);
    // 400 by 300 at 0.75, centred.
    EXPECT_NEAR(Count(shot, kMenu), 300 * 225, 2000);
    levelScene.menuOpen = false;
}

// A backdrop that fills the window hides the background colour, and the
// window is then not cleared first: every pixel still comes out the same,
// nothing of what the window held before shows.
TEST_F(LevelWindowTest, DrawsEveryPixelWithOrWithoutTheClear) {
    MakePicture("backdrop.png", 1280, 830, kSky);
    std::string filling = kLevel;
    const std::string smallSky = "image 0 sky.png 3 2 0 1\n";
    filling.replace(filling.find(smallSky), smallSky.size(),
                    "image 0 backdrop.png 12.8 8.3 0 2\n");  // as the level builder places it
    std::ofstream("01/01_02.lvl") << filling;
    const sf::Color kBefore(255, 0, 255);

    sceneStack.Push(levelScene, "01/01_02.lvl", "Game/level.input");
    const sf::Image overBlack = RunAndShoot("filled");
    EXPECT_TRUE(levelScene.painter.WindowCovered());
    const sf::Image overMagenta = Shoot("filled-over-magenta", kBefore);
    EXPECT_TRUE(levelScene.painter.WindowCovered());
    EXPECT_EQ(Count(overMagenta, kBefore), 0);
    EXPECT_EQ(Count(overBlack, kBackground), 0);
    ASSERT_EQ(overBlack.getSize(), overMagenta.getSize());
    EXPECT_EQ(0, std::memcmp(overBlack.getPixelsPtr(), overMagenta.getPixelsPtr(),
                             std::size_t{overBlack.getSize().x} * overBlack.getSize().y * 4));

    // The small sky leaves the background colour to show: cleared.
    levelScene.Exit();
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    RunAndShoot("small-sky");
    const sf::Image cleared = Shoot("small-sky-over-magenta", kBefore);
    EXPECT_FALSE(levelScene.painter.WindowCovered());
    EXPECT_EQ(Count(cleared, kBefore), 0);
    EXPECT_GT(Count(cleared, kBackground), 1000);
}

struct CounterCase {
    const char* name;
    std::vector<int> collectedBefore;  // friend flags set in the progress record
    sf::Color shown;                   // the counter picture's colour
};

// The counter pictures: one solid colour each, 90 by 36 pixels, none of them
// anywhere else in the level.
const sf::Color kCounterNone(10, 200, 200);
const sf::Color kCounterOne(200, 10, 200);
const sf::Color kCounterTwo(200, 200, 10);
const sf::Color kCounterFive(10, 10, 200);

class CounterOnScreen : public LevelWindowTest,
                        public ::testing::WithParamInterface<CounterCase> {};

// The heads-up counter stands at (40, 30) on the screen, whatever the camera
// does, showing the picture for the number of friends collected so far.
TEST_P(CounterOnScreen, ShowsThePictureForTheFriendsCollected) {
    const CounterCase& c = GetParam();
    MakePicture("Common/friend-bubble.png", 90, 36, kCounterNone);
    MakePicture("Common/friend-bubble-1.png", 90, 36, kCounterOne);
    MakePicture("Common/friend-bubble-2.png", 90, 36, kCounterTwo);
    MakePicture("Common/friend-bubble-5.png", 90, 36, kCounterFive);
    for (int i : c.collectedBefore) {
        progressTable.Current()->friendsCollected[i] = true;
    }
    sceneStack.Push(levelScene, "01/01_01.lvl", "Game/level.input");
    const sf::Image shot = RunAndShoot(c.name);
    // The screen view of a 960 by 620 window is 2560 pixels wide (twice 1280):
    // the 90 by 36 picture at (40, 30) covers (15, 11.25) to (48.75, 24.75).
    const float scale = 960.0f / 2560.0f;
    const sf::FloatRect counter(40.0f * scale, 30.0f * scale, 90.0f * scale, 36.0f * scale);
    int shown = 0;
    for (unsigned y = 0; y < 100; ++y) {
        for (unsigned x = 0; x < 150; ++x) {
            const float left = static_cast<float>(x), top = static_cast<float>(y);
            const bool whollyInside = left >= counter.left && top >= counter.top &&
                                      left + 1.0f <= counter.left + counter.width &&
                                      top + 1.0f <= counter.top + counter.height;
            const bool touching = counter.intersects(sf::FloatRect(left, top, 1.0f, 1.0f));
            const bool isCounter = shot.getPixel(x, y) == c.shown;
            shown += isCounter ? 1 : 0;
            if (whollyInside) {
                EXPECT_TRUE(isCounter) << x << ", " << y;
            } else if (!touching) {
                EXPECT_FALSE(isCounter) << x << ", " << y;
            }
        }
    }
    EXPECT_GE(shown, 33 * 12);  // the pixels wholly inside
    EXPECT_EQ(Count(shot, c.shown), shown) << "the counter shows once, nowhere else";
}

INSTANTIATE_TEST_SUITE_P(
    Friends, CounterOnScreen,
    ::testing::Values(CounterCase{"counter_none", {}, kCounterNone},
                      CounterCase{"counter_one", {4}, kCounterOne},
                      CounterCase{"counter_two", {1, 3}, kCounterTwo},
                      CounterCase{"counter_five", {0, 1, 2, 3, 4}, kCounterFive}),
    [](const ::testing::TestParamInfo<CounterCase>& p) { return std::string(p.param.name); });

// The focus and the window's mapping, changed on the X server as a window
// manager or another program would.
class XServer {
  public:
    XServer() : display(XOpenDisplay(nullptr)) {}
    ~XServer() { XCloseDisplay(display); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    void FocusGame() { Focus(window.getSystemHandle()); }
    void FocusElsewhere() { Focus(PointerRoot); }
    void Hide() {
        XUnmapWindow(display, window.getSystemHandle());
        XSync(display, False);
    }
    void Show() {
        XMapWindow(display, window.getSystemHandle());
        XSync(display, False);
    }

    // Another program holding the keyboard for a moment (a desktop's
    // shortcut): the window is told it lost the focus, yet it keeps it.
    void GrabKeyboard() {
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                      CurrentTime);
        XSync(display, False);
    }
    void UngrabKeyboard() {
        XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
    }

  private:
    void Focus(::Window to) {
        XSetInputFocus(display, to, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    Display* display;
};

class LevelAwayTest : public LevelWindowTest {
  protected:
    void SetUp() override {
        LevelWindowTest::SetUp();
        fs::create_directories("Game");
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "data" / "Game" / "level.input",
                      "Game/level.input");
        x.FocusGame();
        keyState.ReleaseAll();  // nothing held from an earlier test
        sceneStack.Push(levelScene, "01/01_01.lvl", "Game/level.input");
    }

    // One pass of the main loop, its trace line folded into `hash`.
    void Pass() {
        gametime::Advance(kUpdateSeconds);
        RunPass(appState);
        hash = replay::HashTrace(hash, replay::TraceLine(levelScene, updates++));
    }
    void Press(sf::Keyboard::Key key) {
        InjectEvent(KeyEvent(sf::Event::KeyPressed, key));
        InjectEvent(KeyEvent(sf::Event::KeyReleased, key));
    }
    // Walks right for 40 passes, as the player would, focus kept.
    void WalkRight() {
        InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Right));
        for (int i = 0; i < 40; ++i) {
            Pass();
        }
    }
    b2Vec2 Where() const { return levelScene.playerBody->GetPosition(); }

    XServer x;
    std::uint64_t hash = replay::kTraceHashStart;
    int updates = 0;
};

TEST_F(LevelAwayTest, FocusTakenOpensTheMenuAndTheLevelWaitsUntilItIsClosed) {
    WalkRight();
    ASSERT_FALSE(levelScene.menuOpen);
    ASSERT_GT(Where().x, 1.0f);  // it walked

    x.FocusElsewhere();
    for (int i = 0; i < 30 && !levelScene.menuOpen; ++i) {
        Pass();
    }
    ASSERT_TRUE(levelScene.menuOpen);
    const b2Vec2 left = Where();
    for (int i = 0; i < 60; ++i) {
        Pass();
        ASSERT_EQ(Where(), left) << "pass " << i << " away";
    }
    // Back in the window: the menu waits for the player to close it.
    x.FocusGame();
    for (int i = 0; i < 30; ++i) {
        Pass();
        ASSERT_EQ(Where(), left) << "pass " << i << " back";
    }
    EXPECT_TRUE(levelScene.menuOpen);
    Press(sf::Keyboard::Escape);
    Pass();
    EXPECT_FALSE(levelScene.menuOpen);
    // The keys held when the focus went are up; pressed again, it walks on.
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Left));
    for (int i = 0; i < 20; ++i) {
        Pass();
    }
    EXPECT_LT(Where().x, left.x - 0.5f);
}

TEST_F(LevelAwayTest, AKeyboardGrabElsewhereLeavesTheFocusAndTheLevelRunning) {
    WalkRight();
    x.GrabKeyboard();
    for (int i = 0; i < 10; ++i) {
        Pass();
    }
    x.UngrabKeyboard();
    for (int i = 0; i < 10; ++i) {
        Pass();
    }
    EXPECT_FALSE(levelScene.menuOpen);
}

// With the focus kept, the run in the window (every event the window has
// taken) goes exactly as one that never looks at the window's events.
TEST_F(LevelAwayTest, FocusKeptRunsAsARunThatIgnoresTheWindow) {
    WalkRight();
    const std::uint64_t inWindow = hash;
    const b2Vec2 walked = Where();

    levelScene.Exit();
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    keyState.ReleaseAll();
    hash = replay::kTraceHashStart;
    updates = 0;
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Right));
    for (int i = 0; i < 40; ++i) {
        for (sf::Event ignored; window.pollEvent(ignored);) {
        }
        gametime::Advance(kUpdateSeconds);
        UpdatePass(appState);
        hash = replay::HashTrace(hash, replay::TraceLine(levelScene, updates++));
    }
    EXPECT_EQ(hash, inWindow);
    EXPECT_EQ(Where(), walked);
}

// A hidden window is not drawn, and the loop keeps the frame's pace without
// it: on the simulated clock each undrawn pass waits out a sixtieth of a
// second.
TEST_F(LevelWindowTest, HiddenWindowIsNotDrawnAndKeepsThePace) {
    std::vector<std::string> log;
    RecordingScene scene("hidden", &log);
    sceneStack.Push(scene, "", "");
    XServer x;
    auto draws = [&log] { return std::count(log.begin(), log.end(), "hidden.Draw"); };
    auto passes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            RunPass(appState);
        }
    };
    passes(3);
    EXPECT_EQ(draws(), 3);

    x.Hide();
    passes(2);  // the unmapping arrives
    const std::ptrdiff_t before = draws();
    const double start = gametime::Now();
    passes(60);
    EXPECT_EQ(draws(), before);
    EXPECT_NEAR(gametime::Now() - start, 1.0, 0.01);

    x.Show();
    passes(3);
    EXPECT_EQ(draws(), before + 3);
    sceneStack.Reset();
}

// Below full speed a level counts its own updates on the simulated clock.
// Hidden, its passes wait in real time all the same, and the clock moves by
// the level's updates alone (the wait once moved it too, and the loop spun).
TEST_F(LevelWindowTest, HiddenSlowLevelKeepsItsOwnClock) {
    SetGameSpeed(50);
    sceneStack.Push(levelScene, "01/01_01.lvl", "Game/level.input");
    XServer x;
    for (int i = 0; i < 4; ++i) {
        RunPass(appState);
    }
    ASSERT_TRUE(levelScene.countingUpdates);
    x.Hide();
    RunPass(appState);
    RunPass(appState);  // the unmapping arrives
    const double start = gametime::Now();
    int updates = 0;
    for (int i = 0; i < 40; ++i) {
        updates += RunPass(appState) ? 1 : 0;
    }
    const double moved = gametime::Now() - start;
    SetGameSpeed(kFullSpeed);
    x.Show();
    EXPECT_GT(updates, 0);
    EXPECT_NEAR(moved, updates * kUpdateSeconds, 1e-6);
}

}  // namespace
