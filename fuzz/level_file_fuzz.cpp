// Feeds any bytes to the level loader on a real physics world: whatever the
// file holds, loading must neither crash, hang nor trip a sanitizer, and every
// shape that reaches Box2D must be one it accepts.
#include <box2d/box2d.h>
#include <unistd.h>
#include <SFML/System/Err.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "level/level_file.h"
#include "level/level_load.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "shell/globals.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Every missing picture would be reported; the reports are not the point here.
    sf::err().rdbuf(nullptr);
    // An empty working directory: relative paths name no real file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("glorble-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    levelScene.world = new b2World(b2Vec2(0.0f, 10.0f));
    levelScene.world->SetAllowSleeping(true);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LoadLevelFrom(levelScene, in);
    // A few steps move the rotaters through the broad phase.
    for (int i = 0; i < 3; ++i) {
        levelScene.world->Step(kTimeStep, kVelocityIterations, kPositionIterations);
    }
    levelScene.ClearLevel();
    delete levelScene.world;
    levelScene.world = nullptr;
    levelScene.goalBody = nullptr;
    levelScene.boundsBody = nullptr;
    imageCache.Clear();
    soundCache.Clear();
    return 0;
}
