// Plays any bytes as a level: the level scene is entered through the scene
// stack, then a few hundred updates run through the level's update step with
// the level's actions held and pressed as the input says. Whatever the level
// holds and whatever the player does, play must neither crash, hang nor trip
// a sanitizer.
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

#include "level/level_scene.h"
#include "level/movement.h"
#include "level/replay_file.h"
#include "level/unseen_run.h"
#include "level/update_input.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"

namespace {

constexpr int kUpdates = 300;
const char* const kLevelName = "fuzz.lvl";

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

    EnterUnseenLevel(kLevelName, 1, 1);
    for (int i = 0; i < kUpdates && appState.running && sceneStack.Top() == &levelScene; ++i) {
        const std::uint8_t byte =
            actionCount == 0 ? 0 : actions[static_cast<std::size_t>(i) % actionCount];
        frameTime = static_cast<float>(kUpdateSeconds);
        levelScene.RunUpdate(UpdateInput{static_cast<std::uint8_t>(byte & replay::kHeldActions),
                                         static_cast<std::uint8_t>(byte & replay::kPressedActions),
                                         {}});
        gametime::Advance(kUpdateSeconds);
    }
    EndUnseenRun();
    imageCache.Clear();
    soundCache.Clear();
    return 0;
}
