// The level's update step on a busy level: five friends, ten hazards, six clouds,
// six rotaters and forty polygons, with the creature clinging to the floor.
// The level is generated here and written to a temporary file, whose path the
// benchmark prints in its context (glorble-replay can be timed on it too).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/level_scene.h"
#include "level/movement.h"
#include "level/replay_file.h"
#include "level/unseen_run.h"
#include "level/update_input.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"

namespace {

std::string BusyLevel() {
    std::ostringstream out;
    out << "level -20 -40 140 -40 140 20 -20 20\n";
    out << "spawn 10 4.45\n";
    out << "goal 135 -35\n";
    out << "background 120 180 230\n";
    // 30 floor pieces of 4 m side by side (top at y 5), 10 blocks above them.
    for (int i = 0; i < 30; ++i) {
        out << "polygon " << 2 + 4 * i << " 6 4 point -2 -1 point 2 -1 point 2 1 point -2 1\n";
    }
    for (int i = 0; i < 10; ++i) {
        out << "polygon " << 6 + 12 * i << " -20 5 point -1 -1 point 1 -1 point 1.5 0.5 "
            << "point 0 1.2 point -1.5 0.5\n";
    }
    for (int i = 0; i < 6; ++i) {
        out << "cloud 0 01/kit/cloud.png " << 10 + 20 * i << " 0 1 0 4 c_point -1.5 -0.4 "
            << "c_point 1.5 -0.4 c_point 1.5 0.4 c_point -1.5 0.4\n";
    }
    for (int i = 0; i < 6; ++i) {
        out << "rotater 2 01/kit/rotater.png " << 10 + 20 * i << " -6 1 0 4 3 r_point -1.5 -0.4 "
            << "r_point 1.5 -0.4 r_point 1.5 0.4 r_point -1.5 0.4\n";
    }
    for (int i = 0; i < 10; ++i) {
        out << "obstacle 01/kit/hazard.png " << 5 + 12 * i << " -30 1 0 4 160 160\n";
    }
    for (int i = 0; i < 5; ++i) {
        out << "collectible " << 20 + 20 * i << " -12\n";
    }
    for (int i = 0; i < 5; ++i) {
        out << "image 3 Common/friend.png " << 20 + 20 * i << " -12 0 1\n";
    }
    for (int i = 0; i < 8; ++i) {
        out << "image " << i % 5 << " 01/kit/backdrop.png " << 16 * i << " 0 0 1\n";
    }
    return out.str();
}

// One update through the level's update step; 1/60 s passes.
void Pass(std::uint8_t held) {
    frameTime = kTimeStep;
    levelScene.RunUpdate(UpdateInput{held, 0, {}});
    gametime::Advance(kUpdateSeconds);
}

void RunBusyLevel(benchmark::State& state, bool walking) {
    if (chdir(GLORBLE_DATA_DIR) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "glorble-busy-level.lvl").string();
    std::ofstream(path) << BusyLevel();
    static bool told = false;
    if (!told) {
        benchmark::AddCustomContext("busy_level", path);
        told = true;
    }

    EnterUnseenLevel(path, 1, 1);
    for (int i = 0; i < 60; ++i) {
        Pass(0);  // settle on the floor, the screen faded in
    }
    std::uint8_t held = walking ? replay::kMoveRight : 0;
    int updates = 0;
    for (auto _ : state) {
        Pass(held);
        // Walking: turn round now and then, so that it stays on the floor.
        if (walking && ++updates % 600 == 0) {
            held = (updates / 600) % 2 == 0 ? replay::kMoveRight : replay::kMoveLeft;
        }
    }
    state.counters["dying"] = levelScene.dying ? 1 : 0;
    state.counters["on_surface"] = levelScene.onSurface ? 1 : 0;
    state.counters["x_m"] = levelScene.playerBody->GetPosition().x;
    EndUnseenRun();
}

void BM_UpdateBusyLevelResting(benchmark::State& state) {
    RunBusyLevel(state, false);
}
void BM_UpdateBusyLevelWalking(benchmark::State& state) {
    RunBusyLevel(state, true);
}

BENCHMARK(BM_UpdateBusyLevelResting)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_UpdateBusyLevelWalking)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
