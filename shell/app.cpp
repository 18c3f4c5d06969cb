#include "shell/app.h"

#include <malloc.h>

#include <SFML/Audio/Listener.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <algorithm>
#include <deque>

#include "input/key_state.h"
#include "input/own_bindings.h"
#include "level/level_alone.h"
#include "level/level_scene.h"
#include "menus/title_menu_scene.h"
#include "shell/data_files.h"
#include "shell/globals.h"
#include "shell/scene.h"
#include "shell/window_visibility.h"

namespace {

std::deque<sf::Event> injectedEvents;

constexpr float kFrameSeconds = 1.0f / 60.0f;  // a pass's share of the frame-rate limit

// The pace of the passes that draw nothing: each waits out its share of the
// frame-rate limit as display() would have, in real time, for a person is
// still there. Only a clock that a test or a tool drives is moved on by the
// wait instead; a level counting its own updates on the simulated clock
// (below full speed, or showing how) is still played in real time.
struct UndrawnPace {
    GameClock game;
    sf::Clock real;

    void Restart() {
        game.Restart();
        real.restart();
    }

    void WaitOutFrame() const {
        if (gametime::IsSimulated() && !levelScene.countingUpdates) {
            const float wait = kFrameSeconds - game.ElapsedSeconds();
            if (wait > 0.0f) {
                gametime::Sleep(wait);
            }
        } else {
            const sf::Time wait = sf::seconds(kFrameSeconds) - real.getElapsedTime();
            if (wait > sf::Time::Zero) {
                sf::sleep(wait);
            }
        }
    }
};

// Whether the window can be seen, and the pace of the passes that draw nothing.
WindowVisibility windowVisibility;
UndrawnPace undrawnPace;

void SetVolume(float volume) {
    soundCache.globalVolume = std::clamp(volume, 0.0f, 100.0f);
    sf::Listener::setGlobalVolume(soundCache.globalVolume);
}

// SFML keeps the listener's volume as it was set (40 reads back as exactly
// 40), so the steps start from what it reports. Sounds and music differ: they
// read their volume back from OpenAL, 39.9999962 after 40.
float ListenerVolume() {
    return sf::Listener::getGlobalVolume();
}

// The creature as the window's icon. Without a readable picture the window
// keeps the desktop's default icon; so it does with one too large for the
// window's icon property, which the X server would refuse and end the game.
void SetWindowIcon() {
    constexpr unsigned kLargestIconSide = 512;
    sf::Image icon;
    if (icon.loadFromFile(kWindowIconPath) && icon.getSize().x > 0 && icon.getSize().y > 0 &&
        icon.getSize().x <= kLargestIconSide && icon.getSize().y <= kLargestIconSide) {
        window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    }
}

}  // namespace

void CentreWindowOnScreen() {
    // SFML places a new window from the screen's width alone, which puts its
    // bottom below the edge of a screen wider than it is tall; where no window
    // manager moves it, it stays there.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const sf::Vector2u size = window.getSize();
    window.setPosition({(static_cast<int>(screen.width) - static_cast<int>(size.x)) / 2,
                        (static_cast<int>(screen.height) - static_cast<int>(size.y)) / 2});
}

namespace {

// What every newly created window needs again: create() resets all of it.
void ConfigureWindow() {
    windowVisibility.Watch(HeldDisplay(), window.getSystemHandle());
    SetWindowIcon();
    window.setVerticalSyncEnabled(true);
    window.setFramerateLimit(60);
    window.setKeyRepeatEnabled(false);
}

// The top scene's views, and how much detail the pictures need, follow the
// window's size.
void FitToWindow(unsigned width, unsigned height) {
    if (VZScene* top = sceneStack.Top()) {
        top->camera.Resize(static_cast<float>(width), static_cast<float>(height));
    }
    imageCache.SetWindowWidth(width);
}

}  // namespace

void StartUp(AppState& app) {
    // A decoded picture lives only until it is handed to the graphics driver.
    // glibc would serve such blocks from its heap after the first one is freed
    // and keep the memory when they go; mapped apart, they are given back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    BuildWindow();
    app.windowSettings = WindowSettings();
    app.fullScreen = false;
    app.running = true;
    window.create(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kWindowTitle, sf::Style::Close,
                  app.windowSettings);
    CentreWindowOnScreen();
    ConfigureWindow();
    FitToWindow(window.getSize().x, window.getSize().y);
    SetVolume(kStartVolume);
    progressTable.currentLevel = 1;
    progressTable.currentChapter = 1;
    progressTable.gameFinished = false;
    ReadProgress();
}

bool PollEvent(sf::Event& event) {
    bool got = false;
    if (!injectedEvents.empty()) {
        event = injectedEvents.front();
        injectedEvents.pop_front();
        got = true;
    } else {
        got = window.isOpen() && window.pollEvent(event);
    }
    if (got) {
        keyState.Apply(event);
    }
    return got;
}

void InjectEvent(const sf::Event& event) {
    injectedEvents.push_back(event);
}

std::vector<sf::Event> TakePendingEvents() {
    std::vector<sf::Event> events(injectedEvents.begin(), injectedEvents.end());
    injectedEvents.clear();
    for (sf::Event event; window.isOpen() && window.pollEvent(event);) {
        events.push_back(event);
    }
    return events;
}

void ClearInjectedEvents() {
    injectedEvents.clear();
}

void ProcessEvents(AppState& app) {
    if (VZScene* top = sceneStack.Top()) {
        top->HandleHeldInput();
    }
    sf::Event event;
    // A closed window delivers nothing more: stop taking events once the run ends.
    while (app.running && PollEvent(event)) {
        if (VZScene* top = sceneStack.Top()) {
            top->HandleEvent(event);
        }
        switch (event.type) {
            case sf::Event::Closed:
                Quit();
                break;
            case sf::Event::Resized:
                FitToWindow(event.size.width, event.size.height);
                break;
            case sf::Event::KeyPressed:
                if (event.key.code == sf::Keyboard::RBracket) {
                    RaiseVolume();
                } else if (event.key.code == sf::Keyboard::LBracket) {
                    LowerVolume();
                } else if (event.key.code == sf::Keyboard::F) {
                    ToggleFullScreen(app);
                } else if (event.key.code == kSlowerKey) {
                    SlowDown();
                } else if (event.key.code == kFasterKey) {
                    SpeedUp();
                }
                break;
            default:
                break;
        }
    }
}

namespace {

// The scene on top updates in this pass: unless it is paused, and below full
// speed a level's updates come on only some passes.
bool UpdateDue(AppState& app) {
    VZScene* scene = sceneStack.Top();
    return scene != nullptr && !scene->IsPaused() &&
           (!scene->FollowsGameSpeed() || app.pacer.Due(GameSpeed()));
}

// The drawing half of a pass.
void DrawPass(AppState& app) {
    if (!app.running) {
        return;
    }
    // Nobody sees a minimised or covered window: the pass draws nothing and
    // waits out its share of the frame-rate limit, which display() keeps
    // otherwise, so the game goes on at its pace without spinning.
    if (!windowVisibility.Shown()) {
        undrawnPace.WaitOutFrame();
        undrawnPace.Restart();
        return;
    }
    // A clear writes all four samples of every pixel of the antialiased
    // window, which a software renderer pays for: a scene that paints every
    // pixel itself is not cleared first.
    VZScene* drawn = sceneStack.Top();
    if (drawn == nullptr || !drawn->PaintsWholeWindow()) {
        window.clear(sf::Color(0, 0, 0, 255));
    }
    if (drawn != nullptr) {
        drawn->Draw();
    }
    window.display();
    undrawnPace.Restart();
}

}  // namespace

bool UpdatePass(AppState& app) {
    if (!UpdateDue(app)) {
        return false;
    }
    ProcessEvents(app);
    // Once the run has ended the caches are empty: nothing may be updated,
    // drawn or played with the pictures and sounds they freed.
    if (!app.running) {
        return false;
    }
    VZScene* top = sceneStack.Top();
    const bool updated = top != nullptr && !top->IsPaused();
    if (updated) {
        top->Update();
    }
    if (app.running) {
        frameTime = app.frameClock.Restart();
    }
    return updated;
}

bool UpdatePass(AppState& app, const UpdateInput& input) {
    if (!UpdateDue(app) || sceneStack.Top() != &levelScene) {
        return false;
    }
    levelScene.RunUpdate(input);
    if (app.running) {
        frameTime = app.frameClock.Restart();
    }
    return true;
}

bool RunPass(AppState& app) {
    const bool updated = UpdatePass(app);
    DrawPass(app);
    return updated;
}

bool RunPass(AppState& app, const UpdateInput& input) {
    const bool updated = UpdatePass(app, input);
    DrawPass(app);
    return updated;
}

void Quit() {
    appState.running = false;
    window.close();
    imageCache.Clear();
    soundCache.Clear();
}

void ToggleFullScreen(AppState& app) {
    app.fullScreen = !app.fullScreen;
    if (app.fullScreen) {
        window.create(sf::VideoMode::getDesktopMode(), kRecreatedWindowTitle,
                      sf::Style::Close | sf::Style::Fullscreen, app.windowSettings);
    } else {
        window.create(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kRecreatedWindowTitle,
                      sf::Style::Close, app.windowSettings);
        CentreWindowOnScreen();
    }
    // The releases of keys held now go to the window just destroyed: as after a
    // focus loss, every key is up until it is pressed again in the new window.
    keyState.ReleaseAll();
    FitToWindow(window.getSize().x, window.getSize().y);
    ConfigureWindow();
}

void RaiseVolume() {
    const float volume = ListenerVolume();
    if (volume < 100.0f) {
        SetVolume(volume + kVolumeStep);
    }
}

void LowerVolume() {
    const float volume = ListenerVolume();
    if (volume > 0.0f) {
        SetVolume(volume - kVolumeStep);
    }
}

namespace {

int RunUntilQuit() {
    while (appState.running) {
        RunPass(appState);
    }
    // The last pass may have filled the caches again after the run ended.
    imageCache.Clear();
    soundCache.Clear();
    return 0;
}

}  // namespace

void SwitchToTitleMenu() {
    sceneStack.Switch(newMenuScene, LevelPath(1, 1), kMenuBindingsFile);
}

int RunGame(bool fullScreen) {
    UseOwnBindings(true);
    // The title's pictures decode while the window opens, for the size it
    // will have.
    imageCache.SetWindowWidth(fullScreen ? sf::VideoMode::getDesktopMode().width : kWindowWidth);
    NewMenuScene::PrefetchPictures();
    StartUp(appState);
    if (fullScreen) {
        ToggleFullScreen(appState);
    }
    SwitchToTitleMenu();
    return RunUntilQuit();
}

void EnterLevelAlone(const LevelAlone& level) {
    // In its chapter's look but at no level of the sequence: the finish
    // leaves the level instead of entering the next.
    progressTable = ProgressTable{};
    progressTable.currentChapter = level.chapter;
    // The level is the only scene: leaving it ends the run.
    sceneStack.Push(levelScene, level.levelPath, kLevelBindingsFile);
}

int RunLevelAlone(const LevelAlone& level, bool fullScreen) {
    UseOwnBindings(true);
    StartUp(appState);
    if (fullScreen) {
        ToggleFullScreen(appState);
    }
    EnterLevelAlone(level);
    return RunUntilQuit();
}
