/*
 * Prepares the program's global state for a level run and clears up after it. Clock, progress,
 * keys and injected events are reset first; then an idle scene goes on the emptied stack, with the
 * level above it.
 */
#include "level/unseen_run.h"

#include "input/key_state.h"
#include "level/level_scene.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/idle_scene.h"
#include "shell/progress.h"

IdleScene& IdleStandIn() {
    static IdleScene idle;
    return idle;
}

void ResetRunState(int chapter, int number) {
    gametime::StartSimulatedTime(0.0);
    progressTable = ProgressTable{};
    progressTable.currentChapter = chapter;
    progressTable.currentLevel = number;
    keyState.ReleaseAll();
    ClearInjectedEvents();
    appState.running = true;
}

void SetUpUnseenRun(int chapter, int number) {
    ResetRunState(chapter, number);
    sceneStack.Reset();
    sceneStack.Push(IdleStandIn(), "", "");
}

void EnterUnseenLevel(const std::string& levelPath, int chapter, int number) {
    SetUpUnseenRun(chapter, number);
    sceneStack.Push(levelScene, levelPath, kLevelBindingsFile);
}

void EndUnseenRun(bool keepMenu) {
    // Scenes come off from the top down to the bottom one, which stays when keepMenu is set.
    while (sceneStack.Size() > 1) {
        sceneStack.Pop();
    }
    if (!keepMenu) {
        sceneStack.Reset();
    }
    keyState.ReleaseAll();
    ClearInjectedEvents();
}
