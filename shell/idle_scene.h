#pragma once

#include "shell/scene.h"

// A scene that does nothing. Tools and tests put it under the level scene on
// the stack, where the title menu lies in the game, so that the level can switch
// to the next level and pop itself as it does there.
class IdleScene : public VZScene {
  public:
    void Enter(std::string, std::string) override {}
    void Exit() override {}
    void HandleEvent(sf::Event) override {}
    void HandleHeldInput() override {}
    void Update() override {}
    void Draw() override {}
};
