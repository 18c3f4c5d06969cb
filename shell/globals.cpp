// The long-lived objects of the game, in the one order they must be built:
// C++ builds the globals of one file top to bottom and destroys them in
// reverse, so keeping them all here fixes the order.
#include "shell/globals.h"

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "menus/title_menu_scene.h"
#include "shell/display.h"

#include <cstdlib>
#include <new>
#include <optional>

namespace {

// The window is built with the other globals, but only when the display can
// be reached: SFML opens the display as soon as a window object exists.
// Without it the program can still say why and exit (WindowAvailable). The
// game itself builds it later (DeferWindow): the first window object also
// starts the graphics driver, which takes a while that the title's pictures
// can spend decoding. The connection that found the display stays open until
// after the window is gone, so the server never resets under SFML's own.
bool windowDeferred = false;  // constant-initialised: set before any global is built

struct WindowHolder {
    std::optional<DisplayConnection> display;
    alignas(sf::RenderWindow) unsigned char storage[sizeof(sf::RenderWindow)];
    bool reachable = false;
    bool built = false;
    WindowHolder() {
        display.emplace();
        reachable = display->Open();
        if (!reachable) {
            // Without a display the program only says why and ends. The sound
            // objects built next open an audio device; the null one does, where
            // trying the machine's own could bury that line under complaints.
            setenv("ALSOFT_DRIVERS", "null", 1);
        } else if (!windowDeferred) {
            Build();
        }
    }
    bool Reach() {
        if (!reachable) {
            display.emplace();
            reachable = display->Open();
            if (reachable && !windowDeferred) {
                Build();
            }
        }
        return reachable;
    }
    void Build() {
        if (reachable && !built) {
            new (storage) sf::RenderWindow();
            built = true;
        }
    }
    ~WindowHolder() {
        if (built) {
            std::launder(reinterpret_cast<sf::RenderWindow*>(storage))->~RenderWindow();
        }
    }
    WindowHolder(const WindowHolder&) = delete;
    WindowHolder& operator=(const WindowHolder&) = delete;
};

WindowHolder windowHolder;

}  // namespace

sf::RenderWindow& window = *std::launder(reinterpret_cast<sf::RenderWindow*>(windowHolder.storage));

bool WindowAvailable() {
    return windowHolder.reachable;
}

bool ReachDisplayAgain() {
    return windowHolder.Reach();
}

void* HeldDisplay() {
    return windowHolder.reachable ? windowHolder.display->Native() : nullptr;
}

void DeferWindow() {
    windowDeferred = true;
}

void BuildWindow() {
    windowHolder.Build();
}
AppState appState;
// Before the music: a track may stream from a pack's bytes until the end.
FileSources gameFiles;
sf::Music music;
std::string currentMusicPath;
ImageCache imageCache;
InputBindings inputBindings;
KeyState keyState;
SceneStack sceneStack;
SoundCache soundCache;
LevelScene levelScene;
NewMenuScene newMenuScene;

ProgressTable progressTable;
float frameTime = 0.0f;
