// Showing how a level is done: the level's replay steers in the game itself,
// update for update as the replay tool plays it, until the player steers or
// jumps; and what the progress table keeps of a showing.
#include <algorithm>

#include "level/level_trace.h"
#include "tool_run.h"

namespace play {
namespace {

class Showing : public PlayTest {
  protected:
    // Plays a while as a player first (friends collected, the creature far
    // from the start), so that the showing must restart the level whole.
    void PlayThenAskToBeShown() {
        Enter("five-friends.lvl");
        Hold({"moveRight"});
        Step(120);
        Hold({});
        ASSERT_LT(scene.friendBodies.size(), 5u);
        sf::Event f1{};
        f1.type = sf::Event::KeyPressed;
        f1.key.code = sf::Keyboard::F1;
        InjectEvent(f1);
        Pass();  // the level restarts; its replay steers from the next pass
        ASSERT_TRUE(scene.showing.Active());
    }

    // The game's trace line after each pass that updated.
    std::vector<std::string> ShowFor(int updates) {
        std::vector<std::string> lines;
        for (int i = 0; i < updates; ++i) {
            Pass();
            lines.push_back(replay::TraceLine(scene, static_cast<int>(lines.size())));
        }
        return lines;
    }

    void TakeOverWith(const std::vector<const char*>& pressed) {
        for (const char* action : pressed) {
            InjectEvent(KeyEvent(sf::Event::KeyPressed, KeyOf(action)));
        }
    }

    static int Collected(const LevelRecord& record) {
        return static_cast<int>(std::count(std::begin(record.friendsCollected),
                                           std::end(record.friendsCollected), true));
    }
};

TEST_F(Showing, PlayedToTheEndFinishesTheLevelAsTheReplayDoesButCreditsNothing) {
    const replay::Replay script = FixtureReplay("five-friends.replay");
    const ToolRun tool = PlayAsTheTool(script, "five-friends.lvl");
    ASSERT_GE(tool.outcome.doneUpdate, 0);
    SetUp();
    progressTable.records[0][0].friendsCollected[4] = true;  // from an earlier visit
    PlayThenAskToBeShown();
    const int friendsBefore = Collected(progressTable.records[0][0]);

    std::vector<std::string> lines;
    for (int k = 0; k < tool.outcome.doneUpdate && progressTable.currentLevel == 1; ++k) {
        Pass();
        lines.push_back(replay::TraceLine(scene, k));
    }
    // Every update the tool traced (it stops tracing once the next level is entered).
    ASSERT_EQ(lines.size(), tool.lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(lines[k], tool.lines[k]) << "update " << k;
    }
    Pass();
    EXPECT_EQ(progressTable.currentLevel, 2);  // on to the next level
    EXPECT_FALSE(scene.showing.Active());
    EXPECT_FALSE(scene.countingUpdates);
    // Watched, not played: no friend and no completion is the player's.
    EXPECT_FALSE(progressTable.records[0][0].completed);
    EXPECT_EQ(Collected(progressTable.records[0][0]), friendsBefore);
}

struct TakeOverCase {
    const char* name;
    int at;  // the update the player's input arrives in; -1: the replay's last
    std::vector<const char*> pressed;
    // The creature clings at the take-over while the replay steers it: there
    // the take-over update's own steering shows, since it sets the velocity.
    bool clinging = false;
};

class TakeOver : public Showing, public ::testing::WithParamInterface<TakeOverCase> {};

// The state at the take-over is the replay's; from there the player's input
// steers, exactly as a replay of that input would.
TEST_P(TakeOver, GoesOnFromTheReplaysStateUnderThePlayersInput) {
    const TakeOverCase& c = GetParam();
    const replay::Replay shipped = FixtureReplay("five-friends.replay");
    const int n = c.at >= 0 ? c.at : static_cast<int>(shipped.updates.size()) - 1;
    constexpr int kAfter = 90;

    // What a person would have given: the replay up to n, then a jump press
    // (acting in update n) and the left key (held from update n + 1).
    replay::Replay expected = shipped;
    expected.updates.resize(static_cast<std::size_t>(n) + 1 + kAfter);
    replay::Input at{};
    for (const char* action : c.pressed) {
        if (std::string(action) == "jump") {
            at.pressed |= replay::kJump;
        }
    }
    expected.updates[static_cast<std::size_t>(n)] = at;
    for (int k = n + 1; k <= n + kAfter; ++k) {
        const bool left = std::find(c.pressed.begin(), c.pressed.end(), std::string("moveLeft")) !=
                          c.pressed.end();
        expected.updates[static_cast<std::size_t>(k)] =
            replay::Input{static_cast<std::uint8_t>(left ? replay::kMoveLeft : 0), 0};
    }
    const ToolRun tool = PlayAsTheTool(expected, "five-friends.lvl");
    SetUp();
    PlayThenAskToBeShown();

    std::vector<std::string> lines = ShowFor(n);
    EXPECT_TRUE(scene.showing.Active());
    if (c.clinging) {
        ASSERT_TRUE(scene.onSurface && !scene.jumping) << "not clinging at " << n;
        ASSERT_NE(shipped.updates[static_cast<std::size_t>(n)].held, 0)
            << "the replay holds nothing";
    }
    TakeOverWith(c.pressed);
    const std::vector<std::string> after = ShowFor(kAfter + 1);
    EXPECT_FALSE(scene.showing.Active());  // the banner is gone
    lines.insert(lines.end(), after.begin(), after.end());
    for (std::size_t k = 0; k < lines.size() && k < tool.lines.size(); ++k) {
        // The game numbers its lines itself: compare what follows the number.
        const auto body = [](const std::string& line) { return line.substr(line.find(' ')); };
        ASSERT_EQ(body(lines[k]), body(tool.lines[k])) << "update " << k;
    }
    EXPECT_GE(tool.lines.size(), static_cast<std::size_t>(n) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeOver,
    ::testing::Values(TakeOverCase{"AtOnce", 0, {"moveLeft"}},
                      TakeOverCase{"AtOnceByJumping", 0, {"jump"}},
                      TakeOverCase{"OnTheFloor", 60, {"moveLeft", "jump"}},
                      TakeOverCase{"InTheAir", 200, {"moveLeft"}},
                      TakeOverCase{"AtTheLast", -1, {"jump"}},
                      // Steering alone, against the replay's direction.
                      TakeOverCase{"SteeringSoonAfterLanding", 30, {"moveLeft"}, true},
                      TakeOverCase{"SteeringOnTheFloor", 100, {"moveLeft"}, true},
                      TakeOverCase{"SteeringBeforeTheJump", 170, {"moveLeft"}, true}),
    [](const ::testing::TestParamInfo<TakeOverCase>& row) { return std::string(row.param.name); });

// Friends and the finish count for whoever steered when they happened.
TEST_F(Showing, TheFriendsAndTheFinishAfterATakeOverAreThePlayers) {
    const replay::Replay script = FixtureReplay("five-friends.replay");
    PlayThenAskToBeShown();
    progressTable.records[0][0] = LevelRecord{};
    // The replay jumps at update 177: a player jumping there instead, then
    // doing what the replay does, finishes the level as the replay would.
    const std::size_t jumpAt = 177;
    ASSERT_EQ(script.updates[jumpAt].pressed, replay::kJump);
    ShowFor(static_cast<int>(jumpAt));
    const std::size_t leftAtTakeOver = scene.friendBodies.size();
    ASSERT_LT(leftAtTakeOver, 5u);
    TakeOverWith({"jump"});
    for (std::size_t k = jumpAt; k < script.updates.size() && progressTable.currentLevel == 1;
         ++k) {
        if (k + 1 < script.updates.size()) {
            Hold({});
            if (script.updates[k + 1].held & replay::kMoveRight) {
                InjectEvent(KeyEvent(sf::Event::KeyPressed, KeyOf("moveRight")));
            }
        }
        Pass();
    }
    for (int i = 0; i < 600 && progressTable.currentLevel == 1; ++i) {
        Pass();
    }
    EXPECT_EQ(progressTable.currentLevel, 2);
    const LevelRecord& record = progressTable.records[0][0];
    EXPECT_TRUE(record.completed);
    EXPECT_EQ(Collected(record), static_cast<int>(leftAtTakeOver));
}

TEST_F(Showing, EscapeGoesBackToTheStartUnderThePlayersControl) {
    PlayThenAskToBeShown();
    ShowFor(100);
    const b2Vec2 shownAt = Position();
    Press("exit");
    Pass();
    EXPECT_FALSE(scene.showing.Active());
    EXPECT_FALSE(scene.menuOpen);
    EXPECT_FALSE(scene.countingUpdates);
    // Back at the start (one update has run there since).
    EXPECT_NEAR(Position().x, scene.spawnX, 0.01f);
    EXPECT_NEAR(Position().y, scene.spawnY, 0.01f);
    EXPECT_GT(shownAt.x, scene.spawnX + 1.0f);
    // Friends the player had collected before are gone again, as on any entry.
    EXPECT_EQ(scene.friendBodies.size(),
              5u - static_cast<std::size_t>(Collected(progressTable.records[0][0])));
    Hold({"moveRight"});
    Step(60);
    EXPECT_GT(Position().x, scene.spawnX + 0.5f);
}

// glorble --level: the level is the only scene, and asking to be shown, or
// leaving the showing, restarts it without ending the run.
TEST_F(Showing, ALevelPlayedAloneRunsOnThroughAShowingAndBack) {
    sceneStack.Reset();
    PlayThenAskToBeShown();
    EXPECT_TRUE(appState.running);
    ASSERT_EQ(sceneStack.Size(), 1u);
    ShowFor(100);
    EXPECT_GT(Position().x, scene.spawnX + 1.0f);
    Press("exit");
    Pass();
    EXPECT_TRUE(appState.running);
    EXPECT_FALSE(scene.showing.Active());
    EXPECT_NEAR(Position().x, scene.spawnX, 0.01f);
    EXPECT_EQ(sceneStack.Top(), &levelScene);
    scene.Exit();  // as leaving it would; nothing lies below to pop to
    sceneStack.Reset();
}

TEST_F(Showing, ALevelWithoutAReplaySaysSoAndStaysAsItIs) {
    Enter("bare.lvl");
    Hold({"moveRight"});
    Step(30);
    const b2Vec2 before = Position();
    sf::Event f1{};
    f1.type = sf::Event::KeyPressed;
    f1.key.code = sf::Keyboard::F1;
    InjectEvent(f1);
    Step();
    EXPECT_FALSE(scene.showing.Active());
    EXPECT_TRUE(scene.showing.MissingNoted());
    EXPECT_GT(Position().x, before.x);  // still walking: nothing restarted
    Step(200);                          // a little over 3 s
    EXPECT_FALSE(scene.showing.MissingNoted());
}

TEST(ReplayPath, LiesBesideTheLevel) {
    EXPECT_EQ(::Showing::ReplayPathFor("01/01_01.lvl"), "01/01_01.replay");
    EXPECT_EQ(::Showing::ReplayPathFor("/x.y/level"), "/x.y/level.replay");
    EXPECT_EQ(::Showing::ReplayPathFor("a.b/c.lvl"), "a.b/c.replay");
}

}  // namespace
}  // namespace play
