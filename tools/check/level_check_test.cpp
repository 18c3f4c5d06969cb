// The checker's rules about where things stand: buried in solid ground,
// outside the bounds, out of reach from the spawn. Each case changes one line
// of a clean level and must be reported at that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "level/movement.h"
#include "level/reach.h"
#include "tools/check/level_check.h"

namespace {

// A floor (top at y 0), five friends and the goal just above it, a hazard,
// a cloud and a shuttle out of the way, all inside the bounds.
const std::vector<std::string> kClean = {
    "spawn 0 -1",                                                 // 1
    "goal 6 -1",                                                  // 2
    "level -10 -10 10 -10 10 10 -10 10",                          // 3
    "collectible 1 -1",                                           // 4
    "collectible 2 -1",                                           // 5
    "collectible 3 -1",                                           // 6
    "collectible 4 -1",                                           // 7
    "collectible 5 -1",                                           // 8
    "polygon 0 1 4 point -8 -1 point 8 -1 point 8 1 point -8 1",  // 9
    "obstacle spikes.png -9 -9 1 0 4 64 64",                      // 10
    "cloud 0 c.png 6 -7 1 0 4 c_point -1 -0.2 c_point 1 -0.2 c_point 1 0.2 c_point -1 0.2",
    "rotater 0 c.png -4 -7 1 0 4 2 r_point -1 -0.2 r_point 1 -0.2 r_point 1 0.2 r_point -1 0.2",
};

// The kinds of problem these rules give, by a phrase of each.
const char* const kPhrases[] = {"solid ground", "outside the level bounds", "out of reach",
                                "past the level bounds", "is a trick"};

struct Found {
    int line;
    bool error;
    std::string what;
};

std::vector<Found> Check(const std::string& text) {
    std::vector<Found> found;
    std::istringstream in(text);
    CheckLevel(in, std::filesystem::temp_directory_path(), [&](const LevelProblem& p) {
        for (const char* phrase : kPhrases) {
            if (p.what.find(phrase) != std::string::npos) {
                found.push_back(
                    {p.where.line, p.severity == LevelProblem::Severity::Error, p.what});
            }
        }
    });
    return found;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

std::string Describe(const std::vector<Found>& found) {
    std::string text;
    for (const Found& f : found) {
        text += "\n  " + std::to_string(f.line) + (f.error ? " error: " : " warning: ") + f.what;
    }
    return text;
}

TEST(LevelCheckPlaces, CleanLevelHasNone) {
    const std::vector<Found> found = Check(Join(kClean));
    EXPECT_TRUE(found.empty()) << Describe(found);
}

struct PlaceCase {
    const char* name;
    int line;  // 1-based: the line replaced, and where the problem must be
    const char* text;
    bool error;
    const char* phrase;
};

class LevelCheckPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LevelCheckPlace, IsReportedAtItsLine) {
    const PlaceCase& c = GetParam();
    std::vector<std::string> lines = kClean;
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    const std::vector<Found> found = Check(Join(lines));
    bool seen = false;
    for (const Found& f : found) {
        if (f.line == c.line && f.error == c.error && f.what.find(c.phrase) != std::string::npos) {
            seen = true;
        }
    }
    EXPECT_TRUE(seen) << "wanted at line " << c.line << ": " << c.phrase
                      << "; found:" << Describe(found);
    // Nothing else is reported as an error of these kinds.
    for (const Found& f : found) {
        if (f.error) {
            EXPECT_EQ(f.line, c.line) << Describe(found);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckPlace,
    ::testing::Values(
        PlaceCase{"spawn_inside_ground", 1, "spawn 0 0.5", true, "is inside solid ground"},
        PlaceCase{"spawn_overlapping_ground", 1, "spawn 0 -0.2", true, "overlaps solid ground"},
        PlaceCase{"friend_inside_ground", 5, "collectible 2 0.5", true, "is inside solid ground"},
        PlaceCase{"friend_overlapping_ground", 5, "collectible 2 -0.1", true,
                  "overlaps solid ground"},
        PlaceCase{"goal_inside_ground", 2, "goal 6 1", true, "is inside solid ground"},
        PlaceCase{"spawn_outside", 1, "spawn 0 -11", true, "outside the level bounds"},
        PlaceCase{"goal_outside", 2, "goal 11 -1", true, "outside the level bounds"},
        PlaceCase{"friend_outside", 4, "collectible -11 -1", true, "outside the level bounds"},
        PlaceCase{"hazard_outside", 10, "obstacle spikes.png -9 -11.5 1 0 4 64 64", true,
                  "outside the level bounds"},
        PlaceCase{"cloud_partly_outside", 11,
                  "cloud 0 c.png 9.5 -7 1 0 4 c_point -1 -0.2 c_point 1 -0.2 c_point 1 0.2 "
                  "c_point -1 0.2",
                  true, "reaches outside the level bounds"},
        PlaceCase{"shuttle_travelling_outside", 12,
                  "rotater 0 c.png -4 -7 1 0 4 5 r_point -1 -0.2 r_point 1 -0.2 r_point 1 0.2 "
                  "r_point -1 0.2",
                  true, "reaches outside the level bounds"},
        PlaceCase{"floor_past_the_bounds", 10,
                  "polygon 0 11.5 4 point -8 -0.5 point 8 -0.5 point 8 0.5 point -8 0.5", false,
                  "past the level bounds"},
        PlaceCase{"friend_high_above", 6, "collectible 3 -5", false, "out of reach"},
        PlaceCase{"goal_high_above", 2, "goal 6 -5", false, "out of reach"}),
    [](const ::testing::TestParamInfo<PlaceCase>& p) { return std::string(p.param.name); });

// Ground past the bounds (x and y from -10 to 10), set in place of the hazard:
// a face turned toward the level warns when the creature would pop before its
// core (0.4 m, and the 0.01 m skin) rests on it: its centre 0.41 m past them.
struct PastCase {
    const char* name;
    const char* polygon;
    bool warned;
};

class LevelCheckGroundPastBounds : public ::testing::TestWithParam<PastCase> {};

TEST_P(LevelCheckGroundPastBounds, WarnsOfFacesTheCreatureNeverTouches) {
    std::vector<std::string> lines = kClean;
    lines[9] = GetParam().polygon;
    int warnings = 0;
    for (const Found& f : Check(Join(lines))) {
        if (f.what.find("past the level bounds") != std::string::npos) {
            EXPECT_EQ(f.line, 10);
            EXPECT_FALSE(f.error);
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, GetParam().warned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckGroundPastBounds,
    ::testing::Values(
        // Its top at 10.8: resting on it, the centre is 0.39 m out: still alive.
        PastCase{"floor_still_reached",
                 "polygon 0 11.3 4 point -8 -0.5 point 8 -0.5 point 8 0.5 point -8 0.5", false},
        PastCase{"floor_just_past",
                 "polygon 0 11.4 4 point -8 -0.5 point 8 -0.5 point 8 0.5 point -8 0.5", true},
        PastCase{"ceiling_above",
                 "polygon 0 -11.5 4 point -8 -0.5 point 8 -0.5 point 8 0.5 point -8 0.5", true},
        PastCase{"wall_beside",
                 "polygon 11.5 0 4 point -0.5 -8 point 0.5 -8 point 0.5 8 point -0.5 8", true},
        // A cliff face running on down past the bounds faces across, not at them.
        PastCase{"cliff_going_down",
                 "polygon -9 14 4 point -1 -10 point 1 -10 point 1 10 point -1 10", false},
        // Out of sight: 9 m below the bounds.
        PastCase{"floor_out_of_sight",
                 "polygon 0 19.5 4 point -8 -0.5 point 8 -0.5 point 8 0.5 point -8 0.5", false}),
    [](const ::testing::TestParamInfo<PastCase>& p) { return std::string(p.param.name); });

// A step 2 m high (top at y 0, its edge at x 0) above a lower floor; a friend
// over the lower floor, 2.7 m across from the step's edge and 2.1 m above its
// top. Steered through the air at 4.5 m/s, a jump from the edge would hold its
// 1.8 m height out to 2.7 m across and touch it; the creature has no steering
// there: a jump off the top goes straight up, a walk wraps round the edge, and
// the jumps off the rounded edge fall short.
const char* const kStep =
    "spawn -1 -1\n"
    "goal -6 -1\n"
    "level -10 -10 10 -10 10 10 -10 10\n"
    "collectible 2.7 -2.5\n"
    "collectible -2 -1\ncollectible -3 -1\ncollectible -4 -1\ncollectible -5 -1\n"
    "polygon -4 1 4 point -4 -1 point 4 -1 point 4 1 point -4 1\n"
    "polygon 4 3 4 point -4 -1 point 4 -1 point 4 1 point -4 1\n";

TEST(LevelCheckReach, FriendAcrossFromAStepIsOutOfReachAndWarned) {
    {
        LevelReach reach(kStep);
        ASSERT_TRUE(reach.Ready());
        // From where the creature stands at the step's edge, no arc touches it.
        for (const ReachArc& arc : reach.ArcsFrom(b2Vec2(-0.5f, -1.0f))) {
            for (const b2Vec2& p : arc.centre) {
                ASSERT_GE((p - b2Vec2(2.7f, -2.5f)).Length(), kHaloRadius + kFriendRadius)
                    << "arc of kind " << static_cast<int>(arc.kind) << " from ("
                    << arc.centre.front().x << ", " << arc.centre.front().y << ") at (" << p.x
                    << ", " << p.y << ")";
            }
        }
    }
    const std::vector<Found> found = Check(kStep);
    ASSERT_EQ(found.size(), 1u) << Describe(found);
    EXPECT_EQ(found[0].line, 4);
    EXPECT_FALSE(found[0].error);
    EXPECT_NE(found[0].what.find("friend 0"), std::string::npos);
    EXPECT_NE(found[0].what.find("out of reach"), std::string::npos);
}

// A floor with a pit 3.5 m wide (x 7 to 10.5, top at y 3.5) and a hazard in
// it, as the editor's guide once cut into the first level (kept small, so that
// the reach explores it quickly), and a friend (line 4) placed by each case.
std::string Pit(const std::string& friendAt) {
    return "spawn 4.8 3.1\n"
           "goal 20 3\n"
           "level 0 -6 22 -6 22 8 0 8\n"
           "collectible " +
           friendAt +
           "\n"
           "collectible 13 3\ncollectible 14 3\ncollectible 15 3\ncollectible 16 3\n"
           "polygon 3 6.5 4 point -4 -3 point 4 -3 point 4 3 point -4 3\n"
           "polygon 16.25 6.5 4 point -5.75 -3 point 5.75 -3 point 5.75 3 point -5.75 3\n"
           "obstacle spikes.png 8.75 5 1 0 4 64 64\n";
}

struct WindowCase {
    const char* name;
    const char* friendAt;
    bool tight;  // warned about as a trick
};

class LevelCheckWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LevelCheckWindow, TightOnesAreWarned) {
    const WindowCase& c = GetParam();
    const std::vector<Found> found = Check(Pit(c.friendAt));
    std::size_t tricks = 0;
    for (const Found& f : found) {
        EXPECT_EQ(f.what.find("out of reach"), std::string::npos) << Describe(found);
        if (f.what.find("is a trick") != std::string::npos) {
            ++tricks;
            EXPECT_EQ(f.line, 4) << Describe(found);
            EXPECT_FALSE(f.error);
            EXPECT_NE(f.what.find("friend 0 at"), std::string::npos) << f.what;
        }
    }
    EXPECT_EQ(tricks, c.tight ? 1u : 0u) << Describe(found);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelCheckWindow,
                         ::testing::Values(
                             // Up and across the pit: the only jumps that touch it and live leave
                             // the pit's rounded edge while the creature turns round it, within
                             // 2 updates.
                             WindowCase{"across_the_pit_off_its_turning_edge", "8 1", true},
                             // Straight up off the floor from anywhere below it.
                             WindowCase{"above_the_floor", "3 1.5", false},
                             // Above the pit's middle, where the guide put it: walking right, the
                             // jump off the turning edge touches it within 2 updates, but Up and
                             // Right held park the creature on the edge, and its jump from there
                             // touches it whenever it comes.
                             WindowCase{"above_the_pit_from_the_parked_edge", "8.75 1.5", false}),
                         [](const ::testing::TestParamInfo<WindowCase>& p) {
                             return std::string(p.param.name);
                         });

// The arcs from the spawn over the guide's pit: the walk right's jump off the
// turning edge reaches the friend in a window of a few updates; the jump off
// the edge with Up and Right held, parked there, in a forgiving one.
TEST(LevelReachWindow, ArcsOverThePitCarryTheirWindows) {
    const std::string level = Pit("8.75 1.5");
    LevelReach reach(level);
    ASSERT_TRUE(reach.Ready());
    const std::vector<ReachTarget> targets = ReachTargets(level);
    ASSERT_EQ(targets.size(), 6u);
    EXPECT_TRUE(targets.back().finishes);
    int tight = 0;
    int forgiving = 0;
    for (const ReachArc& arc : reach.ArcsFrom(b2Vec2(4.8f, 3.1f), nullptr, &targets)) {
        bool touches = false;
        for (const b2Vec2& p : arc.centre) {
            touches = touches || targets[0].TouchedFrom(p);
        }
        if (!touches || arc.window < 0) {
            continue;  // or touched it only while popping
        }
        (arc.window < kForgivingWindow ? tight : forgiving) += 1;
    }
    EXPECT_GT(tight, 0);
    EXPECT_GT(forgiving, 0);
}

}  // namespace
