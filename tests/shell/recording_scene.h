#pragma once

// A scene that writes every call it receives into a log shared by all scenes
// of a test, so a test can read the order in which the shell drives them.
// Hooks let a test act from inside a call, as real scenes do.
#include <SFML/Window/Event.hpp>
#include <functional>
#include <string>
#include <vector>

#include "input/key_state.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/scene.h"

class RecordingScene : public VZScene {
  public:
    RecordingScene(std::string sceneName, std::vector<std::string>* sharedLog)
        : name(std::move(sceneName)), log(sharedLog) {}

    // Stack calls carry the stack's size at the time of the call.
    void Enter(std::string path, std::string bindings) override {
        Record("Enter(" + path + ", " + bindings + ")@" + std::to_string(sceneStack.Size()));
    }
    void Exit() override { Record("Exit@" + std::to_string(sceneStack.Size())); }
    void Activate() override { Record("Activate@" + std::to_string(sceneStack.Size())); }
    void HandleEvent(sf::Event event) override {
        Record("HandleEvent " + Describe(event));
        if (onEvent) {
            onEvent(event);
        }
    }
    void HandleHeldInput() override {
        Record("HandleHeldInput");
        if (onHeldInput) {
            onHeldInput();
        }
    }
    void Update() override {
        Record("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void Draw() override {
        Record("Draw");
        if (onDraw) {
            onDraw();
        }
    }

    static std::string Describe(const sf::Event& event) {
        switch (event.type) {
            case sf::Event::Closed:
                return "Closed";
            case sf::Event::Resized:
                return "Resized";
            case sf::Event::LostFocus:
                return "LostFocus";
            case sf::Event::KeyPressed:
                return "KeyPressed " + std::to_string(event.key.code);
            case sf::Event::KeyReleased:
                return "KeyReleased " + std::to_string(event.key.code);
            default:
                return "type " + std::to_string(event.type);
        }
    }

    std::string name;
    std::vector<std::string>* log;
    std::function<void(const sf::Event&)> onEvent;
    std::function<void()> onHeldInput;
    std::function<void()> onUpdate;
    std::function<void()> onDraw;

  private:
    void Record(const std::string& call) { log->push_back(name + "." + call); }
};

inline sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

inline sf::Event SizeEvent(unsigned width, unsigned height) {
    sf::Event event{};
    event.type = sf::Event::Resized;
    event.size.width = width;
    event.size.height = height;
    return event;
}

inline sf::Event PlainEvent(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

// The shell as a fresh run finds it, without a window: empty stack, no pending
// events, no keys down, running, simulated time with a freshly restarted clock.
inline void ResetShell() {
    sceneStack.Reset();
    ClearInjectedEvents();
    keyState.ReleaseAll();
    imageCache.Clear();
    soundCache.Clear();
    appState.running = true;
    appState.fullScreen = false;
    gametime::UseSimulatedTime(true);
    appState.frameClock.Restart();
    frameTime = 0.0f;
}
