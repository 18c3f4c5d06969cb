#pragma once

// Helpers of the level tests: a fresh working directory per test (the game
// reads relative paths), and a level read into the level scene on a world of
// its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "input/input_bindings.h"
#include "level/level_file.h"
#include "level/level_load.h"
#include "level/level_scene.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = fs::current_path();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '-';
            }
        }
        dir = fs::temp_directory_path() / ("glorble-load-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }

    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    static void Write(const fs::path& path, const std::string& text) {
        if (path.has_parent_path()) {
            fs::create_directories(path.parent_path());
        }
        std::ofstream(path) << text;
    }

    fs::path previous;
    fs::path dir;
};

// Reads a level text into the level scene on a fresh world; clears it again.
class LoadedLevel {
  public:
    explicit LoadedLevel(const std::string& text) {
        levelScene.world = new b2World(b2Vec2(0.0f, 10.0f));
        std::istringstream in(text);
        LoadLevelFrom(levelScene, in);
    }
    ~LoadedLevel() {
        levelScene.ClearLevel();
        delete levelScene.world;
        levelScene.world = nullptr;
        levelScene.goalBody = nullptr;
        levelScene.boundsBody = nullptr;
    }
    LoadedLevel(const LoadedLevel&) = delete;
    LoadedLevel& operator=(const LoadedLevel&) = delete;

    b2World& World() { return *levelScene.world; }
};

// Every record the reader hands on, in order.
inline std::vector<LevelFileRecord> ReadRecords(const std::string& text) {
    std::vector<LevelFileRecord> records;
    std::istringstream in(text);
    ReadLevelFile(in, [&records](const LevelFileRecord& rec) { records.push_back(rec); });
    return records;
}
