// Enter and Exit of a large level (over 200 records, 40 polygons) with every
// picture already in the image cache: the cost of starting a level, and
// whether repeating it makes memory grow.
//
//   ./bench/level_entry_bench                                  median of 10 runs
//   ./bench/level_entry_bench --benchmark_filter=iterations:100   (or :1000) for RSS
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/level_scene.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace {

// The n point entries of a regular polygon, counter-clockwise in physics
// coordinates.
std::string Points(const char* point, int n) {
    std::ostringstream out;
    out << n;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        out << " " << point << " " << 1.5 * std::cos(a) << " " << 0.5 * std::sin(a);
    }
    return out.str();
}

std::string LargeLevel() {
    std::ostringstream out;
    out << "background 40 60 90\nspawn 0 0\ngoal 90 0\nlevel -10 -50 100 -50 100 50 -10 50\n";
    for (int i = 0; i < 5; ++i) {
        out << "collectible " << 10 * i << " -3\n";
    }
    for (int i = 0; i < 5; ++i) {
        out << "image 3 Common/bubble.png " << 10 * i << " -3 0 1\n";
    }
    for (int i = 0; i < 40; ++i) {
        out << "polygon " << 2 * i << " 2 " << Points("point", 4 + i % 5) << "\n";
    }
    for (int i = 0; i < 10; ++i) {
        out << "cloud 0 Common/cloud.png " << 8 * i << " -6 1 0 " << Points("c_point", 4) << "\n";
        // N comes before RANGE: the point list follows RANGE.
        const std::string list = Points("r_point", 4);
        const std::size_t n = list.find(' ');
        out << "rotater 1 Common/cloud.png " << 8 * i << " -12 1 0 " << list.substr(0, n) << " 2"
            << list.substr(n) << "\n";
    }
    for (int i = 0; i < 20; ++i) {
        out << "obstacle Common/spikes.png " << 4 * i << " 8 1 0 4 64 64\n";
    }
    for (int i = 0; i < 110; ++i) {
        out << "image " << i % 5 << " " << (i % 2 ? "Common/sky.png" : "Common/rock.png") << " "
            << i << " " << i % 7 << " 0 1\n";
    }
    for (int i = 0; i < 10; ++i) {
        out << "sound 0 Common/hum.wav " << 8 * i << " 0\n";
    }
    return out.str();
}

class LevelFolder {
  public:
    LevelFolder() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        sf::err().rdbuf(nullptr);
        dir = fs::temp_directory_path() / ("glorble-bench-" + std::to_string(getpid()));
        fs::create_directories(dir / "Common");
        fs::create_directories(dir / "Game");
        fs::create_directories(dir / "01");
        fs::current_path(dir);
        const char* pictures[] = {"Common/bubble.png", "Common/cloud.png", "Common/spikes.png",
                                  "Common/sky.png", "Common/rock.png"};
        for (const char* path : pictures) {
            sf::Image image;
            image.create(128, 128, sf::Color(200, 180, 160));
            image.saveToFile(path);
        }
        std::ofstream("Game/level.input")
            << "action moveLeft Left A\naction moveRight Right D\naction jump Space\n";
        std::ofstream("01/01_01.lvl") << LargeLevel();
        progressTable.currentChapter = 1;
        progressTable.currentLevel = 1;
        // The first entry loads every picture: the cache is warm from here on.
        levelScene.Enter("01/01_01.lvl", "Game/level.input");
        levelScene.Exit();
    }
    ~LevelFolder() {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }

  private:
    fs::path dir;
};

void BM_EnterExit(benchmark::State& state) {
    static LevelFolder folder;
    for (auto _ : state) {
        levelScene.Enter("01/01_01.lvl", "Game/level.input");
        benchmark::DoNotOptimize(levelScene.world->GetBodyCount());
        levelScene.Exit();
    }
}

}  // namespace

BENCHMARK(BM_EnterExit)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(BM_EnterExit)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EnterExit)->Unit(benchmark::kMillisecond)->Iterations(1000);
