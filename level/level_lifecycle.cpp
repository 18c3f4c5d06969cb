#include <box2d/box2d.h>

#include <malloc.h>

#include "input/input_bindings.h"
#include "level/contact_listener.h"
#include "level/level_scene.h"
#include "shell/data_files.h"
#include "shell/globals.h"
#include "shell/progress.h"

void LevelScene::ClearLevel() {
    for (std::vector<sf::Sprite>& layer : layers) {
        layer.clear();
    }
    painter.Forget();
    levelSounds.clear();
    friendBodies.clear();
    polygons.clear();
    friendIds.clear();
    obstacles.clear();
    clouds.clear();
    rotaters.clear();
    // These name records and friends of the level just cleared; the next level
    // must not find them (Activate leaves both alone).
    lastPlatform = nullptr;
    pendingFriends.clear();
}

void LevelScene::Exit() {
    ClearLevel();
    // The level's sprites and sounds are gone: its pictures and sounds can go
    // too. The menu's and the creature's stay for the next level.
    imageCache.ReleaseLevel();
    soundCache.ReleaseLevel();
    if (world != nullptr && playerBody != nullptr) {
        world->DestroyBody(playerBody);
    }
    playerBody = nullptr;
    inputBindings.Clear();
    if (world != nullptr) {
        world->SetContactListener(nullptr);
    }
    delete contactListener;
    contactListener = nullptr;
    delete world;
    world = nullptr;
    // Nothing may point into the deleted world until the next level is loaded.
    goalBody = nullptr;
    boundsBody = nullptr;
    groundBody = nullptr;
    camera.target = nullptr;
    showing.Stop();
    RestoreClock();
    // The level's many small blocks (sprites, bodies, the driver's state for
    // its pictures) leave free pages scattered through the heap, which glibc
    // keeps; handing them back brings memory down to the title's again.
    malloc_trim(0);
}

void LevelScene::MarkLevelDone(ProgressTable& progress) {
    LevelRecord* record = progress.Current();
    if (record == nullptr) {
        return;
    }
    record->completed = true;
    if (progress.currentLevel == kLevelsPerChapter && progress.currentChapter < kChapterCount) {
        for (LevelRecord& next : progress.records[progress.currentChapter]) {
            next.locked = false;
        }
    }
}

void LevelScene::AdvanceLevel(ProgressTable& progress) {
    if (progress.Current() == nullptr) {
        // A level in no chapter (played alone): its finish leaves it.
        sceneStack.Pop();
        return;
    }
    if (progress.currentLevel < kLevelsPerChapter) {
        progress.currentLevel += 1;
    } else if (progress.currentChapter < kChapterCount) {
        progress.currentChapter += 1;
        progress.currentLevel = 1;
    } else {
        progress.gameFinished = true;
        sceneStack.Pop();
        return;
    }
    sceneStack.Switch(*this, LevelPath(progress.currentChapter, progress.currentLevel),
                      kLevelBindingsFile);
}
