// The shell with a real window on the test display: the start window and its
// icon, the F key's full-screen toggle, closing the window, and the game
// program itself exiting cleanly when its window is closed. X events are sent the way a
// keyboard or a window manager would deliver them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <SFML/Audio/Listener.hpp>

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/shell/recording_scene.h"
#include "tests/support/child_program.h"
#include "tests/support/x_keyboard.h"

// Last: X11's headers define macros (None, Status, Bool) that clash with names
// in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using XWindow = ::Window;

class WindowShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetShell();
        startFolder = std::filesystem::current_path();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display";
    }
    void TearDown() override {
        if (window.isOpen()) {
            window.close();
        }
        std::filesystem::current_path(startFolder);
        ResetShell();
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    XWindow GameWindow() const { return static_cast<XWindow>(window.getSystemHandle()); }

    std::string Title(XWindow w) const {
        char* name = nullptr;
        std::string title;
        if (XFetchName(display, w, &name) != 0 && name != nullptr) {
            title = name;
            XFree(name);
        }
        return title;
    }

    sf::Vector2i Size(XWindow w) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, w, &attributes);
        return {attributes.width, attributes.height};
    }

    // The window's icon as a desktop reads it: width, height, then a pixel per
    // value as 0xAARRGGBB; empty when the window has none.
    std::vector<unsigned long> Icon(XWindow w) const {
        std::vector<unsigned long> icon;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 24,
                               False, XA_CARDINAL, &type, &format, &count, &remaining,
                               &data) == Success &&
            data != nullptr) {
            if (type == XA_CARDINAL && format == 32) {
                // Xlib hands 32-bit items over in longs, sign-extended.
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                for (unsigned long i = 0; i < count; ++i) {
                    icon.push_back(values[i] & 0xffffffffUL);
                }
            }
            XFree(data);
        }
        return icon;
    }

    // The user cannot resize a window whose smallest and largest sizes are one.
    bool FixedSize(XWindow w, int width, int height) const {
        XSizeHints hints{};
        long supplied = 0;
        if (XGetWMNormalHints(display, w, &hints, &supplied) == 0) {
            return false;
        }
        return (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0 &&
               hints.min_width == width && hints.max_width == width && hints.min_height == height &&
               hints.max_height == height;
    }

    // Runs main-loop passes until the condition holds; false if it still did
    // not after many seconds (the X server may be slow under a loaded machine).
    template <typename Condition>
    bool RunPassesUntil(Condition condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && appState.running && std::chrono::steady_clock::now() < giveUp) {
            RunPass(appState);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    std::filesystem::path startFolder;
    Display* display = nullptr;
    XKeyboard keyboard;
    std::vector<std::string> log;
    RecordingScene scene{"scene", &log};
};

TEST_F(WindowShellTest, StartUpOpensAFixedStartWindowAtVolume40) {
    progressTable = ProgressTable{};
    sf::Listener::setGlobalVolume(100.0f);

    StartUp(appState);

    ASSERT_TRUE(window.isOpen());
    XSync(display, False);
    EXPECT_EQ(window.getSize(), sf::Vector2u(960, 620));
    EXPECT_EQ(Size(GameWindow()), sf::Vector2i(960, 620));
    EXPECT_EQ(Title(GameWindow()), "Glorble v1.0");
    EXPECT_TRUE(FixedSize(GameWindow(), 960, 620));
    EXPECT_TRUE(appState.running);
    EXPECT_FALSE(appState.fullScreen);
    EXPECT_EQ(appState.windowSettings.depthBits, 24u);
    EXPECT_EQ(appState.windowSettings.stencilBits, 8u);
    EXPECT_EQ(appState.windowSettings.antialiasingLevel, 4u);
    EXPECT_EQ(soundCache.globalVolume, 40.0f);
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 40.0f);
    EXPECT_EQ(progressTable.currentChapter, 1);
    EXPECT_EQ(progressTable.currentLevel, 1);
    EXPECT_FALSE(progressTable.gameFinished);
}

// Reset starts every view from the window's own one-to-one view, at the
// 1280 by 720 span of the game's views, and draws through the world view.
TEST_F(WindowShellTest, CameraResetCentresEveryViewOnTheWindow) {
    StartUp(appState);
    SceneCamera camera;
    camera.CenterOn(1000.0f, 500.0f);
    camera.Resize(960.0f, 620.0f);
    camera.backgroundFactor = 2.0f;

    camera.Reset();

    for (const sf::View* view : {&camera.screenView, &camera.worldView, &camera.spareView,
                                 &camera.backgroundView, &camera.foregroundView}) {
        EXPECT_EQ(view->getCenter(), sf::Vector2f(480.0f, 310.0f));
        EXPECT_EQ(view->getSize(), sf::Vector2f(1280.0f, 720.0f));
    }
    EXPECT_EQ(window.getView().getCenter(), camera.worldView.getCenter());
    EXPECT_EQ(window.getView().getSize(), camera.worldView.getSize());
    EXPECT_EQ(camera.backgroundFactor, 0.4f);
    EXPECT_EQ(camera.foregroundFactor, 1.75f);
}

TEST_F(WindowShellTest, TheFKeyTogglesFullScreenAndBack) {
    StartUp(appState);
    sceneStack.Push(scene, "01/01_01.lvl", "Game/menu.input");
    const sf::Vector2u desktop(sf::VideoMode::getDesktopMode().width,
                               sf::VideoMode::getDesktopMode().height);

    keyboard.Send(GameWindow(), "f");
    ASSERT_TRUE(RunPassesUntil([] { return appState.fullScreen; }));
    // The scene saw the key before the shell acted on it.
    EXPECT_NE(std::find(log.begin(), log.end(), "scene.HandleEvent KeyPressed 5"), log.end());
    XSync(display, False);
    EXPECT_EQ(window.getSize(), desktop);
    EXPECT_EQ(Size(GameWindow()), sf::Vector2i(desktop));
    EXPECT_EQ(Title(GameWindow()), "Glorble");
    EXPECT_NEAR(scene.camera.screenView.getSize().y, 1280.0f * desktop.y / desktop.x * 2, 0.01f);

    keyboard.Send(GameWindow(), "f");
    ASSERT_TRUE(RunPassesUntil([] { return !appState.fullScreen; }));
    XSync(display, False);
    EXPECT_EQ(window.getSize(), sf::Vector2u(960, 620));
    EXPECT_EQ(Size(GameWindow()), sf::Vector2i(960, 620));
    EXPECT_EQ(Title(GameWindow()), "Glorble");
    EXPECT_TRUE(FixedSize(GameWindow(), 960, 620));
    EXPECT_NEAR(scene.camera.screenView.getSize().x, 2560.0f, 0.01f);
    EXPECT_NEAR(scene.camera.screenView.getSize().y, 1653.333f, 0.01f);
    EXPECT_TRUE(appState.running);
}

// The picture in the data folder, as the window's icon property holds it.
std::vector<unsigned long> ExpectedIcon(const std::string& path) {
    sf::Image image;
    if (!image.loadFromFile(path)) {
        return {};
    }
    std::vector<unsigned long> icon{image.getSize().x, image.getSize().y};
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            icon.push_back(static_cast<unsigned long>(c.a) << 24 |
                           static_cast<unsigned long>(c.r) << 16 |
                           static_cast<unsigned long>(c.g) << 8 | c.b);
        }
    }
    return icon;
}

// Every window the game creates, the first and each one the F key makes,
// carries the creature as its icon.
TEST_F(WindowShellTest, EveryWindowCarriesTheCreatureIcon) {
    const std::vector<unsigned long> creature =
        ExpectedIcon(std::string(GLORBLE_DATA_DIR) + "/" + kWindowIconPath);
    ASSERT_GT(creature.size(), 2u) << "no icon picture in the data folder";
    std::filesystem::current_path(GLORBLE_DATA_DIR);
    StartUp(appState);
    sceneStack.Push(scene, "01/01_01.lvl", "Game/menu.input");
    XSync(display, False);
    EXPECT_EQ(Icon(GameWindow()), creature) << "start window";

    for (const bool toFullScreen : {true, false}) {
        keyboard.Send(GameWindow(), "f");
        ASSERT_TRUE(RunPassesUntil([&] { return appState.fullScreen == toFullScreen; }));
        XSync(display, False);
        EXPECT_EQ(Icon(GameWindow()), creature) << "full screen " << toFullScreen;
    }
}

// An icon picture that is missing, cannot be read or is too large for an icon
// leaves the window without one, and the game goes on.
TEST_F(WindowShellTest, AWindowWithoutAReadableIconStillOpensAndToggles) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glorble-icon-" + std::to_string(getpid()));
    // A picture too large for the window's icon property: the X server
    // refuses it, which ends the program.
    sf::Image huge;
    huge.create(2048, 2048, sf::Color(112, 83, 121));
    const std::string hugePng = (std::filesystem::temp_directory_path() /
                                 ("glorble-huge-icon-" + std::to_string(getpid()) + ".png"))
                                    .string();
    ASSERT_TRUE(huge.saveToFile(hugePng));
    std::string hugeBytes;
    {
        std::ifstream in(hugePng, std::ios::binary);
        hugeBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(hugePng);
    struct Case {
        const char* what;
        std::string bytes;  // the icon file's contents; nothing for no file
        bool present;
    };
    const Case cases[] = {
        {"no icon file", "", false},
        {"an empty file", "", true},
        {"not a picture", "GLORBLE\n\x01\x02 this is no image", true},
        {"a PNG cut short", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x40", 20), true},
        {"a picture of 2048 by 2048", hugeBytes, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Common");
        if (c.present) {
            std::ofstream(folder / kWindowIconPath, std::ios::binary) << c.bytes;
        }
        std::filesystem::current_path(folder);
        StartUp(appState);
        sceneStack.Push(scene, "01/01_01.lvl", "Game/menu.input");
        XSync(display, False);
        EXPECT_TRUE(window.isOpen()) << c.what;
        EXPECT_TRUE(Icon(GameWindow()).empty()) << c.what;
        keyboard.Send(GameWindow(), "f");
        EXPECT_TRUE(RunPassesUntil([] { return appState.fullScreen; })) << c.what;
        EXPECT_TRUE(window.isOpen()) << c.what;
        window.close();
        std::filesystem::current_path(startFolder);
        ResetShell();
    }
    std::filesystem::remove_all(folder);
}

// The release of a key held while the window is re-created never arrives:
// the key must not stay down for ever.
TEST_F(WindowShellTest, KeysHeldAcrossTheToggleAreReleased) {
    StartUp(appState);
    sceneStack.Push(scene, "01/01_01.lvl", "Game/menu.input");
    for (const bool toFullScreen : {true, false}) {
        keyboard.Send(GameWindow(), "Left", false);
        ASSERT_TRUE(RunPassesUntil([] { return keyState.IsDown(sf::Keyboard::Left); }));
        keyboard.Send(GameWindow(), "f");
        ASSERT_TRUE(RunPassesUntil([&] { return appState.fullScreen == toFullScreen; }));
        EXPECT_FALSE(keyState.IsDown(sf::Keyboard::Left)) << "full screen " << toFullScreen;
    }
}

TEST_F(WindowShellTest, TheVolumeKeysWorkOnTheRealWindow) {
    StartUp(appState);
    sceneStack.Push(scene, "01/01_01.lvl", "Game/menu.input");
    keyboard.Send(GameWindow(), "bracketright");
    keyboard.Send(GameWindow(), "bracketright");
    keyboard.Send(GameWindow(), "bracketleft");
    ASSERT_TRUE(RunPassesUntil([&] {
        return std::count(log.begin(), log.end(), "scene.HandleEvent KeyReleased 46") == 1;
    }));
    EXPECT_EQ(soundCache.globalVolume, 45.0f) << ::testing::PrintToString(log);
}

TEST_F(WindowShellTest, ClosingTheWindowEndsTheRunAfterTheSceneSawIt) {
    StartUp(appState);
    sceneStack.Push(scene, "01/01_01.lvl", "Game/menu.input");
    GetImage("no-such-picture.png");

    keyboard.Close(GameWindow());
    ASSERT_TRUE(RunPassesUntil([] { return !appState.running; }));

    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "scene.HandleEvent Closed");
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(imageCache.Size(), 0u);
    EXPECT_EQ(sceneStack.Size(), 1u);
}

// The game program from start to end: it opens its window, and closing the
// window ends the process with exit code 0.
TEST_F(WindowShellTest, TheGameExitsWithZeroWhenItsWindowIsClosed) {
    const std::string program = std::string(GLORBLE_BINARY_DIR) + "/glorble";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    // The window's class name is the program's argv[0]: a name of this test's
    // own tells its window apart from those of other tests on the display.
    const std::string name = "glorble-close-" + std::to_string(getpid());
    ChildProgram game;
    ASSERT_TRUE(game.Start(program, name, {}, GLORBLE_DATA_DIR));

    // Other programs' windows may close between the listing and the reading
    // of their class: such an error means only "not this one". Xlib's own
    // handler would end the test there.
    const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    using Clock = std::chrono::steady_clock;
    XWindow gameWindow = 0;
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (gameWindow == 0 && Clock::now() < giveUp) {
        XWindow root = 0;
        XWindow parent = 0;
        XWindow* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XClassHint hint{};
                if (XGetClassHint(display, children[i], &hint) != 0) {
                    if (hint.res_name != nullptr && name == hint.res_name) {
                        gameWindow = children[i];
                    }
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
            }
            XFree(children);
        }
        if (gameWindow == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // The class name is set a moment before the title.
    while (gameWindow != 0 && Title(gameWindow).empty() && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XSetErrorHandler(before);
    double patience = 0.0;
    if (gameWindow != 0) {
        EXPECT_EQ(Title(gameWindow), "Glorble v1.0");
        EXPECT_TRUE(FixedSize(gameWindow, 960, 620));
        // Let the title menu run a little before it is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        keyboard.Close(gameWindow);
        patience = std::chrono::duration<double>(giveUp - Clock::now()).count();
    }
    const int exitCode = game.WaitForExit(patience);
    if (exitCode < 0) {
        game.Kill();
        FAIL() << (gameWindow == 0 ? "the game's window never appeared"
                                   : "the game did not end after its window was closed");
    }
    ASSERT_LT(exitCode, 128) << "ended by signal " << exitCode - 128;
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
