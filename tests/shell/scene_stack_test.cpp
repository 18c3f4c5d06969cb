// The scene stack's lifecycle: which scene gets which call, in which order,
// and when the run ends instead of the last scene being removed.
#include <gtest/gtest.h>

#include "tests/shell/recording_scene.h"

namespace {

// Three scenes writing to one log, made afresh for each case. The log comes first so that it
// outlives the scenes that point to it.
struct Scenes {
    std::vector<std::string> log;
    RecordingScene menu{"menu", &log};
    RecordingScene level{"level", &log};
    RecordingScene other{"other", &log};
};

// The operation is the one step under test; the calls it causes and the stack it leaves are both
// compared in full.
struct StackCase {
    const char* name;
    std::function<void(Scenes&)> setUp;  // builds the starting stack (its calls are not checked)
    std::function<void(Scenes&)> operation;
    std::vector<std::string> expectedCalls;
    std::vector<std::string> expectedStack;  // bottom first
    bool stillRunning;
};

void PushMenu(Scenes& s) {
    sceneStack.Push(s.menu, "01/01_01.lvl", "Game/menu.input");
}
void PushMenuAndLevel(Scenes& s) {
    PushMenu(s);
    sceneStack.Push(s.level, "01/01_02.lvl", "Game/level.input");
}

// The number after @ is the stack's size during the call: Exit runs before the scene is taken off
// (@2), Activate after that (@1), and Enter once the new scene is on. Switch with one scene gives
// what Pop followed by Push would: the last scene stays without an Exit, the run ends, and the new
// scene still enters as the second, @2.
const StackCase kStackCases[] = {
    {"PushCoversTheTopWithoutCallingIt",
     PushMenu,
     [](Scenes& s) { sceneStack.Push(s.level, "01/01_02.lvl", "Game/level.input"); },
     {"level.Enter(01/01_02.lvl, Game/level.input)@2"},
     {"menu", "level"},
     true},
    {"PopExitsTheTopThenActivatesTheOneBelow",
     PushMenuAndLevel,
     [](Scenes&) { sceneStack.Pop(); },
     {"level.Exit@2", "menu.Activate@1"},
     {"menu"},
     true},
    {"PopOfThreeActivatesOnlyTheNewTop",
     [](Scenes& s) {
         PushMenuAndLevel(s);
         sceneStack.Push(s.other, "x", "y");
     },
     [](Scenes&) { sceneStack.Pop(); },
     {"other.Exit@3", "level.Activate@2"},
     {"menu", "level"},
     true},
    {"SwitchToItselfExitsThenEntersTheSameScene",
     PushMenuAndLevel,
     [](Scenes& s) { sceneStack.Switch(s.level, "01/01_03.lvl", "Game/level.input"); },
     {"level.Exit@2", "level.Enter(01/01_03.lvl, Game/level.input)@2"},
     {"menu", "level"},
     true},
    {"SwitchLeavesTheSceneBelowAlone",
     PushMenuAndLevel,
     [](Scenes& s) { sceneStack.Switch(s.other, "a", "b"); },
     {"level.Exit@2", "other.Enter(a, b)@2"},
     {"menu", "other"},
     true},
    {"SwitchOnAnEmptyStackIsAPush",
     [](Scenes&) {},
     [](Scenes& s) { sceneStack.Switch(s.menu, "01/01_01.lvl", "Game/menu.input"); },
     {"menu.Enter(01/01_01.lvl, Game/menu.input)@1"},
     {"menu"},
     true},
    {"SwitchWithOneSceneEndsTheRunAndStillPushes",
     PushMenu,
     [](Scenes& s) { sceneStack.Switch(s.level, "01/01_02.lvl", "Game/level.input"); },
     {"level.Enter(01/01_02.lvl, Game/level.input)@2"},
     {"menu", "level"},
     false},
    {"PopOfTheOnlySceneEndsTheRunAndKeepsIt",
     PushMenu,
     [](Scenes&) { sceneStack.Pop(); },
     {},
     {"menu"},
     false},
    {"PopOfAnEmptyStackEndsTheRun",
     [](Scenes&) {},
     [](Scenes&) { sceneStack.Pop(); },
     {},
     {},
     false},
    {"PushOfASceneAlreadyOnTheStackEntersItAgain",
     PushMenuAndLevel,
     [](Scenes& s) { sceneStack.Push(s.menu, "01/02_01.lvl", "Game/menu.input"); },
     {"menu.Enter(01/02_01.lvl, Game/menu.input)@3"},
     {"menu", "level", "menu"},
     true},
};

class SceneStackTest : public ::testing::TestWithParam<StackCase> {
  protected:
    // Some cases end the run, which leaves the global appState.running false, so each case has to
    // start from a running shell again.
    void SetUp() override { ResetShell(); }
    void TearDown() override { ResetShell(); }
};

TEST_P(SceneStackTest, CallsAndResultingStack) {
    const StackCase& c = GetParam();
    Scenes scenes;
    c.setUp(scenes);
    scenes.log.clear();
    // Something cached, to see whether the run's end emptied the caches.
    GetImage("no-such-picture.png");
    GetSoundBuffer("no-such-sound.wav");

    c.operation(scenes);

    EXPECT_EQ(scenes.log, c.expectedCalls);
    std::vector<std::string> stack;
    for (const VZScene* scene : sceneStack.Scenes()) {
        // Only RecordingScenes are pushed in these tests, which makes the cast valid. A scene that
        // is on the stack twice gives its name twice.
        stack.push_back(static_cast<const RecordingScene*>(scene)->name);
    }
    EXPECT_EQ(stack, c.expectedStack);
    EXPECT_EQ(appState.running, c.stillRunning);
    // The table makes no claim about the caches while the run goes on, so they are checked only
    // once it has ended.
    if (!c.stillRunning) {
        EXPECT_EQ(imageCache.Size(), 0u);
        EXPECT_EQ(soundCache.Size(), 0u);
    }
}

// The case names become part of the test names, where gtest wants them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lifecycle, SceneStackTest, ::testing::ValuesIn(kStackCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
