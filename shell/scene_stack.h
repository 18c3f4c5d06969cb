#pragma once

#include <string>
#include <vector>

class VZScene;

// The active scenes, top last. Holds plain pointers and never owns a scene.
// Removing the last scene is never done: the run ends (Quit) instead.
class SceneStack {
  public:
    void Push(VZScene& scene, std::string levelPath, std::string inputFile);
    void Pop();
    void Switch(VZScene& scene, std::string levelPath, std::string inputFile);

    // The scene on top, or null when the stack is empty.
    VZScene* Top() const { return scenes.empty() ? nullptr : scenes.back(); }
    std::size_t Size() const { return scenes.size(); }
    const std::vector<VZScene*>& Scenes() const { return scenes; }
    // Empties the stack without calling any scene (tests start from scratch).
    void Reset() { scenes.clear(); }

  private:
    std::vector<VZScene*> scenes;
};
