// The title menu as the player meets it: the real game runs under the test's
// X server, keys are sent to its window and the screen is read back with
// ImageMagick's import. What is on screen is told apart by matching the menu's
// own pictures (a chapter page, the cursor, the panel, the end picture) where
// the menu's geometry says they must be.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "level/level_scene.h"
#include "menus/title_menu_scene.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "tests/support/child_program.h"
#include "tests/support/shell_output.h"
#include "tests/support/x_keyboard.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string EnvironmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The game under test: by default the build's own, started in its data
// folder. The package test points these at the installed game, started in a
// folder that holds no game data, so that it must find its data by itself.
const std::string kDataDir = EnvironmentOr("GLORBLE_GAME_DATA", GLORBLE_DATA_DIR);
const std::string kGame =
    EnvironmentOr("GLORBLE_GAME", std::string(GLORBLE_BINARY_DIR) + "/glorble");
const std::string kStartFolder = EnvironmentOr("GLORBLE_START_FOLDER", kDataDir);
constexpr const char* kTitle = "Glorble v1.0";
constexpr const char* kRecreatedTitle = "Glorble";
// Generous: the machine running the tests may be busy.
constexpr double kPatience = 20.0;  // seconds

// The menu's world: the view centre that Reset takes from a 960 by 620 window.
constexpr float kViewCenterX = 480.0f;
constexpr float kViewCenterY = 310.0f;
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 490;

// The windows of one program (its class name is its argv[0]) with the title:
// other tests on the same display run games with windows of the same title.
std::set<std::string> Windows(const std::string& className, const char* title) {
    std::istringstream ids(Output("xdotool search --classname '^" + className + "$' 2>/dev/null"));
    std::set<std::string> found;
    std::string id;
    while (ids >> id) {
        if (Output("xdotool getwindowname " + id + " 2>/dev/null") == std::string(title) + "\n") {
            found.insert(id);
        }
    }
    return found;
}

// The size of a window as "960x620".
std::string WindowSize(const std::string& id) {
    const std::string geometry = Output("xdotool getwindowgeometry " + id + " 2>/dev/null");
    const std::size_t at = geometry.find("Geometry: ");
    return at == std::string::npos ? ""
                                   : geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
}

// A window of the program with the title (and the size, if one is given).
std::string WaitForWindow(const std::string& className, const char* title,
                          const std::string& size = "") {
    const auto end = Clock::now() + std::chrono::duration<double>(kPatience);
    while (Clock::now() < end) {
        for (const std::string& id : Windows(className, title)) {
            if (size.empty() || WindowSize(id) == size) {
                return id;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

struct Shot {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgb;

    bool operator==(const Shot& other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
    const std::uint8_t* At(unsigned x, unsigned y) const { return &rgb[3 * (y * width + x)]; }
};

// Reads a binary PPM ("P6 width height 255" and the pixels).
Shot ParsePpm(const std::string& data) {
    Shot shot;
    std::istringstream in(data);
    std::string magic;
    unsigned maxValue = 0;
    if (!(in >> magic >> shot.width >> shot.height >> maxValue) || magic != "P6" ||
        maxValue != 255) {
        return Shot{};
    }
    in.get();
    const std::size_t size = 3u * shot.width * shot.height;
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (data.size() < start + size) {
        return Shot{};
    }
    shot.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                    data.begin() + static_cast<std::ptrdiff_t>(start + size));
    return shot;
}

std::string ShotCommand(const std::string& id) {
    return "xdotool windowraise " + id + " 2>/dev/null; import -silent -window " + id +
           " -depth 8 ppm:- 2>/dev/null";
}

// Where the menu's world lands in a window of the given size: the camera keeps
// the centre of Reset and spans 2560 pixels across (Resize with w != 1280).
struct ViewMap {
    float scale;
    float left;
    float top;

    static ViewMap ForWindow(unsigned w, unsigned h) {
        const float halfWidth = 1280.0f;
        const float halfHeight = static_cast<float>(h) / static_cast<float>(w) * 1280.0f;
        return ViewMap{static_cast<float>(w) / (2.0f * halfWidth), kViewCenterX - halfWidth,
                       kViewCenterY - halfHeight};
    }
    sf::Vector2f World(unsigned x, unsigned y) const {
        return sf::Vector2f((static_cast<float>(x) + 0.5f) / scale + left,
                            (static_cast<float>(y) + 0.5f) / scale + top);
    }
};

// A picture as the menu places it: the part of the image shown, its top-left
// corner in the world and its scale.
struct Placed {
    const sf::Image* image;
    sf::IntRect rect;
    sf::Vector2f topLeft;
    float scale;
};

// Mean difference (0 to 255) between the shot and the opaque texels of the
// picture at every window pixel it covers; pictures are drawn unsmoothed, so a
// picture that is there matches nearly exactly.
float MatchError(const Shot& shot, const Placed& placed) {
    const ViewMap view = ViewMap::ForWindow(shot.width, shot.height);
    // Only the window pixels that the picture can cover.
    const auto first = [&](float world, float origin, unsigned limit) {
        const float pixel = std::floor((world - origin) * view.scale);
        return static_cast<unsigned>(std::clamp(pixel, 0.0f, static_cast<float>(limit)));
    };
    const unsigned x0 = first(placed.topLeft.x, view.left, shot.width);
    const unsigned y0 = first(placed.topLeft.y, view.top, shot.height);
    const unsigned x1 =
        first(placed.topLeft.x + placed.rect.width * placed.scale + 1.0f / view.scale, view.left,
              shot.width);
    const unsigned y1 =
        first(placed.topLeft.y + placed.rect.height * placed.scale + 1.0f / view.scale, view.top,
              shot.height);
    double sum = 0.0;
    long count = 0;
    for (unsigned y = y0; y < y1; ++y) {
        for (unsigned x = x0; x < x1; ++x) {
            const sf::Vector2f world = view.World(x, y);
            const float u = (world.x - placed.topLeft.x) / placed.scale;
            const float v = (world.y - placed.topLeft.y) / placed.scale;
            if (u < 0.0f || v < 0.0f || u >= static_cast<float>(placed.rect.width) ||
                v >= static_cast<float>(placed.rect.height)) {
                continue;
            }
            const sf::Color texel = placed.image->getPixel(
                static_cast<unsigned>(placed.rect.left) + static_cast<unsigned>(u),
                static_cast<unsigned>(placed.rect.top) + static_cast<unsigned>(v));
            if (texel.a < 250) {
                continue;
            }
            const std::uint8_t* p = shot.At(x, y);
            sum += std::abs(p[0] - texel.r) + std::abs(p[1] - texel.g) + std::abs(p[2] - texel.b);
            ++count;
        }
    }
    return count < 200 ? std::numeric_limits<float>::infinity()
                       : static_cast<float>(sum / (3.0 * static_cast<double>(count)));
}

// The menu's pictures, read from the game's own data folder.
struct MenuArt {
    sf::Image pages;
    sf::Image cursor;
    sf::Image panel;
    sf::Image endPicture;

    bool Load() {
        return pages.loadFromFile(kDataDir + "/menu/levels.png") &&
               cursor.loadFromFile(kDataDir + "/menu/menu-cursor.png") &&
               panel.loadFromFile(kDataDir + "/menu/menu-menu.png") &&
               endPicture.loadFromFile(kDataDir + "/Common/endgame.png");
    }

    // Page of chapter c: its top-left corner at world (560, 155).
    Placed Page(int chapter) const {
        return Placed{
            &pages, sf::IntRect(0, (chapter - 1) * kPageHeight, kPageWidth, kPageHeight),
            sf::Vector2f(kViewCenterX + 580.0f - static_cast<float>(pages.getSize().x) / 2,
                         kViewCenterY + 1070.0f - static_cast<float>(pages.getSize().y) / 2),
            1.0f};
    }
    // Cursor centred on (center.x - 100, center.y + 50 + 70 row).
    Placed Cursor(int row) const {
        const sf::Vector2u size = cursor.getSize();
        return Placed{&cursor,
                      sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)),
                      sf::Vector2f(kViewCenterX - 100.0f - static_cast<float>(size.x) / 2,
                                   kViewCenterY + 50.0f + 70.0f * static_cast<float>(row) -
                                       static_cast<float>(size.y) / 2),
                      1.0f};
    }
    Placed Centered(const sf::Image& image, float scale, bool wholeOrigin) const {
        const sf::Vector2u size = image.getSize();
        const float ox = wholeOrigin ? static_cast<float>(size.x / 2) : size.x / 2.0f;
        const float oy = wholeOrigin ? static_cast<float>(size.y / 2) : size.y / 2.0f;
        return Placed{&image, sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)),
                      sf::Vector2f(kViewCenterX - ox * scale, kViewCenterY - oy * scale), scale};
    }
    Placed Panel() const { return Centered(panel, 1.8f, false); }
    Placed EndPicture() const { return Centered(endPicture, 2.5f, true); }
};

// A picture counts as shown when it matches this well. The game draws its
// pictures smoothed and mipmapped, so even a picture that is there differs a
// little from its texels.
constexpr float kShown = 30.0f;

// Which of the candidates is shown (-1 for none): the one that matches well,
// at least twice as well as any other. Reports how well each matched.
int BestMatch(const Shot& shot, const std::vector<Placed>& candidates, std::string* report) {
    std::vector<float> errors;
    std::ostringstream text;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        errors.push_back(MatchError(shot, candidates[i]));
        text << " " << (i + 1) << ":" << errors.back();
    }
    *report = text.str();
    int best = -1;
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (best < 0 || errors[i] < errors[static_cast<std::size_t>(best)]) {
            best = static_cast<int>(i);
        }
    }
    if (best < 0 || !(errors[static_cast<std::size_t>(best)] < kShown)) {
        return -1;
    }
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (static_cast<int>(i) != best &&
            !(errors[i] > 2.0f * errors[static_cast<std::size_t>(best)])) {
            return -1;
        }
    }
    return best;
}

std::vector<Placed> Pages(const MenuArt& art) {
    std::vector<Placed> pages;
    for (int c = 1; c <= 5; ++c) {
        pages.push_back(art.Page(c));
    }
    return pages;
}

std::vector<Placed> Cursors(const MenuArt& art) {
    std::vector<Placed> rows;
    for (int r = 0; r < 5; ++r) {
        rows.push_back(art.Cursor(r));
    }
    return rows;
}

// The share of the shot's pixels that have exactly this colour.
double ColourShare(const Shot& shot, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::size_t same = 0;
    for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
        if (shot.rgb[i] == r && shot.rgb[i + 1] == g && shot.rgb[i + 2] == b) {
            ++same;
        }
    }
    return shot.rgb.empty()
               ? 1.0
               : static_cast<double>(same) / (static_cast<double>(shot.rgb.size()) / 3.0);
}

double ClearColourShare(const Shot& shot) {
    return ColourShare(shot, 130, 187, 208);
}

// Keeps the shot as a PNG when GLORBLE_SHOT_DIR names a folder.
void SavePng(const Shot& shot, const std::string& name) {
    if (const char* dir = std::getenv("GLORBLE_SHOT_DIR"); dir != nullptr && !shot.rgb.empty()) {
        sf::Image image;
        image.create(shot.width, shot.height);
        for (unsigned y = 0; y < shot.height; ++y) {
            for (unsigned x = 0; x < shot.width; ++x) {
                const std::uint8_t* p = shot.At(x, y);
                image.setPixel(x, y, sf::Color(p[0], p[1], p[2]));
            }
        }
        image.saveToFile(std::string(dir) + "/" + name + ".png");
    }
}

// Drives the window of a game, in this process or another: `pump` keeps the
// game running while a command waits for it (empty for another process).
class Screen {
  public:
    // A game in this process is kept running by the pump while the test waits.
    void PumpWith(std::function<void()> pumpGame) { pump = std::move(pumpGame); }

    std::string Run(const std::string& command) {
        if (!pump) {
            return Output(command);
        }
        // The game lives in this process: keep its loop turning meanwhile.
        const std::string file = "/tmp/glorble-window-menu-" + std::to_string(getpid());
        const std::string wrapped = command + " > " + file;
        pid_t child = 0;
        const char* argv[] = {"/bin/sh", "-c", wrapped.c_str(), nullptr};
        if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            return "";
        }
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            pump();
        }
        std::string out = Output("cat " + file);
        std::remove(file.c_str());
        return out;
    }

    Shot Take() { return ParsePpm(Run(ShotCommand(id))); }

    void Key(const std::string& keys) {
        if (!id.empty()) {
            keyboard.Type(std::stoul(id), keys);
        }
    }

    // Waits until the shot on screen satisfies the condition and returns it;
    // an empty shot when time runs out (the last shot taken is kept in `last`).
    Shot WaitFor(const std::function<bool(const Shot&)>& condition) {
        const auto end = Clock::now() + std::chrono::duration<double>(kPatience);
        while (Clock::now() < end) {
            Shot shot = Take();
            if (!shot.rgb.empty() && condition(shot)) {
                return shot;
            }
            last = std::move(shot);
            Pause(0.05);
        }
        return Shot{};
    }

    // Keeps the game running until the condition holds; false when time runs out.
    bool PumpUntil(const std::function<bool()>& condition) {
        const auto end = Clock::now() + std::chrono::duration<double>(kPatience);
        while (Clock::now() < end) {
            if (condition()) {
                return true;
            }
            Pause(0.01);
        }
        return condition();
    }

    void Pause(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (pump) {
                pump();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    std::string id;
    Shot last;

  private:
    std::function<void()> pump;
    XKeyboard keyboard;
};

class WindowMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
        ASSERT_TRUE(art.Load()) << "the menu's pictures are missing from " << kDataDir;
    }

    void TearDown() override { game.Kill(); }

    // Starts the game in its start folder with the options and finds its
    // window by the title it should have.
    void StartGame(const std::vector<std::string>& options = {}, const char* title = kTitle) {
        className = "glorble-menu-" + std::to_string(getpid());
        ASSERT_TRUE(game.Start(kGame, className, options, kStartFolder));
        screen.id = WaitForWindow(className, title);
        ASSERT_FALSE(screen.id.empty()) << "no window titled \"" << title << "\" appeared";
        // Keep the whole window on the screen so that all of it can be read.
        Output("xdotool windowmove " + screen.id + " 0 0");
    }

    // Waits for the game to end by itself; its exit code (128 + the signal
    // when one ended it), or -1.
    int WaitForExit() { return game.WaitForExit(kPatience); }

    // The menu page of the chapter with the cursor on the row (0 to 4).
    Shot WaitForPage(int chapter, int row, const std::string& name) {
        std::string pageReport;
        std::string rowReport;
        Shot shot = screen.WaitFor([&](const Shot& s) {
            const bool page = BestMatch(s, Pages(art), &pageReport) == chapter - 1;
            const bool cursor = BestMatch(s, Cursors(art), &rowReport) == row;
            return page && cursor;
        });
        SavePng(shot, name);
        EXPECT_FALSE(shot.rgb.empty())
            << name << ": chapter " << chapter << ", row " << row << " never showed; page errors"
            << pageReport << "; row errors" << rowReport;
        return shot;
    }

    Shot WaitForPanel(const std::string& name) {
        std::string pageReport;
        Shot shot = screen.WaitFor([&](const Shot& s) {
            return MatchError(s, art.Panel()) < kShown &&
                   BestMatch(s, Pages(art), &pageReport) == -1;
        });
        SavePng(shot, name);
        EXPECT_FALSE(shot.rgb.empty()) << name << ": the menu panel never showed";
        return shot;
    }

    Shot WaitForSame(const Shot& expected, const std::string& name) {
        Shot shot = screen.WaitFor([&](const Shot& s) { return s == expected; });
        EXPECT_FALSE(shot.rgb.empty())
            << name << ": the screen never came back to the same picture";
        return shot;
    }

    // A level is on screen: none of the menu's pictures, hardly any of its
    // clear colour, and its own pictures rather than the black of a fade or
    // of an empty level.
    void WaitForLevel(const std::string& name) {
        std::string report;
        Shot shot = screen.WaitFor([&](const Shot& s) {
            return ClearColourShare(s) < 0.02 && ColourShare(s, 0, 0, 0) < 0.5 &&
                   BestMatch(s, Pages(art), &report) == -1 && MatchError(s, art.Panel()) > kShown;
        });
        SavePng(shot.rgb.empty() ? screen.last : shot, name);
        EXPECT_FALSE(shot.rgb.empty()) << name << ": no level showed";
    }

    MenuArt art;
    Screen screen;
    std::string className;  // tells this test's game windows apart
    ChildProgram game;
};

TEST_F(WindowMenuTest, PagesRowsPanelLevelAndQuit) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const Shot start = WaitForPage(1, 0, "page1-row0");
    ASSERT_FALSE(start.rgb.empty());
    EXPECT_EQ(start.width, 960u);
    EXPECT_EQ(start.height, 620u);
    // Much of the title screen is its clear colour; a level shows none of it.
    EXPECT_GT(ClearColourShare(start), 0.1);

    screen.Key("Right");
    const Shot secondPage = WaitForPage(2, 0, "page2-row0");
    screen.Key("Left");
    WaitForSame(start, "left again");

    // Down over the last row of a page turns to the first row of the next.
    screen.Key("Down Down Down Down");
    WaitForPage(1, 4, "page1-row4");
    screen.Key("Down");
    WaitForSame(secondPage, "down across the page");
    screen.Key("Up");
    WaitForPage(1, 4, "up across the page");
    screen.Key("Right Up");
    const Shot chosen = WaitForPage(2, 3, "page2-row3");

    // Back to the panel and back: the first page, the row kept.
    screen.Key("Escape");
    WaitForPanel("panel");
    screen.Key("Escape");
    WaitForPage(1, 3, "panel-back");

    // A level, left through its own menu, leads back to its page and row.
    screen.Key("Right Return");
    WaitForLevel("level-02-04");
    screen.Key("Escape");
    screen.Pause(0.3);
    screen.Key("Return");
    WaitForSame(chosen, "back from the level");

    // The panel's OK ends the game.
    screen.Key("Escape");
    WaitForPanel("panel-again");
    screen.Key("Return");
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(WindowMenuTest, FullScreenKeyKeepsTheMenuInEveryWindow) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    screen.Key("Down");
    const Shot windowed = WaitForPage(1, 1, "before-full-screen");

    // F re-creates the window at the desktop's size, titled "Glorble".
    screen.Key("f");
    screen.id = WaitForWindow(className, kRecreatedTitle);
    ASSERT_FALSE(screen.id.empty()) << "no full-screen window titled \"Glorble\"";
    const Shot full = WaitForPage(1, 1, "full-screen");
    const std::string desktop = Output("xdotool getdisplaygeometry");
    EXPECT_NE(desktop.find(std::to_string(full.width) + " " + std::to_string(full.height)),
              std::string::npos)
        << "full screen is " << full.width << "x" << full.height << ", the desktop " << desktop;

    // The menu keeps working there.
    screen.Key("Down");
    WaitForPage(1, 2, "full-screen-down");

    screen.Key("f");
    screen.id = WaitForWindow(className, kRecreatedTitle, "960x620");
    ASSERT_FALSE(screen.id.empty())
        << "no window came back from full screen; the game's windows:\n"
        << Output("for w in $(xdotool search --classname '^" + className +
                  "$'); do xdotool getwindowname $w; "
                  "xdotool getwindowgeometry $w; done");
    Output("xdotool windowmove " + screen.id + " 0 0");
    const Shot back = WaitForPage(1, 2, "windowed-again");
    EXPECT_EQ(back.width, windowed.width);
    EXPECT_EQ(back.height, windowed.height);
    EXPECT_EQ(Output("xdotool getwindowname " + screen.id), "Glorble\n");

    screen.Key("Escape");
    WaitForPanel("panel");
    screen.Key("Return");
    EXPECT_EQ(WaitForExit(), 0);
}

// --fullscreen starts the game as the F key would leave it: full-screen at the
// desktop's size with the menu working there; F then brings the window back.
TEST_F(WindowMenuTest, FullScreenFromTheCommandLine) {
    ASSERT_NO_FATAL_FAILURE(StartGame({"--fullscreen"}, kRecreatedTitle));
    screen.Key("Down");
    const Shot full = WaitForPage(1, 1, "started-full-screen");
    const std::string desktop = Output("xdotool getdisplaygeometry");
    EXPECT_NE(desktop.find(std::to_string(full.width) + " " + std::to_string(full.height)),
              std::string::npos)
        << "full screen is " << full.width << "x" << full.height << ", the desktop " << desktop;

    screen.Key("f");
    screen.id = WaitForWindow(className, kRecreatedTitle, "960x620");
    ASSERT_FALSE(screen.id.empty()) << "F did not bring the window back";
    Output("xdotool windowmove " + screen.id + " 0 0");
    WaitForPage(1, 1, "windowed-after-full-screen-start");

    screen.Key("Escape");
    WaitForPanel("panel");
    screen.Key("Return");
    EXPECT_EQ(WaitForExit(), 0);
}

// The end picture comes after the last level's finish; reaching it by play is
// long, so this game runs in the test's own process and the last level is
// finished by hand, the way its finish sequence ends.
TEST_F(WindowMenuTest, EndPictureAfterTheLastLevelUntilAKey) {
    ASSERT_EQ(chdir(kDataDir.c_str()), 0);
    className = program_invocation_short_name;
    StartUp(appState);
    sceneStack.Switch(newMenuScene, "01/01_01.lvl", "Game/menu.input");
    screen.PumpWith([] {
        if (appState.running) {
            RunPass(appState);
        }
    });
    screen.id = WaitForWindow(className, kTitle);
    ASSERT_FALSE(screen.id.empty());
    screen.Run("xdotool windowmove " + screen.id + " 0 0");
    WaitForPage(1, 0, "in-process-start");

    // Choose the last level with the keys, start it, then finish it.
    for (int i = 0; i < 24; ++i) {
        screen.Key("Down");
    }
    WaitForPage(5, 4, "page5-row4");
    screen.Key("Return");
    ASSERT_TRUE(screen.PumpUntil([] { return sceneStack.Top() == &levelScene; }));
    ASSERT_EQ(progressTable.currentChapter, 5);
    ASSERT_EQ(progressTable.currentLevel, 5);
    levelScene.MarkLevelDone(progressTable);
    levelScene.AdvanceLevel(progressTable);
    ASSERT_EQ(sceneStack.Top(), &newMenuScene);

    Shot end =
        screen.WaitFor([&](const Shot& s) { return MatchError(s, art.EndPicture()) < kShown; });
    SavePng(end, "end-picture");
    EXPECT_FALSE(end.rgb.empty()) << "the end picture never showed";

    // A joystick-free key press, here one bound to nothing, dismisses it once.
    screen.Key("q");
    WaitForPage(5, 4, "after-end-picture");
    EXPECT_FALSE(progressTable.gameFinished);
    screen.Key("Up");
    WaitForPage(5, 3, "after-end-picture-up");

    screen.Key("Escape");
    WaitForPanel("in-process-panel");
    screen.Key("Return");
    EXPECT_TRUE(screen.PumpUntil([] { return !appState.running; }));
}

}  // namespace
