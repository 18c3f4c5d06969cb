#pragma once

// The long-lived objects that the scenes, tools and tests share, defined in
// globals.cpp in the order they must be built (and destroyed in reverse);
// `keyState` is among them, declared in input/key_state.h. A few modules keep
// state of their own behind their functions instead: the time source
// (game_clock.cpp), the game's speed (game_speed.cpp), the events handed in
// by tests and tools (app.cpp), a stick placed by hand (input/stick.cpp), the
// player's own binding files (input/own_bindings.cpp) and the idle scene of
// a level run with nothing drawn (level/unseen_run.cpp).
#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <string>

#include "shell/app.h"
#include "shell/caches.h"
#include "shell/file_sources.h"
#include "shell/progress.h"
#include "shell/scene_stack.h"

class InputBindings;
class LevelScene;
class NewMenuScene;

extern sf::RenderWindow& window;
// False when the display could not be reached at start: `window` was never
// built then, and nothing that draws or loads pictures may run.
bool WindowAvailable();
// A display found after start (DISPLAY pointed at a server started since, as
// the replay tool's stand-in): tried again, and the window built if it is
// reached. What WindowAvailable says from then on.
bool ReachDisplayAgain();
// The connection that found the display, held for the whole run (an Xlib
// Display); null without one.
void* HeldDisplay();
// Called before the globals are built, it leaves the window to BuildWindow
// (StartUp calls it); any other program has its window built with them.
void DeferWindow();
void BuildWindow();
extern AppState appState;
// Where the files that levels and scenes name are read from.
extern FileSources gameFiles;
extern sf::Music music;
extern std::string currentMusicPath;
extern ImageCache imageCache;
extern InputBindings inputBindings;
extern SceneStack sceneStack;
extern SoundCache soundCache;
extern LevelScene levelScene;
extern NewMenuScene newMenuScene;

extern ProgressTable progressTable;
// Seconds of the previous unpaused main-loop pass; only the main loop writes it.
extern float frameTime;

// Shorthands the rest of the game uses.
inline sf::Texture* GetImage(const std::string& path, CacheLifetime lifetime = CacheLifetime::Run) {
    return imageCache.GetImage(path, lifetime);
}
inline sf::SoundBuffer* GetSoundBuffer(const std::string& path,
                                       CacheLifetime lifetime = CacheLifetime::Run) {
    return soundCache.GetSoundBuffer(path, lifetime);
}
