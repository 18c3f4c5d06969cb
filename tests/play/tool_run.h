#pragma once

// A replay played as glorble-replay plays it (the real scene, its key events,
// a simulated clock starting from 0), for comparing the game's own runs with.
#include <sstream>
#include <string>
#include <vector>

#include "level/replay_file.h"
#include "play_test_support.h"
#include "tools/replay/level_run.h"

namespace play {

inline replay::Replay FixtureReplay(const std::string& name) {
    replay::Replay script;
    std::string error;
    EXPECT_TRUE(replay::Load(Fixture(name), &script, &error)) << error;
    return script;
}

struct ToolRun {
    replay::Outcome outcome;
    std::vector<std::string> lines;  // one per update, as --trace writes them
};

// The replay's updates, then the rest of a finish under way (as the tool does).
inline ToolRun PlayAsTheTool(const replay::Replay& script, const std::string& level) {
    gametime::StartSimulatedTime(0.0);
    std::ostringstream trace;
    ToolRun result;
    {
        replay::LevelRun run(Fixture(level), 1, 1, &trace);
        std::string error;
        EXPECT_TRUE(run.ResolveKeys(replay::kHeldActions | replay::kPressedActions, &error))
            << error;
        const auto& updates = script.updates;
        run.HoldFirst(updates.empty() ? 0 : updates.front().held);
        for (std::size_t k = 0; k < updates.size() && !run.Finished(); ++k) {
            run.Step(updates[k], k + 1 < updates.size() ? updates[k + 1].held : 0);
        }
        for (int i = 0; i < 600 && run.GoalUnderWay(); ++i) {
            run.Step(replay::Input{}, 0);
        }
        result.outcome = run.outcome;
    }
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        result.lines.push_back(line + "\n");
    }
    return result;
}

}  // namespace play
