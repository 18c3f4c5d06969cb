// Plays any bytes as a level: the level scene is entered through the scene
// stack, then a few hundred updates run with the level's actions held and
// pressed as the input says. Whatever the level holds and whatever the player
// does, play must neither crash, hang nor trip a sanitizer.
//
// Input: the level text up to the first zero byte; each byte after it is one
// update's actions, bits as in a replay (moveLeft, moveRight, moveUp,
// moveDown held; jump, exit, confirm pressed), repeated to the end of the
// run. A level with no zero byte is played with nothing held.
#include <unistd.h>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/replay_file.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/idle_scene.h"

namespace {

constexpr int kUpdates = 300;
const char* const kLevelName = "fuzz.lvl";

IdleScene idleScene;

// The key bound to each action, in the replay's bit order (0: none bound).
std::int32_t keys[7] = {};

void ResolveKeys() {
    const auto& names = replay::ActionNames();
    for (std::size_t i = 0; i < names.size() && i < 7; ++i) {
        const auto it = inputBindings.actions.find(names[i]);
        keys[i] = it == inputBindings.actions.end() || it->second.empty() ? 0 : it->second.front();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    sf::err().rdbuf(nullptr);
    // A working directory with the game's bindings and nothing else: pictures
    // and sounds named by the level are missing, which keeps each run cheap.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("glorble-play-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories((dir / kLevelBindingsFile).parent_path());
    std::filesystem::copy_file(std::filesystem::path(GLORBLE_DATA_DIR) / kLevelBindingsFile,
                               dir / kLevelBindingsFile,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* const end = data + size;
    const std::uint8_t* const zero = std::find(data, end, std::uint8_t{0});
    {
        std::FILE* file = std::fopen(kLevelName, "wb");
        if (file == nullptr) {
            return 0;
        }
        std::fwrite(data, 1, static_cast<std::size_t>(zero - data), file);
        std::fclose(file);
    }
    const std::uint8_t* const actions = zero == end ? end : zero + 1;
    const std::size_t actionCount = static_cast<std::size_t>(end - actions);

    gametime::StartSimulatedTime(0.0);
    progressTable = ProgressTable{};
    progressTable.currentChapter = 1;
    progressTable.currentLevel = 1;
    keyState.ReleaseAll();
    ClearInjectedEvents();
    appState.running = true;
    sceneStack.Reset();
    sceneStack.Push(idleScene, "", "");
    sceneStack.Push(levelScene, kLevelName, kLevelBindingsFile);
    ResolveKeys();

    std::uint8_t held = 0;
    for (int i = 0; i < kUpdates && appState.running && sceneStack.Top() != &idleScene; ++i) {
        const std::uint8_t byte =
            actionCount == 0 ? 0 : actions[static_cast<std::size_t>(i) % actionCount];
        const std::uint8_t nextHeld = byte & replay::kHeldActions;
        for (std::size_t k = 0; k < 7; ++k) {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << k);
            if (k >= 4 && (byte & bit) != 0) {
                InjectEvent(KeyEvent(sf::Event::KeyPressed, keys[k]));
                InjectEvent(KeyEvent(sf::Event::KeyReleased, keys[k]));
            } else if (k < 4 && (held & bit) != (nextHeld & bit)) {
                InjectEvent(KeyEvent(
                    nextHeld & bit ? sf::Event::KeyPressed : sf::Event::KeyReleased, keys[k]));
            }
        }
        held = nextHeld;
        // One pass of the main loop, without its drawing.
        frameTime = static_cast<float>(kUpdateSeconds);
        ProcessEvents(appState);
        VZScene* top = sceneStack.Top();
        if (appState.running && top != nullptr && !top->IsPaused()) {
            top->Update();
        }
        gametime::Advance(kUpdateSeconds);
    }

    while (sceneStack.Size() > 1) {
        sceneStack.Pop();
    }
    sceneStack.Reset();
    keyState.ReleaseAll();
    ClearInjectedEvents();
    imageCache.Clear();
    soundCache.Clear();
    return 0;
}
