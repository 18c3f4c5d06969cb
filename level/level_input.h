#pragma once

// The level's fixed joystick rules and the keys of its helps, which no
// binding file can name (so they never clash with a player's own bindings).
#include <SFML/Window/Event.hpp>

#include "input/input_bindings.h"
#include "input/joystick_button.h"
#include "shell/globals.h"

constexpr float kStickDeadZone = 30.0f;  // of SFML's -100..100 axis scale
// Shows how the level is done: F1, or joystick button 6 (the in-level menu
// uses 0, 1 and 7).
constexpr sf::Keyboard::Key kShowHowKey = sf::Keyboard::F1;
constexpr unsigned kShowHowButton = 6;

inline bool IsShowRequest(const sf::Event& event) {
    return (event.type == sf::Event::KeyPressed && event.key.code == kShowHowKey) ||
           IsJoystickButton(event, kShowHowButton);
}

// Opens and closes the in-level menu; during a showing, leaves it instead.
inline bool IsMenuPress(const sf::Event& event) {
    return inputBindings.IsActionPressed("exit", event) || IsJoystickButton(event, 7) ||
           IsJoystickButton(event, 1);
}

// The player went to another window: the level opens its menu and waits there
// (a menu already open stays open), as if the menu key had been pressed. The
// window is told of a keyboard grab as of a focus loss (a full-screen window
// grabs it itself, a desktop's shortcut keys for a moment): the focus must
// really be elsewhere.
inline bool IsAway(const sf::Event& event) {
    return event.type == sf::Event::LostFocus && !window.hasFocus();
}
