#pragma once

#include <SFML/System/Vector2.hpp>

// Joystick 0's stick on SFML's -100..100 axis scale, as the level steers with
// it: the device's X and Y axes, unless the stick has been placed by hand
// (tests and tools have no joystick to move); ReleaseStick hands it back to
// the device.
sf::Vector2f StickPosition();
void PlaceStick(sf::Vector2f position);
void ReleaseStick();
