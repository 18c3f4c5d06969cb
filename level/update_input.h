#pragma once

// What one update of a level is given, whoever drives it: the actions held
// while it runs and joystick 0's stick, which steer, and the presses among
// its events. The player's keys and events, a shown replay, the replay tool,
// the fuzzer and the tests all come to the level as this.
#include <box2d/b2_math.h>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <cstdint>

struct UpdateInput {
    std::uint8_t held = 0;           // replay::kMoveLeft .. kMoveDown
    std::uint8_t pressed = 0;        // replay::kJump, kExit, kConfirm
    sf::Vector2f stick{0.0f, 0.0f};  // on SFML's -100..100 axis scale
};

// The steering direction: stick and held actions added up (not normalised,
// so that opposite ones cancel).
b2Vec2 HeldDirection(const UpdateInput& input);

// What the player holds now: the bound keys of the steering actions, and the stick.
UpdateInput PlayersHeldInput();

// The level's presses that one event makes: the bound keys of "jump", "exit"
// and "confirm", and the joystick buttons that stand for them (button 0
// jumps or confirms, 1 and 7 open and close the menu).
std::uint8_t PressesOf(const sf::Event& event);
