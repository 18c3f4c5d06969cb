// What the caches hold over a play-through: a level's own pictures and sounds
// leave memory with the level, whatever the order the levels are played in,
// while the menu's and the creature's stay. Counted from the caches (entries
// and decoded bytes), so the figures repeat exactly on every machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "level/level_scene.h"
#include "level/movement.h"
#include "menus/title_menu_scene.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/progress.h"
#include "tests/support/simulated_passes.h"

namespace {

struct Held {
    std::size_t images = 0;
    std::size_t sounds = 0;
    std::size_t bytes = 0;
    bool operator==(const Held& o) const {
        return images == o.images && sounds == o.sounds && bytes == o.bytes;
    }
};

Held HeldNow() {
    return Held{imageCache.Size(), soundCache.Size(),
                imageCache.DecodedBytes() + soundCache.DecodedBytes()};
}

void PrintTo(const Held& h, std::ostream* out) {
    *out << h.images << " pictures, " << h.sounds << " sounds, " << h.bytes << " bytes";
}

class LevelMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
        ASSERT_EQ(chdir(GLORBLE_DATA_DIR), 0);
        gametime::UseSimulatedTime(true);
        StartUp(appState);
        window.setFramerateLimit(0);
        window.setVerticalSyncEnabled(false);
        sceneStack.Switch(newMenuScene, "01/01_01.lvl", kMenuBindingsFile);
        Pass();
    }
    void TearDown() override {
        Quit();
        sceneStack.Reset();
        gametime::UseSimulatedTime(false);
    }

    void Enter(int chapter, int level) {
        progressTable.currentChapter = chapter;
        progressTable.currentLevel = level;
        sceneStack.Push(levelScene, LevelPath(chapter, level), kLevelBindingsFile);
        Pass();
    }
};

TEST_F(LevelMemory, LeavingAnyLevelGivesBackWhatItLoaded) {
    const Held title = HeldNow();
    ASSERT_GT(title.images, 0u);
    std::printf("title: %.1f MB held\n", static_cast<double>(title.bytes) / 1e6);

    std::vector<Held> inLevel;
    Held afterFirst;
    for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
        for (int level = 1; level <= kLevelsPerChapter; ++level) {
            SCOPED_TRACE(LevelPath(chapter, level));
            Enter(chapter, level);
            ASSERT_EQ(sceneStack.Top(), &levelScene);
            inLevel.push_back(HeldNow());
            std::printf("%s: %.1f MB held while played\n", LevelPath(chapter, level).c_str(),
                        static_cast<double>(inLevel.back().bytes) / 1e6);
            sceneStack.Pop();
            Pass();
            ASSERT_EQ(sceneStack.Top(), &newMenuScene);
            const Held left = HeldNow();
            if (inLevel.size() == 1) {
                // The creature's pictures and the level's fixed sounds stay
                // for every later level.
                afterFirst = left;
                EXPECT_GT(afterFirst.bytes, title.bytes);
            }
            EXPECT_EQ(left, afterFirst);
            EXPECT_GT(inLevel.back().bytes, afterFirst.bytes) << "the level loaded nothing";
        }
    }

    // Going on from level to level, as finishing one does, holds what entering
    // each one from the menu held: nothing of the level before is left.
    Enter(1, 1);
    for (std::size_t k = 1; k < inLevel.size(); ++k) {
        const int chapter = static_cast<int>(k / kLevelsPerChapter) + 1;
        const int level = static_cast<int>(k % kLevelsPerChapter) + 1;
        SCOPED_TRACE(LevelPath(chapter, level));
        progressTable.currentChapter = chapter;
        progressTable.currentLevel = level;
        sceneStack.Switch(levelScene, LevelPath(chapter, level), kLevelBindingsFile);
        Pass();
        EXPECT_EQ(HeldNow(), inLevel[k]);
    }
    sceneStack.Pop();
    Pass();
    EXPECT_EQ(HeldNow(), afterFirst);
}

}  // namespace
