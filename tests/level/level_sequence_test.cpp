/*
 * Finishes a level on the real scene stack and checks what follows: the next level entered in the
 * same level scene, or the scene underneath brought back. Finish copies the case's progress to the
 * global table, pushes both scenes, marks the level done and then advances. The checks compare the
 * progress table, the scene stack and the level scene's fields, which must agree with each other.
 * Stack, level scene and global table outlive a test, so the fixture cleans them up.
 */
#include <gtest/gtest.h>

#include <string>

#include "level_test_support.h"
#include "shell/progress.h"

namespace {

// The scene under the level: the title menu's place on the stack.
class MenuStandIn : public VZScene {
  public:
    void Enter(std::string, std::string) override {}
    void Exit() override {}
    void Activate() override { ++activated; }
    void HandleEvent(sf::Event) override {}
    void HandleHeldInput() override {}
    void Update() override {}
    void Draw() override {}
    // Counts the returns to this scene, so a test can tell that the menu was never uncovered
    // between two levels.
    int activated = 0;
};

struct SequenceCase {
    const char* name;
    int chapter, level;
    int nextChapter, nextLevel;
    const char* nextFile;  // null: back to the menu
    int unlockedChapter;   // 0: none
};

class LevelSequenceTest : public InTempDir, public ::testing::WithParamInterface<SequenceCase> {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        saved = progressTable;
        sceneStack.Reset();
    }
    void TearDown() override {
        // A level still on top owns a world that Exit has to release. After a return to the menu
        // the level has already been left, so Exit is not called twice.
        if (sceneStack.Top() == &levelScene) {
            levelScene.Exit();
        }
        sceneStack.Reset();
        progressTable = saved;
        InTempDir::TearDown();
    }
    // The level over the menu, finished: marked done, then left for what comes next.
    static void Finish(ProgressTable& progress, MenuStandIn& menu) {
        // The scenes start from a copy in the global table, while marking and advancing change the
        // caller's own table, which the tests read.
        progressTable = progress;
        sceneStack.Push(menu, "01/01_01.lvl", "Game/menu.input");
        sceneStack.Push(levelScene, "x.lvl", "Game/level.input");
        levelScene.MarkLevelDone(progress);
        levelScene.AdvanceLevel(progress);
    }
    ProgressTable saved;
};

TEST_P(LevelSequenceTest, FinishingALevel) {
    const SequenceCase& c = GetParam();
    ProgressTable progress;
    // Locking everything first makes each unlock visible.
    for (auto& chapter : progress.records) {
        for (LevelRecord& record : chapter) {
            record.locked = true;
        }
    }
    progress.currentChapter = c.chapter;
    progress.currentLevel = c.level;
    MenuStandIn menu;
    Finish(progress, menu);

    EXPECT_TRUE(progress.records[c.chapter - 1][c.level - 1].completed);
    for (int ch = 1; ch <= kChapterCount; ++ch) {
        for (int lv = 1; lv <= kLevelsPerChapter; ++lv) {
            // Finishing 2-5 must unlock the whole of chapter 3 and nothing else. An
            // unlockedChapter of 0 matches no chapter, so everything must still be locked.
            EXPECT_EQ(progress.records[ch - 1][lv - 1].locked, ch != c.unlockedChapter)
                << "chapter " << ch << " level " << lv;
        }
    }
    EXPECT_EQ(progress.currentChapter, c.nextChapter);
    EXPECT_EQ(progress.currentLevel, c.nextLevel);
    if (c.nextFile != nullptr) {
        EXPECT_FALSE(progress.gameFinished);
        EXPECT_EQ(sceneStack.Top(), &levelScene);
        // Still two scenes: the next level replaces the finished one and is not stacked on it.
        EXPECT_EQ(sceneStack.Size(), 2u);
        EXPECT_EQ(levelScene.levelPath, c.nextFile);
        EXPECT_EQ(levelScene.inputFile, "Game/level.input");
        EXPECT_NE(levelScene.world, nullptr);
        EXPECT_EQ(menu.activated, 0);
    } else {
        EXPECT_TRUE(progress.gameFinished);
        EXPECT_EQ(sceneStack.Top(), &menu);
        EXPECT_EQ(menu.activated, 1);
        EXPECT_EQ(levelScene.world, nullptr);
    }
}

// glorble --level: a level in no chapter leaves at its finish, enters no
// other level and marks no progress.
using LevelAloneTest = LevelSequenceTest;
TEST_F(LevelAloneTest, FinishingALevelInNoChapterLeavesIt) {
    ProgressTable progress;
    MenuStandIn menu;
    Finish(progress, menu);

    EXPECT_EQ(sceneStack.Top(), &menu);
    EXPECT_EQ(sceneStack.Size(), 1u);
    EXPECT_EQ(levelScene.world, nullptr);
    EXPECT_EQ(progress.currentChapter, 0);
    EXPECT_EQ(progress.currentLevel, 0);
    EXPECT_FALSE(progress.gameFinished);
    for (const auto& chapter : progress.records) {
        for (const LevelRecord& record : chapter) {
            EXPECT_FALSE(record.completed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSequenceTest,
    ::testing::Values(SequenceCase{"NextInChapter", 1, 3, 1, 4, "01/01_04.lvl", 0},
                      SequenceCase{"NextChapter", 2, 5, 3, 1, "03/03_01.lvl", 3},
                      SequenceCase{"FourthToFifth", 4, 5, 5, 1, "05/05_01.lvl", 5},
                      SequenceCase{"LastLevel", 5, 5, 5, 5, nullptr, 0}),
    [](const ::testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

}  // namespace
