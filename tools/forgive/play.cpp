#include "tools/forgive/play.h"

#include "shell/caches.h"
#include "shell/globals.h"

namespace forgive {

namespace {

std::string pinnedLevel;  // whose pictures and sounds the caches keep

}  // namespace

bool LoadReplay(const std::string& path, Loaded* loaded, std::string* error) {
    if (!replay::Load(path, &loaded->script, error)) {
        *error = path + ": " + *error;
        return false;
    }
    replay::ResolveNumbers(&loaded->script);
    loaded->moments = MomentsOf(loaded->script.updates);
    return true;
}

bool PlayRun(const replay::Replay& script, const std::vector<replay::Input>& updates,
             replay::Outcome* outcome, std::string* error) {
    replay::Replay variant = script;
    variant.updates = updates;
    std::uint8_t used = 0;
    for (const replay::Input& input : updates) {
        used |= static_cast<std::uint8_t>(input.held | input.pressed);
    }
    // The pictures and sounds of the level last played stay (they are the
    // same files every time); another level's go first.
    if (pinnedLevel != variant.level) {
        EndRuns();
    }
    replay::LevelRun run(variant.level, variant.chapter, variant.number, nullptr);
    imageCache.Pin();
    soundCache.Pin();
    pinnedLevel = variant.level;
    if (!run.ResolveKeys(used, error)) {
        return false;
    }
    // Once the goal is touched the level only plays its finish: the world
    // stops, no friend can be collected or lost. The run ends there.
    replay::PlayUpdates(run, variant, false, [&run](int) { return run.outcome.goalUpdate < 0; });
    *outcome = run.outcome;
    return true;
}

void EndRuns() {
    imageCache.Unpin();
    imageCache.ReleaseLevel();
    soundCache.Unpin();
    soundCache.ReleaseLevel();
    pinnedLevel.clear();
}

}  // namespace forgive
