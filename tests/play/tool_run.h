#pragma once

// A replay played as glorble-replay plays it (the real scene, each update's
// input given to the level's update step, a simulated clock starting from 0),
// for comparing the game's own runs with.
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
    std::ostringstream trace;
    ToolRun result;
    {
        replay::LevelRun run(Fixture(level), 1, 1, &trace);
        std::string error;
        EXPECT_TRUE(run.ResolveKeys(replay::kHeldActions | replay::kPressedActions, &error))
            << error;
        const auto& updates = script.updates;
        for (std::size_t k = 0; k < updates.size() && !run.Finished(); ++k) {
            run.Step(updates[k]);
        }
        for (int i = 0; i < 600 && run.GoalUnderWay(); ++i) {
            run.Step(replay::Input{});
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
