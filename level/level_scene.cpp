#include "level/level_scene.h"

#include "level/contact_listener.h"

// Everything starts empty (see the member initialisers); the one scene object
// lives from before main until the program ends.
LevelScene::LevelScene() = default;

// The game may end while a level is running, without Exit: the world and the
// listener are released here then.
LevelScene::~LevelScene() {
    delete contactListener;
    contactListener = nullptr;
    delete world;
    world = nullptr;
}
