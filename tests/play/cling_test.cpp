// Clinging, steering, jumping and the creature's pose, on the surfaces fixture.
#include <SFML/Audio/SoundBuffer.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/stick.h"
#include "play_test_support.h"

namespace play {
namespace {

struct ClingCase {
    const char* name;
    float x, y;  // where the creature starts: 0.45 m from the surface
    std::vector<const char*> held;
    b2Vec2 velocity;           // what the clinging sets
    sf::Vector2f stick{0, 0};  // joystick 0, on its -100..100 scale
};

class ClingVelocity : public PlayTest, public ::testing::WithParamInterface<ClingCase> {};

// The velocity set by a clinging update shows untouched after the step as long
// as only the halo overlaps the surface (the core is still 0.1 m off it); the
// step adds one update of gravity.
TEST_P(ClingVelocity, IsSurfaceVelocityPlusSteeringPlusInwardPull) {
    const ClingCase& c = GetParam();
    Enter("surfaces.lvl");
    PlaceAt(c.x, c.y);
    Hold(c.held);
    PlaceStick(c.stick);
    // The first clinging update still steers with the ground normal of the
    // update before (none yet); the second is the steady one.
    ASSERT_TRUE(StepUntil([&] { return scene.onSurface; }, 5));
    Step();
    ASSERT_TRUE(scene.onSurface);
    ASSERT_FALSE(scene.jumping);
    const b2Vec2 v = Velocity() - b2Vec2(0.0f, kGravityStep);
    ReleaseStick();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ClingVelocity,
    ::testing::Values(
        ClingCase{"floor_no_key", 0.0f, 4.45f, {}, {0.0f, 5.5f}},
        ClingCase{"floor_right", 0.0f, 4.45f, {"moveRight"}, {4.5f, 5.5f}},
        ClingCase{"floor_opposite_keys", 0.0f, 4.45f, {"moveLeft", "moveRight"}, {0.0f, 5.5f}},
        ClingCase{"wall_no_key", 20.45f, 0.0f, {}, {5.5f, 0.0f}},
        ClingCase{"wall_up", 20.45f, 0.0f, {"moveUp"}, {5.5f, -4.5f}},
        ClingCase{"ceiling_no_key", 40.0f, -4.45f, {}, {0.0f, -5.5f}},
        ClingCase{"moving_floor", 60.0f, 4.45f, {}, {1.0f, 5.5f}},
        // The stick steers beyond 30 either way, one step as a key does.
        ClingCase{"floor_stick_right", 0.0f, 4.45f, {}, {4.5f, 5.5f}, {100.0f, 0.0f}},
        ClingCase{"floor_stick_just_right", 0.0f, 4.45f, {}, {4.5f, 5.5f}, {30.5f, 0.0f}},
        ClingCase{"floor_stick_in_dead_zone", 0.0f, 4.45f, {}, {0.0f, 5.5f}, {30.0f, -30.0f}},
        ClingCase{"floor_stick_left", 0.0f, 4.45f, {}, {-4.5f, 5.5f}, {-31.0f, 0.0f}},
        // Stick and key the same way count once after normalising.
        ClingCase{
            "floor_stick_and_key_right", 0.0f, 4.45f, {"moveRight"}, {4.5f, 5.5f}, {100.0f, 0.0f}},
        ClingCase{
            "floor_stick_against_key", 0.0f, 4.45f, {"moveLeft"}, {0.0f, 5.5f}, {100.0f, 0.0f}},
        // Diagonal: (1, -1) normalised, 4.5 / sqrt 2 each way, less the normal.
        ClingCase{"floor_stick_up_right",
                  0.0f,
                  4.45f,
                  {},
                  {3.1819805f, 5.5f - 3.1819805f},
                  {100.0f, -100.0f}},
        ClingCase{"wall_stick_up", 20.45f, 0.0f, {}, {5.5f, -4.5f}, {0.0f, -31.0f}}),
    [](const ::testing::TestParamInfo<ClingCase>& p) { return p.param.name; });

TEST_F(PlayTest, RestsOnAFloorWithNoKeyHeld) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(60);
    const b2Vec2 settled = Position();
    Step(60);
    EXPECT_NEAR(Position().x, settled.x, 1e-4f);
    EXPECT_NEAR(Position().y, settled.y, 1e-4f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 5.0f - 0.41f, 0.01f);  // core on the floor's skin
    EXPECT_TRUE(scene.onSurface);
    EXPECT_NEAR(scene.groundNormal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(scene.groundNormal.y, -1.0f, 1e-5f);
}

TEST_F(PlayTest, ClimbsAWallWithMoveUp) {
    Enter("surfaces.lvl");
    PlaceAt(20.45f, 0.0f);
    Hold({"moveUp"});
    Step(60);
    EXPECT_LT(Position().y, -1.0f);                   // a second of climbing
    EXPECT_NEAR(Position().x, 21.0f - 0.41f, 0.02f);  // core against the wall
    EXPECT_NEAR(scene.groundNormal.x, -1.0f, 1e-4f);
    EXPECT_TRUE(scene.onSurface);
}

TEST_F(PlayTest, JumpsStraightOffAFloorOnceUntilItLands) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(60);

    Press("jump");
    Events();
    EXPECT_TRUE(scene.jumping);
    EXPECT_NEAR(scene.jumpVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(scene.jumpVelocity.y, -6.0f, 1e-5f);
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Velocity().y, -6.0f, 1e-5f);
    FinishUpdate();
    // No clinging while jumping: only gravity acts on the way up.
    EXPECT_NEAR(Velocity().y, -6.0f + kGravityStep, 1e-4f);

    Step(10);
    const b2Vec2 before = Velocity();
    Press("jump");
    Events();
    EXPECT_EQ(Velocity().x, before.x);  // refused in the air
    EXPECT_EQ(Velocity().y, before.y);
    FinishUpdate();

    ASSERT_TRUE(StepUntil([&] { return !scene.jumping; }, 120));
    Step(20);
    Press("jump");
    Events();
    EXPECT_TRUE(scene.jumping);
    EXPECT_NEAR(Velocity().y, -6.0f, 1e-5f);
    FinishUpdate();
}

// Clinging to a wall down at its foot, a jump pushes the creature along the
// floor it still touches. With no new contact to land on, it used to slide on
// out of control; now the jump ends on the floor and steering works again.
TEST_F(PlayTest, AJumpOffAWallAtItsFootEndsOnTheFloor) {
    Enter("wall-foot.lvl");
    PlaceAt(7.0f, 4.45f);
    Hold({"moveRight"});
    Step(40);  // into the corner: the floor still holds
    Press("jump");
    Step();
    ASSERT_TRUE(StepUntil([&] { return !scene.jumping; }, 120));
    Hold({"moveUp"});
    Step(30);
    Hold({"moveDown"});
    Step(60);  // back down to the foot, clinging to the wall
    ASSERT_NEAR(scene.groundNormal.x, -1.0f, 1e-3f);
    ASSERT_LT(Position().y, 5.0f);
    Hold({});

    Press("jump");
    Step();
    EXPECT_LT(Velocity().x, -1.0f);  // pushed off the wall
    // Once the jump has ended, the steering is taken afresh: nothing pulls
    // the creature back toward the wall it left.
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_LT(Velocity().x, 0.1f) << "update " << i + 1 << " after the jump";
    }
    EXPECT_FALSE(scene.jumping);
    EXPECT_NEAR(scene.groundNormal.y, -1.0f, 1e-3f);
    EXPECT_GT(Position().x, 7.0f);  // not slid away
    Hold({"moveLeft"});
    Step(30);
    EXPECT_NEAR(Velocity().x, -4.5f, 0.05f);
}

// The landing sound gets a long silent buffer, so that "playing" lasts until a
// test stops it; false when there is no audio device to play it on.
bool ListenForLandings(LevelScene& scene) {
    static sf::SoundBuffer silence;
    if (silence.getSampleCount() == 0) {
        const std::vector<sf::Int16> samples(44100 * 10, 0);
        silence.loadFromSamples(samples.data(), samples.size(), 1, 44100);
    }
    scene.landSound.setBuffer(silence);
    scene.landSound.play();
    const bool heard = scene.landSound.getStatus() == sf::Sound::Playing;
    scene.landSound.stop();
    if (!heard) {
        scene.landSound.resetBuffer();
    }
    return heard;
}

// How a jump ends: with a landing, heard, when the creature comes down onto
// something; or, silently, at once on the floor its core never left. Updates
// are counted from the jump to the first update that finds it over.
struct JumpEndCase {
    const char* name;
    const char* fixture;
    float gravity;  // m/s2, downward
    float x, y;     // where the creature is placed
    int settle;     // updates clinging there before the jump
    bool heard;     // ended by a landing
    int minUpdates, maxUpdates;
    float minTravel;  // metres between the jump and its end, at least
    float rise;       // metres above the start at the top of the jump (0: not measured)
};

class JumpEnd : public PlayTest, public ::testing::WithParamInterface<JumpEndCase> {};

TEST_P(JumpEnd, EndsWhereTheGamesRulesSay) {
    const JumpEndCase& c = GetParam();
    Enter(c.fixture);
    if (!ListenForLandings(scene)) {
        GTEST_SKIP() << "no audio device (set ALSOFT_DRIVERS=null)";
    }
    scene.world->SetGravity(b2Vec2(0.0f, c.gravity));
    PlaceAt(c.x, c.y);
    Hold({});
    Step(c.settle);
    ASSERT_TRUE(scene.onSurface);
    ASSERT_FALSE(scene.jumping);
    const b2Vec2 start = Position();

    Press("jump");
    float top = start.y;
    int updates = 0;
    while (updates < 300) {
        Step();
        ++updates;
        top = std::min(top, Position().y);
        if (!scene.jumping) {
            break;
        }
    }
    EXPECT_FALSE(scene.jumping);
    EXPECT_GE(updates, c.minUpdates);
    EXPECT_LE(updates, c.maxUpdates);
    EXPECT_GE((Position() - start).Length(), c.minTravel);
    EXPECT_EQ(scene.landSound.getStatus() == sf::Sound::Playing, c.heard);
    if (c.rise > 0.0f) {
        EXPECT_NEAR(start.y - top, c.rise, 0.08f);
    }
    scene.landSound.stop();
    scene.landSound.resetBuffer();
}

// A jump of 6 m/s straight up rises 36 / (2 g) (less half an update's travel)
// and comes back to where the halo meets the floor again, 0.2 m above the
// rest, after (6 + sqrt(36 - 0.4 g)) / g seconds. Off the wall, 0.1 m above
// the floor, the creature drops onto it in sqrt(2 x 0.1 / 10) s, about 8
// updates, flying 6 m/s along it.
INSTANTIATE_TEST_SUITE_P(
    Rule, JumpEnd,
    ::testing::Values(JumpEndCase{"wall_at_its_foot", "wall-foot.lvl", 10.0f, 8.59f, 4.59f, 60,
                                  false, 1, 5, 0.1f, 0.0f},
                      JumpEndCase{"wall_a_little_above_the_floor", "wall-foot.lvl", 10.0f, 8.59f,
                                  4.49f, 3, true, 6, 11, 0.6f, 0.0f},
                      JumpEndCase{"floor_gravity_10", "surfaces.lvl", 10.0f, 0.0f, 4.45f, 60, true,
                                  68, 72, 0.0f, 1.75f},
                      JumpEndCase{"floor_gravity_15", "surfaces.lvl", 15.0f, 0.0f, 4.45f, 60, true,
                                  45, 48, 0.0f, 1.15f},
                      JumpEndCase{"floor_gravity_6", "surfaces.lvl", 6.0f, 0.0f, 4.45f, 60, true,
                                  116, 120, 0.0f, 2.95f}),
    [](const ::testing::TestParamInfo<JumpEndCase>& p) { return p.param.name; });

// The test stops the sound after the landing and watches that nothing starts
// it again.
TEST_F(PlayTest, ALandingIsHeardOnce) {
    Enter("surfaces.lvl");
    if (!ListenForLandings(scene)) {
        GTEST_SKIP() << "no audio device (set ALSOFT_DRIVERS=null)";
    }

    PlaceAt(0.0f, 4.45f);
    Step(30);
    EXPECT_EQ(scene.landSound.getStatus(), sf::Sound::Stopped);  // no jump, no landing
    Press("jump");
    Step();
    ASSERT_TRUE(StepUntil([&] { return !scene.jumping; }, 120));
    EXPECT_EQ(scene.landSound.getStatus(), sf::Sound::Playing);  // the halo's landing
    scene.landSound.stop();
    Step(30);  // the core touches down as well
    EXPECT_EQ(scene.landSound.getStatus(), sf::Sound::Stopped);
    scene.landSound.resetBuffer();
}

struct PoseCase {
    const char* name;
    float x, y;
    float bodyDegrees;  // the ellipse's +x axis along the ground normal
    float eyesDegrees;  // the eyes' top along the ground normal
};

class CreaturePose : public PlayTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(CreaturePose, TurnsAwayFromTheSurface) {
    const PoseCase& c = GetParam();
    Enter("surfaces.lvl");
    PlaceAt(c.x, c.y);
    Step(40);
    ASSERT_TRUE(scene.onSurface);
    EXPECT_NEAR(scene.bodyShape.getRotation(), c.bodyDegrees, 0.01f);
    EXPECT_NEAR(scene.eyesSprite.getRotation(), c.eyesDegrees, 0.01f);
    EXPECT_NEAR(scene.pupilsSprite.getRotation(), c.eyesDegrees, 0.01f);
    EXPECT_EQ(scene.feetShape.getFillColor(), sf::Color(112, 83, 121, 255));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, CreaturePose,
                         ::testing::Values(PoseCase{"floor", 0.0f, 4.45f, 270.0f, 0.0f},
                                           PoseCase{"wall_on_the_right", 20.45f, 0.0f, 180.0f,
                                                    270.0f},
                                           PoseCase{"ceiling", 40.0f, -4.45f, 90.0f, 180.0f}),
                         [](const ::testing::TestParamInfo<PoseCase>& p) { return p.param.name; });

TEST_F(PlayTest, StandingOnAFloorTheFeetReachItAndThePupilsLookDown) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(60);
    // The pose is taken before the step moves the body: compare with the
    // position the update started from, which on a resting floor is the same.
    const b2Vec2 c = scene.playerBody->GetWorldCenter();
    const sf::ConvexShape& feet = scene.feetShape;
    ASSERT_EQ(feet.getPointCount(), 5u);
    EXPECT_NEAR(feet.getPoint(0).x, (c.x + 0.465f) * 100.0f, 0.1f);
    EXPECT_NEAR(feet.getPoint(0).y, (c.y - 0.1395f) * 100.0f, 0.1f);
    EXPECT_NEAR(feet.getPoint(4).x, (c.x - 0.465f) * 100.0f, 0.1f);
    EXPECT_NEAR(feet.getPoint(4).y, (c.y - 0.1395f) * 100.0f, 0.1f);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_NEAR(feet.getPoint(i).y, 500.0f, 0.1f) << "point " << i << " on the floor";
    }
    EXPECT_GT(feet.getPoint(1).x, feet.getPoint(2).x);
    EXPECT_GT(feet.getPoint(2).x, feet.getPoint(3).x);
    // No key: steer (0, 4.5) plus 3 x (0, -1), times 0.012 m: 1.8 px down.
    const sf::Vector2f eyes = scene.eyesSprite.getPosition();
    const sf::Vector2f pupils = scene.pupilsSprite.getPosition();
    EXPECT_NEAR(pupils.x - eyes.x, 0.0f, 0.01f);
    EXPECT_NEAR(pupils.y - eyes.y, 1.8f, 0.01f);
}

TEST_F(PlayTest, FeetRaysWithoutAGroundNormalEndAndKeepTheFeet) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(30);
    const sf::Vector2f before = scene.feetShape.getPoint(1);
    // A surface point at the very centre would give a zero normal: every ray
    // would have zero length and the sweeps would never meet anything.
    scene.footNormal.SetZero();
    scene.CastFeetRays();
    EXPECT_EQ(scene.feetShape.getPoint(1), before);
}

TEST_F(PlayTest, InTheAirTheFeetHideAndTheBodyKeepsItsTurn) {
    Enter("surfaces.lvl");
    PlaceAt(20.45f, 0.0f);  // on the wall
    Step(30);
    const float turned = scene.bodyShape.getRotation();
    Press("jump");
    Step(10);
    EXPECT_EQ(scene.feetShape.getFillColor().a, 0);
    EXPECT_EQ(scene.bodyShape.getRotation(), turned);
    EXPECT_LT(Position().x, 20.0f);  // flew off the wall
}

}  // namespace
}  // namespace play
