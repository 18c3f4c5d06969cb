#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <cstdint>

// Which keys are down, as told by the window's events: a key press sets its
// flag, its release clears it, and losing the focus clears every flag. Keys the
// window cannot identify share one flag of their own.
class KeyState {
  public:
    void Apply(const sf::Event& event);
    bool IsDown(int code) const;
    void ReleaseAll();

  private:
    std::array<bool, sf::Keyboard::KeyCount> down{};
    bool unknownDown = false;
};

extern KeyState keyState;

// A key press or release as the window delivers it: for the events replays,
// tests and fuzzers hand the game.
sf::Event KeyEvent(sf::Event::EventType type, std::int32_t code);
