// Showing how a level is done: its replay steers the creature in the window
// until the player takes over; and the labels of the player's helps.
#include <SFML/Graphics/Texture.hpp>
#include <cmath>
#include <string>
#include <utility>

#include "input/input_bindings.h"
#include "input/stick.h"
#include "level/level_input.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "shell/app.h"
#include "shell/game_speed.h"
#include "shell/globals.h"

namespace {

bool StickSteers() {
    const sf::Vector2f stick = StickPosition();
    return std::fabs(stick.x) > kStickDeadZone || std::fabs(stick.y) > kStickDeadZone;
}

// Places a label of the helps in the screen view: x and y from its left and
// top edges, or from the right and bottom edges when negative.
void DrawLabel(sf::Sprite& sprite, const sf::View& view, const std::string& picture, float x,
               float y) {
    const sf::Texture* texture = GetImage(picture);
    sprite.setTexture(*texture, true);
    const sf::Vector2f size(static_cast<float>(texture->getSize().x),
                            static_cast<float>(texture->getSize().y));
    const sf::Vector2f area = view.getSize();
    sprite.setPosition(x >= 0.0f ? x : area.x + x - size.x, y >= 0.0f ? y : area.y + y - size.y);
    window.setView(view);
    window.draw(sprite);
    window.setView(window.getDefaultView());  // as the level's frame leaves it
}

}  // namespace

void LevelScene::ShowHow() {
    if (!showing.Load(levelPath)) {
        showing.NoteMissing();  // the level stays as it is
        return;
    }
    showOnEnter = true;
    EnterAgain();
}

void LevelScene::LeaveShowing() {
    showing.Stop();
    EnterAgain();
}

// Not a switch on the scene stack: a level played alone is the stack's only
// scene, and switching the only scene ends the run.
void LevelScene::EnterAgain() {
    std::string path = levelPath;
    std::string input = inputFile;
    Exit();
    Enter(std::move(path), std::move(input));
}

bool LevelScene::TakesOver(const sf::Event& event) const {
    for (const char* action : {"moveLeft", "moveRight", "moveUp", "moveDown", "jump"}) {
        if (inputBindings.IsActionPressed(action, event)) {
            return true;
        }
    }
    if (event.type == sf::Event::JoystickMoved && event.joystickMove.joystickId == 0 &&
        (event.joystickMove.axis == sf::Joystick::X ||
         event.joystickMove.axis == sf::Joystick::Y)) {
        return std::fabs(event.joystickMove.position) > kStickDeadZone;
    }
    return IsJoystickButton(event, 0);
}

// The held input of an update is read before its events are taken: to hand
// the player this very update, look ahead at them first.
bool LevelScene::TakeOverFromPendingInput() {
    bool takeOver = StickSteers();
    for (const sf::Event& event : TakePendingEvents()) {
        takeOver = takeOver || TakesOver(event);
        InjectEvent(event);
    }
    if (takeOver) {
        showing.Stop();
    }
    return takeOver;
}

void LevelScene::AfterShownUpdate() {
    // While the level counts its updates it moves the clock itself; whoever
    // drives a simulated clock (a test, the replay tool) leaves it alone then.
    if (countingUpdates) {
        gametime::Advance(kUpdateSeconds);
    }
    if (!showing.Active()) {
        return;
    }
    showing.Next();
    // A replay that ends short of the goal hands the run to the player; one
    // that ends during the finish plays it out.
    if (!showing.InputLeft() && !goalReached) {
        showing.Stop();
    }
}

// Below full speed, and from a showing's start until the level is left, the
// level's clock counts 1/60 s per update instead of following the steady
// clock: the timed sequences then take as many updates at any speed, and a
// replay runs as the replay tool runs it, from the same first reading.
void LevelScene::CountUpdatesOnClock(bool fromZero) {
    if (!countingUpdates) {
        clockWasSimulated = gametime::IsSimulated();
        countingUpdates = true;
        gametime::UseSimulatedTime(true);
    }
    if (fromZero) {
        gametime::StartSimulatedTime(0.0);
        // The pass under way began before the clock was set back: measured
        // from there, it would last minus hours, and the camera eases by it.
        appState.frameClock.Restart();
    }
}

void LevelScene::FollowSpeedOnClock() {
    // Only the level being played counts on the clock: the reach plays the
    // scene off the stack, outside time (and in the editor on a thread of
    // its own), whatever speed the player chose.
    const bool wanted = sceneStack.Top() == this && (showingClock || GameSpeed() < kFullSpeed);
    if (wanted && !countingUpdates) {
        CountUpdatesOnClock(false);
    } else if (!wanted && countingUpdates) {
        RestoreClock();
    }
}

void LevelScene::RestoreClock() {
    if (countingUpdates && !clockWasSimulated) {
        gametime::UseSimulatedTime(false);
    }
    countingUpdates = false;
    showingClock = false;
}

// Small labels at the friend counter's scale, left out entirely at full speed
// with nothing shown.
void LevelScene::DrawAssists() {
    constexpr float kMargin = 40.0f;
    if (GameSpeed() < kFullSpeed) {
        DrawLabel(assistSprite, camera.screenView,
                  "help/speed-" + std::to_string(GameSpeed()) + ".png", -kMargin, 30.0f);
    }
    const bool banner = showing.Active();
    if (banner || showing.MissingNoted()) {
        const std::string picture = banner ? "help/show-how.png" : "help/show-none.png";
        const sf::Texture* texture = GetImage(picture);
        const float x =
            (camera.screenView.getSize().x - static_cast<float>(texture->getSize().x)) / 2;
        DrawLabel(assistSprite, camera.screenView, picture, x, -kMargin);
    }
}
