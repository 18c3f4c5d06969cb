// The game's speed: below 100 % only the real time between updates grows. A
// replay played through the main loop's pacing at 50, 70 and 100 %, on the
// simulated clock or the steady one, gives the run it gives at full speed.
#include "shell/game_speed.h"
#include "tool_run.h"

namespace play {
namespace {

struct SpeedCase {
    const char* name;
    int speed;
    bool steadyClock;  // the game's own clock rather than a simulated one
};

class Speed : public PlayTest, public ::testing::WithParamInterface<SpeedCase> {
  protected:
    void TearDown() override {
        SetGameSpeed(kFullSpeed);
        gametime::StartSimulatedTime(0.0);
        PlayTest::TearDown();
    }
};

TEST_P(Speed, GivesTheRunOfFullSpeed) {
    const SpeedCase& c = GetParam();
    for (const char* name : {"deaths", "five-friends"}) {
        const replay::Replay script = FixtureReplay(std::string(name) + ".replay");
        const ToolRun full = PlayAsTheTool(script, std::string(name) + ".lvl");

        SetGameSpeed(c.speed);
        // The tool's run at this speed: every pass through the main loop's
        // pacing, the level's clock counting updates below full speed.
        const ToolRun slowed = [&] {
            if (!c.steadyClock) {
                return PlayAsTheTool(script, std::string(name) + ".lvl");
            }
            gametime::UseSimulatedTime(false);
            ToolRun run = PlayAsTheTool(script, std::string(name) + ".lvl");
            return run;
        }();
        SetGameSpeed(kFullSpeed);
        EXPECT_EQ(slowed.outcome.hash, full.outcome.hash) << name;
        EXPECT_EQ(slowed.outcome.updates, full.outcome.updates) << name;
        EXPECT_EQ(slowed.outcome.deaths, full.outcome.deaths) << name;
        EXPECT_EQ(slowed.outcome.doneUpdate, full.outcome.doneUpdate) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Speed,
    ::testing::Values(SpeedCase{"Half", 50, false}, SpeedCase{"Seventy", 70, false},
                      SpeedCase{"Full", 100, false}, SpeedCase{"HalfOnTheSteadyClock", 50, true},
                      SpeedCase{"SeventyOnTheSteadyClock", 70, true}),
    [](const ::testing::TestParamInfo<SpeedCase>& row) { return std::string(row.param.name); });

// The passes that update, at each speed: p of every hundred, spread evenly,
// and every pass at full speed.
TEST(UpdatePacer, UpdatesTheGivenShareOfPassesEvenly) {
    for (int percent = kSlowestSpeed; percent <= kFullSpeed; percent += kSpeedStep) {
        UpdatePacer pacer;
        int updates = 0;
        int longestGap = 0;
        int gap = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            if (pacer.Due(percent)) {
                ++updates;
                longestGap = std::max(longestGap, gap);
                gap = 0;
            } else {
                ++gap;
            }
        }
        EXPECT_EQ(updates, 10 * percent) << percent;
        EXPECT_LE(longestGap, 1) << percent;  // never two passes without an update
    }
}

TEST(GameSpeed, StepsOfTenBetweenHalfAndFull) {
    EXPECT_EQ(GameSpeed(), kFullSpeed);
    SpeedUp();
    EXPECT_EQ(GameSpeed(), 100);
    for (int expected : {90, 80, 70, 60, 50, 50}) {
        SlowDown();
        EXPECT_EQ(GameSpeed(), expected);
    }
    SetGameSpeed(75);
    EXPECT_EQ(GameSpeed(), 50);
    SetGameSpeed(40);
    EXPECT_EQ(GameSpeed(), 50);
    SpeedUp();
    EXPECT_EQ(GameSpeed(), 60);
    SetGameSpeed(kFullSpeed);
}

}  // namespace
}  // namespace play
