#pragma once

#include <string>

#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/Event.hpp>
#include <vector>

#include "shell/game_clock.h"
#include "shell/game_speed.h"

struct LevelAlone;
struct UpdateInput;

// What every window of the game and its tools is made with: depth, stencil
// and antialiasing.
inline sf::ContextSettings WindowSettings() {
    return sf::ContextSettings(24, 8, 4);
}

// The shell's own record.
struct AppState {
    GameClock frameClock;  // length of a main-loop pass
    sf::ContextSettings windowSettings = WindowSettings();
    bool fullScreen = false;
    bool running = false;
    UpdatePacer pacer;  // which passes update a scene that runs at the game's speed
};

constexpr unsigned kWindowWidth = 960;
constexpr unsigned kWindowHeight = 620;
constexpr const char* kWindowTitle = "Glorble v1.0";
constexpr const char* kRecreatedWindowTitle = "Glorble";
constexpr const char* kWindowIconPath = "Common/icon.png";
constexpr float kStartVolume = 40.0f;
constexpr float kVolumeStep = 5.0f;

// Opens the window, sets the volume to 40 and reads the progress file.
void StartUp(AppState& app);
// One pass of the main loop: held input, events and update for the scene on
// top (unless it is paused), then clear, draw and display. A pass in which the
// run ends stops right there, so nothing is drawn with the freed images.
// True when the scene on top was updated.
bool RunPass(AppState& app);
// The pass without its drawing. Below full speed a scene that follows the
// game's speed is updated on only some passes (UpdatePacer).
bool UpdatePass(AppState& app);
// The same passes for a level played from input values (the replay tool):
// the level's one update step takes the place of the window's held keys and
// events. Nothing is updated once the level is no longer on top.
bool RunPass(AppState& app, const UpdateInput& input);
bool UpdatePass(AppState& app, const UpdateInput& input);
// Held input, then every pending window event, for the scene on top.
void ProcessEvents(AppState& app);
// Ends the run: running off, window closed, both caches emptied.
void Quit();
void ToggleFullScreen(AppState& app);
// Puts the window in the middle of the screen, both ways.
void CentreWindowOnScreen();
void RaiseVolume();
void LowerVolume();
// The keys that change the game's speed (Page Down slower, Page Up faster):
// keys no binding file can name, so they never clash with a player's own.
constexpr sf::Keyboard::Key kSlowerKey = sf::Keyboard::PageDown;
constexpr sf::Keyboard::Key kFasterKey = sf::Keyboard::PageUp;
// Shows the title menu, as the game starts on it.
void SwitchToTitleMenu();
// The whole program: start-up (full-screen if asked), the title menu, the
// loop; returns 0.
int RunGame(bool fullScreen = false);
// A level played alone (glorble --level): no menus, a fresh progress, the
// look of its own chapter; the run ends after the level's finish or when it
// is left from its menu.
int RunLevelAlone(const LevelAlone& level, bool fullScreen = false);
// That level made the only scene, once the game has started.
void EnterLevelAlone(const LevelAlone& level);

// Window events reach the game through here: first any events handed in by a
// test or the replay tool, then the window's own. Every event taken also
// updates the key-state record that held-action queries read.
bool PollEvent(sf::Event& event);
void InjectEvent(const sf::Event& event);
// Takes every pending event, the injected ones first, without acting on any
// (the key-state record stays as it is): a scene that looks ahead at a pass's
// events hands them back with InjectEvent, in the same order.
std::vector<sf::Event> TakePendingEvents();
void ClearInjectedEvents();
