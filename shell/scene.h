#pragma once

#include <SFML/Window/Event.hpp>
#include <string>

#include "shell/layer_painter.h"
#include "shell/scene_camera.h"

class b2World;

// Base of every screen of the game. Scenes are long-lived singletons: the
// scene stack enters and leaves the same object again and again and never
// creates or destroys one.
class VZScene {
  public:
    VZScene() = default;
    virtual ~VZScene() = default;
    VZScene(const VZScene&) = delete;
    VZScene& operator=(const VZScene&) = delete;

    // Called by Push right after the scene was put on top of the stack.
    virtual void Enter(std::string levelPath, std::string inputFile) = 0;
    // Called by Pop and Switch on the top scene just before it is removed.
    virtual void Exit() = 0;
    // Called by Pop on the scene that has just become the top again.
    virtual void Activate() {}
    virtual void Pause() { paused = true; }
    virtual void Resume() { paused = false; }
    virtual bool IsPaused() { return paused; }
    // Every window event, before the shell's own handling of it.
    virtual void HandleEvent(sf::Event event) = 0;
    // Once per unpaused pass, before that pass's events: read held keys here.
    virtual void HandleHeldInput() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    // True when Draw sets every pixel of the window itself, as a scene that
    // paints through its painter does: the shell does not clear it first.
    virtual bool PaintsWholeWindow() const { return false; }
    // True for a scene that runs at the game's chosen speed (shell/game_speed.h);
    // the others always run at full speed.
    virtual bool FollowsGameSpeed() const { return false; }

    std::string levelPath;
    std::string inputFile;
    SceneCamera camera;
    LayerPainter painter;      // paints the frame from the layers Draw hands it
    b2World* world = nullptr;  // owned by the scene that creates it
    std::string loadedLevelPath;
    bool paused = false;
};
