/*
 * Turns keys, joystick and events into the plain values a level update takes, and those values
 * into a steering direction. PlayersHeldInput samples what is down now and PressesOf translates
 * one event. HeldDirection reads only its argument, so equal input steers equally whoever supplies
 * it.
 */
#include "level/update_input.h"

#include "input/input_bindings.h"
#include "input/stick.h"
#include "level/level_input.h"
#include "level/replay_file.h"
#include "shell/globals.h"

// Past the dead zone the stick counts as a whole step, however far it is pushed. With the stick
// right, x is 2 if kMoveRight is held too, 0 if kMoveLeft is. Positive y is down.
b2Vec2 HeldDirection(const UpdateInput& input) {
    b2Vec2 direction(0.0f, 0.0f);
    if (input.stick.x > kStickDeadZone) {
        direction.x += 1.0f;
    }
    if (input.stick.x < -kStickDeadZone) {
        direction.x -= 1.0f;
    }
    if (input.stick.y > kStickDeadZone) {
        direction.y += 1.0f;
    }
    if (input.stick.y < -kStickDeadZone) {
        direction.y -= 1.0f;
    }
    if (input.held & replay::kMoveLeft) {
        direction.x -= 1.0f;
    }
    if (input.held & replay::kMoveRight) {
        direction.x += 1.0f;
    }
    if (input.held & replay::kMoveUp) {
        direction.y -= 1.0f;
    }
    if (input.held & replay::kMoveDown) {
        direction.y += 1.0f;
    }
    return direction;
}

// Leaves `pressed` at 0, since presses come from events.
UpdateInput PlayersHeldInput() {
    UpdateInput input;
    const struct {
        const char* action;
        std::uint8_t bit;
    } steering[] = {{"moveLeft", replay::kMoveLeft},
                    {"moveRight", replay::kMoveRight},
                    {"moveUp", replay::kMoveUp},
                    {"moveDown", replay::kMoveDown}};
    for (const auto& s : steering) {
        if (inputBindings.IsActionDown(s.action)) {
            input.held |= s.bit;
        }
    }
    input.stick = StickPosition();
    return input;
}

std::uint8_t PressesOf(const sf::Event& event) {
    std::uint8_t pressed = 0;
    if (inputBindings.IsActionPressed("jump", event) || IsJoystickButton(event, 0)) {
        pressed |= replay::kJump;
    }
    if (IsMenuPress(event)) {
        pressed |= replay::kExit;
    }
    // Not an else to the jump test: joystick button 0 sets both bits.
    if (inputBindings.IsActionPressed("confirm", event) || IsJoystickButton(event, 0)) {
        pressed |= replay::kConfirm;
    }
    return pressed;
}
