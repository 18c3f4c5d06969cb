#pragma once

// The game's own main loop, driven by a window test on simulated time: a pass
// as the game runs it, and a key pressed and let go through its event queue.
#include <cstdint>

#include "input/key_state.h"
#include "level/movement.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"

// One main-loop pass, one update's time after the last.
inline void Pass() {
    gametime::Advance(kUpdateSeconds);
    RunPass(appState);
}

// The key pressed and let go, for the next pass to handle.
inline void Press(std::int32_t code) {
    InjectEvent(KeyEvent(sf::Event::KeyPressed, code));
    InjectEvent(KeyEvent(sf::Event::KeyReleased, code));
}
