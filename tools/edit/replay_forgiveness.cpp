/*
 * Loads one replay, has its shifted runs played in this process and turns the result into a line
 * of text. The measuring code calls back into `here` for its runs; afterwards sounds, keys and
 * clock are reset whether or not measuring succeeded.
 */
#include "tools/edit/replay_forgiveness.h"

#include <vector>

#include "input/key_state.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "tools/forgive/measure.h"

namespace edit {

std::string ForgivenessOf(const std::filesystem::path& replay, int shift) {
    std::vector<forgive::Loaded> levels(1);
    std::string error;
    if (!forgive::LoadReplay(replay.string(), &levels[0], &error)) {
        return "not measured: " + error;
    }
    // Results are added in job order, one per job, and the first job that fails ends the batch.
    const forgive::Runner here = [&levels](const std::vector<forgive::Job>& jobs,
                                           std::vector<forgive::Ran>* ran, std::string* why) {
        ran->clear();
        for (const forgive::Job& job : jobs) {
            replay::Outcome o;
            if (!forgive::PlayJob(levels[job.level], job, &o, why)) {
                return false;
            }
            ran->push_back({o.goalUpdate, o.friends});
        }
        return true;
    };
    std::vector<forgive::LevelResult> report;
    const bool measured = forgive::Measure(levels, {replay.string()}, shift, here, &report, &error);
    // As after test play: the level's sounds, keys and clock are the editor's again.
    forgive::EndRuns();
    music.stop();
    ClearInjectedEvents();
    keyState.ReleaseAll();
    gametime::UseSimulatedTime(false);
    // `report` starts out empty, so its first entry is read only after a successful measure.
    return measured ? forgive::Summary(report[0], shift) : "not measured: " + error;
}

}  // namespace edit
