#pragma once

// Joystick buttons, which scenes test for themselves: no binding file names them.
#include <SFML/Window/Event.hpp>

// The event is a press of the button (on any joystick).
inline bool IsJoystickButton(const sf::Event& event, unsigned button) {
    return event.type == sf::Event::JoystickButtonPressed && event.joystickButton.button == button;
}
