// The reach overlay's arcs against traced runs of the game: the same level,
// the same start, the keys a player would press; every centre the game's run
// passes after its jump (or its step off a ledge) lies near the arc that
// stands for it.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "level/reach.h"
#include "play_test_support.h"
#include "shell/game_clock.h"
#include "shell/game_speed.h"

namespace play {
namespace {

// A floor 20 m wide (top at y 0), the bounds well around it, the gravity given.
std::string Level(const std::string& ground, const std::string& spawn,
                  const std::string& gravity = "0 10") {
    return "spawn " + spawn + "\nlevel -30 -30 30 -30 30 30 -30 30\n" + ground + "gravity " +
           gravity + "\n";
}

const char* const kFloor = "polygon 0 1 4 point -10 -1 point 10 -1 point 10 1 point -10 1\n";
// Walls 1 m thick with their faces at x -3 and 3, standing on the floor.
const char* const kWalls =
    "polygon 0 1 4 point -10 -1 point 10 -1 point 10 1 point -10 1\n"
    "polygon -4 -5 4 point -1 -5 point 1 -5 point 1 5 point -1 5\n"
    "polygon 4 -5 4 point -1 -5 point 1 -5 point 1 5 point -1 5\n";
// A ceiling (underside at y -4) over the floor.
const char* const kCeiling =
    "polygon 0 1 4 point -10 -1 point 10 -1 point 10 1 point -10 1\n"
    "polygon 0 -5 4 point -10 -1 point 10 -1 point 10 1 point -10 1\n";
// A floor rising 30 degrees to the right from (-5, 0), below the flat floor's level.
const char* const kSlope =
    "polygon 0 1 4 point -10 -1 point 10 -1 point 10 1 point -10 1\n"
    "polygon 0 0 3 point -5 0 point 5 -5.7735 point 5 0\n";
// A ledge at x 0 (top at y 0), a floor 4 m lower to the right.
const char* const kLedge =
    "polygon -5 1 4 point -5 -1 point 5 -1 point 5 1 point -5 1\n"
    "polygon 10 5 4 point -10 -1 point 10 -1 point 10 1 point -10 1\n";
// A shuttle (top at y 0, 4 m wide) moving around x 0 by 3 m, a floor far below.
const char* const kRotater =
    "rotater 0 none.png 0 0.5 1 0 4 3 r_point -2 -0.5 r_point 2 -0.5 r_point 2 0.5 "
    "r_point -2 0.5\n"
    "polygon 0 10 4 point -20 -1 point 20 -1 point 20 1 point -20 1\n";

struct TraceCase {
    const char* name;
    std::string level;
    b2Vec2 spawn;
    std::vector<const char*> held;  // held from the start of the walk
    int walk;                       // updates walked (a multiple of the arcs' branching)
    ArcKind kind;
    int airDelay = 0;  // AirJump: updates of the fall before the jump
    // The jump's direction, to know the case is the one meant (none: any).
    b2Vec2 leaving{0.0f, 0.0f};
};

class ReachTrace : public PlayTest, public ::testing::WithParamInterface<TraceCase> {
  protected:
    void TearDown() override {
        PlayTest::TearDown();
        if (!path.empty()) {
            unlink(path.c_str());
        }
    }

    void EnterText(const std::string& text) {
        path = ::testing::TempDir() + "reach-" + std::to_string(getpid()) + ".lvl";
        std::ofstream(path) << text;
        sceneStack.Push(levelScene, path, kLevelBindingsFile);
        ASSERT_NE(scene.playerBody, nullptr);
    }

    // Steps with no key until the creature has clung for as long as the
    // reach counts as at rest.
    bool Rest() {
        int clinging = 0;
        for (int i = 0; i < 300 && clinging < kReachRestUpdates; ++i) {
            Step();
            clinging = scene.onSurface && !scene.jumping ? clinging + 1 : 0;
        }
        return clinging >= kReachRestUpdates;
    }

    std::string path;
};

float DistanceToPath(b2Vec2 p, const std::vector<b2Vec2>& path) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const b2Vec2 a = path[i];
        const b2Vec2 ab = path[i + 1] - a;
        const float t = b2Clamp(b2Dot(p - a, ab) / b2Max(ab.LengthSquared(), 1e-12f), 0.0f, 1.0f);
        best = b2Min(best, (p - (a + t * ab)).Length());
    }
    return path.size() == 1 ? (p - path[0]).Length() : best;
}

TEST_P(ReachTrace, EveryTracedCentreLiesOnItsArc) {
    const TraceCase& c = GetParam();
    std::vector<ReachArc> arcs;
    {
        LevelReach reach(c.level);
        ASSERT_TRUE(reach.Ready());
        arcs = reach.ArcsFrom(c.spawn);
    }
    ASSERT_FALSE(arcs.empty());

    EnterText(c.level);
    ASSERT_TRUE(Rest());
    Hold(c.held);
    std::vector<b2Vec2> trace;
    if (c.kind == ArcKind::StepOff || c.kind == ArcKind::AirJump) {
        ASSERT_TRUE(StepUntil([&] { return !scene.onSurface && !scene.jumping; }, 240));
        trace.push_back(Position());
        if (c.kind == ArcKind::AirJump) {
            Step(c.airDelay);
            trace = {Position()};
            Press("jump");
        }
    } else {
        Step(c.walk);
        trace.push_back(Position());
        Press("jump");
    }
    const bool steppedOff = c.kind == ArcKind::StepOff;
    for (int i = 0; i < 300; ++i) {
        Step();
        trace.push_back(Position());
        if (i == 0 && c.leaving.LengthSquared() > 0.0f) {
            // The first update of the jump moves along its normal (and gravity).
            const b2Vec2 v = Velocity();
            EXPECT_GT(b2Dot(v, c.leaving), 5.0f) << "not the jump meant";
        }
        if (steppedOff ? scene.onSurface : !scene.jumping) {
            break;
        }
    }
    ASSERT_TRUE(steppedOff ? scene.onSurface : !scene.jumping) << "the traced run never landed";
    ASSERT_GT(trace.size(), 10u);

    // Its arc: the one of its kind that starts where the run left.
    const ReachArc* arc = nullptr;
    float start = std::numeric_limits<float>::max();
    for (const ReachArc& a : arcs) {
        if (a.kind == c.kind && (a.centre.front() - trace.front()).Length() < start) {
            start = (a.centre.front() - trace.front()).Length();
            arc = &a;
        }
    }
    ASSERT_NE(arc, nullptr);
    EXPECT_LT(start, 0.1f) << "no arc starts where the run left";
    EXPECT_TRUE(arc->landed);
    float worst = 0.0f;
    for (const b2Vec2& p : trace) {
        worst = std::max(worst, DistanceToPath(p, arc->centre));
    }
    EXPECT_LT(worst, 0.1f) << "a traced centre lies " << worst << " m from the arc";
}

const b2Vec2 kUp(0.0f, -1.0f);

INSTANTIATE_TEST_SUITE_P(
    Starts, ReachTrace,
    ::testing::Values(
        TraceCase{"flat_floor", Level(kFloor, "0 -1"), {0.0f, -1.0f}, {}, 0, ArcKind::Jump, 0, kUp},
        TraceCase{"floor_after_a_walk",
                  Level(kFloor, "0 -1"),
                  {0.0f, -1.0f},
                  {"moveRight"},
                  3 * kReachBranchUpdates,
                  ArcKind::Jump,
                  0,
                  kUp},
        TraceCase{"wall_on_the_right",
                  Level(kWalls, "2.5 -3"),
                  {2.5f, -3.0f},
                  {},
                  0,
                  ArcKind::Jump,
                  0,
                  b2Vec2(-1.0f, 0.0f)},
        TraceCase{"wall_on_the_left",
                  Level(kWalls, "-2.5 -3"),
                  {-2.5f, -3.0f},
                  {},
                  0,
                  ArcKind::Jump,
                  0,
                  b2Vec2(1.0f, 0.0f)},
        TraceCase{"ceiling",
                  Level(kCeiling, "0 -3.5"),
                  {0.0f, -3.5f},
                  {},
                  0,
                  ArcKind::Jump,
                  0,
                  b2Vec2(0.0f, 1.0f)},
        TraceCase{"slope_30_degrees",
                  Level(kSlope, "0 -4"),
                  {0.0f, -4.0f},
                  {},
                  0,
                  ArcKind::Jump,
                  0,
                  b2Vec2(-0.5f, -0.866f)},
        // Walking off a ledge wraps the creature round its edge onto the face
        // below; a jump on the way round leaves along the edge's turning normal.
        TraceCase{"ledge_walked_onto",
                  Level(kLedge, "-2 -1"),
                  {-2.0f, -1.0f},
                  {"moveRight"},
                  5 * kReachBranchUpdates,
                  ArcKind::Jump},
        TraceCase{"ledge_rounded",
                  Level(kLedge, "-2 -1"),
                  {-2.0f, -1.0f},
                  {"moveRight"},
                  6 * kReachBranchUpdates,
                  ArcKind::Jump},
        TraceCase{"ledge_face_below",
                  Level(kLedge, "-2 -1"),
                  {-2.0f, -1.0f},
                  {"moveRight"},
                  8 * kReachBranchUpdates,
                  ArcKind::Jump},
        TraceCase{
            "gravity_6", Level(kFloor, "0 -1", "0 6"), {0.0f, -1.0f}, {}, 0, ArcKind::Jump, 0, kUp},
        TraceCase{"gravity_15",
                  Level(kFloor, "0 -1", "0 15"),
                  {0.0f, -1.0f},
                  {},
                  0,
                  ArcKind::Jump,
                  0,
                  kUp},
        TraceCase{"gravity_15_wall",
                  Level(kWalls, "2.5 -3", "0 15"),
                  {2.5f, -3.0f},
                  {},
                  0,
                  ArcKind::Jump,
                  0,
                  b2Vec2(-1.0f, 0.0f)},
        TraceCase{
            "moving_rotater", Level(kRotater, "0 -1"), {0.0f, -1.0f}, {}, 0, ArcKind::Jump, 0, kUp},
        TraceCase{"moving_rotater_after_a_walk",
                  Level(kRotater, "0 -1"),
                  {0.0f, -1.0f},
                  {"moveLeft"},
                  2 * kReachBranchUpdates,
                  ArcKind::Jump,
                  0,
                  kUp}),
    [](const ::testing::TestParamInfo<TraceCase>& p) { return std::string(p.param.name); });

// The reach plays outside time: a slower game speed the player chose (which
// makes a played level count its updates on the clock) leaves the clock and
// the level's counting alone while it searches.
TEST_F(PlayTest, TheReachLeavesTheClockAloneAtAnySpeed) {
    SetGameSpeed(50);
    const double before = gametime::Now();
    {
        LevelReach reach(Level(kFloor, "0 -1"));
        ASSERT_TRUE(reach.Ready());
        EXPECT_FALSE(reach.ArcsFrom(b2Vec2(0.0f, -1.0f)).empty());
    }
    const bool counting = scene.countingUpdates;
    const double after = gametime::Now();
    SetGameSpeed(kFullSpeed);
    EXPECT_FALSE(counting);
    EXPECT_EQ(after, before);
}

// The pit the editor's guide once cut (pit.lvl), played with the game's own
// update as a person would try it from rest: each run holds its keys for some
// updates, presses jump and lets go. The reach's timing windows say the same
// (tools/check/level_check_test.cpp): walking right, only a jump timed within
// a few updates reaches friend 0 and lives; with Up and Right held the
// creature parks on the pit's rounded edge, and a jump from there reaches it
// whenever it comes, so the friend is not a trick.
class PitRuns : public PlayTest {
  protected:
    // Friend 0 collected, and no pop on the way.
    bool Reaches(const std::vector<const char*>& held, int updates) {
        EndUnseenRun();
        SetUpUnseenRun(1, 1);
        Enter("pit.lvl");
        const std::size_t friends = scene.friendBodies.size();
        Step(60);  // at rest on the floor
        Hold(held);
        Step(updates);
        Press("jump");
        Hold({});
        for (int i = 0; i < 120; ++i) {
            Step();
            if (scene.dying) {
                return false;
            }
        }
        return scene.friendBodies.size() == friends - 1;
    }
};

TEST_F(PitRuns, WalkingTheJumpIsTightParkedItIsNot) {
    std::vector<int> walking;
    for (int k = 10; k <= 70; ++k) {
        if (Reaches({"moveRight"}, k)) {
            walking.push_back(k);
        }
    }
    ASSERT_FALSE(walking.empty());
    EXPECT_LT(walking.size(), static_cast<std::size_t>(kForgivingWindow))
        << "from update " << walking.front() << " to " << walking.back();
    for (const int k : {50, 70, 100, 140, 200}) {
        EXPECT_TRUE(Reaches({"moveRight", "moveUp"}, k)) << "parked for " << k << " updates";
    }
}

}  // namespace
}  // namespace play
