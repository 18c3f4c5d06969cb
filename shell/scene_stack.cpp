/*
 * Keeps the running scenes in order and tells each one when it enters, leaves or becomes the top
 * again.
 */
#include "shell/scene_stack.h"

#include <utility>

#include "shell/app.h"
#include "shell/scene.h"

void SceneStack::Push(VZScene& scene, std::string levelPath, std::string inputFile) {
    scenes.push_back(&scene);
    scene.Enter(std::move(levelPath), std::move(inputFile));
}

void SceneStack::Pop() {
    if (scenes.size() < 2) {
        // The last scene is never removed: the run ends with it on the stack.
        Quit();
        return;
    }
    scenes.back()->Exit();
    scenes.pop_back();
    scenes.back()->Activate();
}

void SceneStack::Switch(VZScene& scene, std::string levelPath, std::string inputFile) {
    if (scenes.size() >= 2) {
        // Exit runs while the scene is still on the stack; the one beneath gets no Activate, as
        // the new scene goes on top at once.
        scenes.back()->Exit();
        scenes.pop_back();
    } else if (scenes.size() == 1) {
        Quit();
    }
    Push(scene, std::move(levelPath), std::move(inputFile));
}
