#pragma once

// Helpers of the play tests: a fixture level entered through the real scene
// stack (over an idle scene, as the title menu would lie under it), stepped
// one pass of the game's main loop at a time on simulated time, with the
// level's actions held and pressed through the same key events the window
// would deliver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/units.h"
#include "level/unseen_run.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/idle_scene.h"

namespace play {

constexpr float kDt = kTimeStep;
constexpr float kGravityStep = 10.0f * kDt;  // m/s that one update of the fixtures' gravity adds

inline IdleScene& Idle() {
    return IdleStandIn();
}

inline std::string Fixture(const std::string& name) {
    return std::string(GLORBLE_SOURCE_DIR) + "/tests/fixtures/play/" + name;
}

class PlayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The game reads its bindings and pictures from its data folder.
        ASSERT_EQ(chdir(GLORBLE_DATA_DIR), 0);
    }

    // Every test reads the same clock, whatever ran before it.
    void SetUp() override { SetUpUnseenRun(1, 1); }
    void TearDown() override { EndUnseenRun(); }

    LevelScene& scene = levelScene;

    void Enter(const std::string& fixture) {
        sceneStack.Push(levelScene, Fixture(fixture), kLevelBindingsFile);
        ASSERT_NE(scene.world, nullptr);
        ASSERT_NE(scene.playerBody, nullptr);
    }

    // Restarts the level with the creature at (x, y).
    void PlaceAt(float x, float y) {
        scene.spawnX = x;
        scene.spawnY = y;
        scene.Activate();
    }

    static std::int32_t KeyOf(const std::string& action) {
        const auto it = inputBindings.actions.find(action);
        EXPECT_TRUE(it != inputBindings.actions.end() && !it->second.empty())
            << "no key for " << action;
        return it == inputBindings.actions.end() || it->second.empty() ? 0 : it->second.front();
    }

    // From now on exactly these steering actions are held.
    void Hold(const std::vector<const char*>& actions) {
        for (const char* name : {"moveLeft", "moveRight", "moveUp", "moveDown"}) {
            keyState.Apply(KeyEvent(sf::Event::KeyReleased, KeyOf(name)));
        }
        for (const char* name : actions) {
            keyState.Apply(KeyEvent(sf::Event::KeyPressed, KeyOf(name)));
        }
    }

    // The action's key goes down and up among the next update's events.
    void Press(const char* action) {
        InjectEvent(KeyEvent(sf::Event::KeyPressed, KeyOf(action)));
        InjectEvent(KeyEvent(sf::Event::KeyReleased, KeyOf(action)));
    }

    void PressJoystickButton(unsigned button) {
        sf::Event event{};
        event.type = sf::Event::JoystickButtonPressed;
        event.joystickButton.joystickId = 0;
        event.joystickButton.button = button;
        InjectEvent(event);
    }

    // The first half of a main-loop pass: held input and events.
    void Events() {
        frameTime = kDt;
        ProcessEvents(appState);
    }

    // The rest of it: the update of the scene on top; then 1/60 s passes
    // (a level that counts its own updates moves the clock itself).
    void FinishUpdate() {
        if (VZScene* top = sceneStack.Top(); top != nullptr && !top->IsPaused()) {
            top->Update();
        }
        PassTime(true);
    }

    // One pass of the game's main loop without its drawing; the test drives
    // the simulated clock unless the level counts its own updates.
    bool Pass() {
        frameTime = kDt;
        const bool updated = UpdatePass(appState);
        PassTime(updated);
        return updated;
    }

    void Step(int updates = 1) {
        for (int i = 0; i < updates; ++i) {
            Pass();
        }
    }

    // Steps until the condition holds (true) or the updates run out (false).
    template <typename Condition>
    bool StepUntil(Condition condition, int maxUpdates) {
        for (int i = 0; i < maxUpdates; ++i) {
            Step();
            if (condition()) {
                return true;
            }
        }
        return false;
    }

    static void PassTime(bool updated) {
        if (updated && !levelScene.countingUpdates) {
            gametime::Advance(kUpdateSeconds);
        }
    }

    b2Vec2 Position() const { return scene.playerBody->GetPosition(); }
    b2Vec2 Velocity() const { return scene.playerBody->GetLinearVelocity(); }
};

}  // namespace play
