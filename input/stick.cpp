/*
 * Keeps an optional override that StickPosition checks before it asks SFML for the live axes.
 */
#include "input/stick.h"

#include <SFML/Window/Joystick.hpp>
#include <optional>

namespace {

// Empty means not placed, which (0, 0) could not say.
std::optional<sf::Vector2f> placed;

}  // namespace

sf::Vector2f StickPosition() {
    if (placed) {
        return *placed;
    }
    return sf::Vector2f(sf::Joystick::getAxisPosition(0, sf::Joystick::X),
                        sf::Joystick::getAxisPosition(0, sf::Joystick::Y));
}

void PlaceStick(sf::Vector2f position) {
    placed = position;
}

void ReleaseStick() {
    placed.reset();
}
