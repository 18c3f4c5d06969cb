/*
 * Folds key events, one at a time, into a record of held keys that InputBindings::IsActionDown
 * then queries by key code.
 */
#include "input/key_state.h"

void KeyState::Apply(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: {
            const bool pressed = event.type == sf::Event::KeyPressed;
            const int code = event.key.code;
            // Unknown is -1, which the cast to size_t would turn into a huge index, so the range
            // is tested before the array is touched.
            if (code >= 0 && code < sf::Keyboard::KeyCount) {
                down[static_cast<std::size_t>(code)] = pressed;
            } else if (code == sf::Keyboard::Unknown) {
                unknownDown = pressed;
            }
            break;
        }
        case sf::Event::LostFocus:
            ReleaseAll();
            break;
        default:
            break;
    }
}

bool KeyState::IsDown(int code) const {
    if (code >= 0 && code < sf::Keyboard::KeyCount) {
        return down[static_cast<std::size_t>(code)];
    }
    return code == sf::Keyboard::Unknown && unknownDown;
}

void KeyState::ReleaseAll() {
    down.fill(false);
    unknownDown = false;
}

sf::Event KeyEvent(sf::Event::EventType type, std::int32_t code) {
    sf::Event event{};
    event.type = type;
    // Zeroing the event above leaves the modifier flags false.
    event.key.code = static_cast<sf::Keyboard::Key>(code);
    return event;
}
