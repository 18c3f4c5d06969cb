// Friends, clouds, rotaters, animated sprites, and levels the game is not
// made for (more than five friends, no goal, no bounds).
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "play_test_support.h"

namespace play {
namespace {

constexpr float kWobbleRates[5] = {0.0005f, 0.00045f, 0.0004f, 0.0003f, 0.00035f};

struct FriendCase {
    const char* name;
    float x, y;               // where the creature starts
    std::vector<int> queued;  // friend indices queued by the first step
    std::vector<int> left;    // the numbers of the friends still in the level
    const char* counter;      // the heads-up counter's picture afterwards
};

class FriendPickup : public PlayTest, public ::testing::WithParamInterface<FriendCase> {};

TEST_P(FriendPickup, CollectsExactlyTheFriendsTouched) {
    const FriendCase& c = GetParam();
    Enter("friends.lvl");
    ASSERT_EQ(scene.friendBodies.size(), 5u);
    std::vector<b2Vec2> friendAt;
    for (b2Body* body : scene.friendBodies) {
        friendAt.push_back(body->GetPosition());
    }
    const int bodiesBefore = scene.world->GetBodyCount();
    PlaceAt(c.x, c.y);

    Step();  // the contacts begin in this step and queue the friends
    std::vector<int> queued = scene.pendingFriends;
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, c.queued);

    Step();  // and this update collects them
    EXPECT_TRUE(scene.pendingFriends.empty());
    EXPECT_EQ(scene.friendIds, c.left);
    ASSERT_EQ(scene.friendBodies.size(), c.left.size());
    EXPECT_EQ(scene.world->GetBodyCount(), bodiesBefore - static_cast<int>(c.queued.size()));
    // Every list stays aligned: body, picture and wobble slot of each friend left.
    ASSERT_EQ(scene.layers[3].size(), c.left.size() + 1);
    ASSERT_EQ(scene.friendWobbleRates.size(), c.left.size());
    for (std::size_t i = 0; i < c.left.size(); ++i) {
        const int id = c.left[i];
        const b2Vec2 at = scene.friendBodies[i]->GetPosition();
        EXPECT_EQ(at, friendAt[static_cast<std::size_t>(id)]) << "friend " << id;
        EXPECT_NEAR(scene.layers[3][i].getPosition().x, at.x * 100.0f, 0.01f) << "friend " << id;
        EXPECT_NEAR(std::fabs(scene.friendWobbleRates[i]), kWobbleRates[id], 1e-9f)
            << "friend " << id;
    }
    const LevelRecord& record = progressTable.records[0][0];
    for (int id = 0; id < 5; ++id) {
        const bool collected = std::find(c.left.begin(), c.left.end(), id) == c.left.end();
        EXPECT_EQ(record.friendsCollected[id], collected) << "friend " << id;
    }
    EXPECT_EQ(scene.friendCounter.getTexture(), GetImage(c.counter));
    if (!c.queued.empty()) {
        EXPECT_EQ(scene.popSprite.sprite.getColor().a, 255);  // the pop shows
    }
}

INSTANTIATE_TEST_SUITE_P(
    Friends, FriendPickup,
    ::testing::Values(
        // Spawned on friend 2: halo and core begin touching it in the same step.
        FriendCase{"halo_and_core_in_one_step",
                   6.0f,
                   0.0f,
                   {2},
                   {0, 1, 3, 4},
                   "Common/friend-bubble-1.png"},
        FriendCase{
            "two_friends_in_one_step", 9.7f, 0.0f, {3, 4}, {0, 1, 2}, "Common/friend-bubble-2.png"},
        FriendCase{
            "none_within_reach", -10.0f, 0.0f, {}, {0, 1, 2, 3, 4}, "Common/friend-bubble.png"}),
    [](const ::testing::TestParamInfo<FriendCase>& p) { return p.param.name; });

// Each pickup shrinks the lists, so a friend's place in them stops being its
// number after the first: the flag set must be the friend's own.
TEST_F(PlayTest, FriendsCollectedOutOfOrderEachSetTheirOwnFlag) {
    Enter("friends.lvl");
    const LevelRecord& record = progressTable.records[0][0];
    struct Pickup {
        int id;
        float x;  // a place touching this friend and no other
    };
    bool collected[5] = {};
    for (const Pickup& p :
         {Pickup{2, 6.0f}, Pickup{4, 11.0f}, Pickup{0, 0.0f}, Pickup{3, 8.4f}, Pickup{1, 3.0f}}) {
        PlaceAt(p.x, 0.0f);
        Step(2);  // the contact queues the friend, the next update collects it
        collected[p.id] = true;
        for (int id = 0; id < 5; ++id) {
            EXPECT_EQ(record.friendsCollected[id], collected[id])
                << "friend " << id << " after friend " << p.id;
        }
    }
    EXPECT_TRUE(scene.friendBodies.empty());
}

TEST_F(PlayTest, CollectingTheLastFriendShowsTheFullCounter) {
    Enter("friends.lvl");
    for (float x : {0.0f, 3.0f, 6.0f, 9.7f}) {
        PlaceAt(x, 0.0f);
        Step(2);
    }
    EXPECT_TRUE(scene.friendBodies.empty());
    EXPECT_EQ(scene.friendCounter.getTexture(), GetImage("Common/friend-bubble-5.png"));
}

TEST_F(PlayTest, FriendsPastTheFifthAreCollectedWithoutAFlag) {
    Enter("seven-friends.lvl");
    ASSERT_EQ(scene.friendBodies.size(), 7u);
    ASSERT_GE(scene.friendWobbleRates.size(), 7u);
    PlaceAt(3.0f, -5.0f);  // friend 6
    Step(2);
    EXPECT_EQ(scene.friendIds, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (bool flag : progressTable.records[0][0].friendsCollected) {
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(scene.friendCounter.getTexture(), GetImage("Common/friend-bubble.png"));
    EXPECT_EQ(scene.layers[3].size(), 6u);
    Step(100);  // the wobble runs over every friend left, and it falls onto friend 1
    EXPECT_EQ(scene.friendIds, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_TRUE(progressTable.records[0][0].friendsCollected[1]);
    EXPECT_EQ(scene.layers[3].size(), 5u);
}

TEST_F(PlayTest, ACloudFadesAfterAJumpOffItAndComesBackOnRestart) {
    Enter("cloud.lvl");
    ASSERT_EQ(scene.clouds.size(), 1u);
    const Cloud& cloud = *scene.clouds[0];
    Step(40);
    ASSERT_TRUE(scene.onSurface);
    EXPECT_FALSE(cloud.touched);
    Press("jump");
    ASSERT_TRUE(StepUntil([&] { return cloud.touched; }, 60));  // the halo left it
    EXPECT_TRUE(cloud.body->IsEnabled());
    Step();
    EXPECT_FALSE(cloud.body->IsEnabled());  // no longer solid
    Step(24);
    EXPECT_EQ(cloud.sprite.getColor().a, 5);
    Step();
    EXPECT_EQ(cloud.sprite.getColor().a, 0);  // gone after 26 updates
    // It no longer carries the creature: it falls through to the floor below.
    ASSERT_TRUE(StepUntil([&] { return Position().y > 10.0f; }, 240));

    scene.Activate();
    EXPECT_FALSE(cloud.touched);
    EXPECT_TRUE(cloud.body->IsEnabled());
    EXPECT_EQ(cloud.sprite.getColor(), sf::Color::White);
    Step(40);
    EXPECT_NEAR(Position().y, 5.0f - 0.41f, 0.01f);  // standing on it again
}

TEST_F(PlayTest, LeavingACloudWithoutAJumpLeavesItUntouched) {
    Enter("cloud.lvl");
    const Cloud& cloud = *scene.clouds[0];
    Step(40);
    ASSERT_TRUE(scene.onSurface);
    // Carried off it (the creature clings around edges, so it never simply
    // walks off): the contact ends while no jump is under way.
    scene.playerBody->SetTransform(b2Vec2(10.0f, 0.0f), 0.0f);
    Step(30);
    EXPECT_FALSE(cloud.touched);
    EXPECT_EQ(cloud.sprite.getColor().a, 255);
    EXPECT_TRUE(cloud.body->IsEnabled());
}

TEST_F(PlayTest, ARotaterShuttlesWithinItsRangeAndRestartsAfterADeath) {
    Enter("rotater.lvl");
    ASSERT_EQ(scene.rotaters.size(), 1u);
    b2Body* body = scene.rotaters[0]->body;
    float lowest = 0.0f, highest = 0.0f;
    int crossings = 0;
    float previous = body->GetPosition().x;
    for (int i = 0; i < 1000; ++i) {  // two full round trips of 8 s
        Step();
        const float x = body->GetPosition().x;
        EXPECT_EQ(body->GetPosition().y, 0.0f);
        if (i == 0) {
            EXPECT_GT(x, previous);  // off to the right first
        }
        if ((previous < 0.0f) != (x < 0.0f)) {
            ++crossings;
        }
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        previous = x;
    }
    EXPECT_GT(highest, 2.0f);
    EXPECT_LE(highest, 2.0f + 2.0f * kDt);
    EXPECT_LT(lowest, -2.0f);
    EXPECT_GE(lowest, -2.0f - 2.0f * kDt);
    EXPECT_GE(crossings, 3);

    // Out of the bounds: the level restarts, the rotater from its origin.
    scene.playerBody->SetTransform(b2Vec2(20.0f, 20.0f), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return scene.dying; }, 5));
    ASSERT_TRUE(StepUntil([&] { return !scene.dying; }, 200));
    // Activate put it at the origin moving right; the update's step moved it.
    EXPECT_NEAR(body->GetPosition().x, kDt, 1e-5f);
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(1.0f, 0.0f));
}

TEST_F(PlayTest, ALevelWithoutGoalAndBoundsRunsAndFinishes) {
    Enter("bare.lvl");
    EXPECT_EQ(scene.goalBody, nullptr);
    EXPECT_EQ(scene.boundsBody, nullptr);
    Step(60);
    EXPECT_TRUE(scene.onSurface);
    EXPECT_FALSE(scene.dying);
    scene.playerBody->SetTransform(b2Vec2(0.0f, 50.0f), 0.0f);  // nowhere to leave
    Step(60);
    EXPECT_FALSE(scene.dying);
    // A finish without a goal body still runs its course to the next level.
    scene.goalReached = true;
    ASSERT_TRUE(StepUntil([&] { return progressTable.records[0][0].completed; }, 200));
    EXPECT_EQ(scene.loadedLevelPath, "01/01_02.lvl");
}

// The level file keeps bodies within 10000 m of the origin, but the creature
// can still end up where floats are coarse: there a ray's two ends, meant to
// lie apart, round to the same value, and the physics can fling the creature
// to infinity. Ground that far out (built here past the loader) must leave
// the feet and the ground scan without a ray of no length or a NaN normal.
TEST_F(PlayTest, PlaySurvivesGroundWhereFloatsAreCoarse) {
    Enter("bare.lvl");
    for (const float x : {0.0f, 0.5f}) {
        b2BodyDef def;
        def.position.Set(x, -3.4e38f);
        b2PolygonShape box;
        box.SetAsBox(1.0f, 1.0f);
        scene.world->CreateBody(&def)->CreateFixture(&box, 0.0f);
    }
    PlaceAt(0.0f, -3.4e38f);
    Hold({"moveRight"});
    Step(30);
    Press("jump");
    Hold({"moveUp"});
    Step(30);
    Hold({"moveLeft", "moveDown"});
    Step(60);
    EXPECT_EQ(sceneStack.Top(), &scene);
    EXPECT_TRUE(scene.groundNormal.IsValid());
}

struct AnimationCase {
    const char* name;
    int frameCount, ticksPerFrame;
    bool looping;
    std::vector<int> frames;  // currentFrame after each step
};

class AnimationStep : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AnimationStep, ShowsTheFrames) {
    const AnimationCase& c = GetParam();
    AnimatedSprite sprite;
    sprite.frameCount = c.frameCount;
    sprite.ticksPerFrame = c.ticksPerFrame;
    sprite.looping = c.looping;
    sprite.frameWidth = 128;
    sprite.frameHeight = 64;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        sprite.Step();
        EXPECT_EQ(sprite.currentFrame, c.frames[i]) << "step " << i + 1;
    }
    EXPECT_EQ(sprite.sprite.getTextureRect(), sf::IntRect(128 * sprite.currentFrame, 0, 128, 64));
    EXPECT_EQ(sprite.sprite.getOrigin(), sf::Vector2f(64.0f, 32.0f));
}

// A sheet whose frames are absurdly wide (bad level data) shows a clamped
// rectangle instead of overflowing.
TEST(AnimationStepBadData, HugeFramesDoNotOverflow) {
    AnimatedSprite sprite;
    sprite.frameCount = 1000;
    sprite.ticksPerFrame = 1;
    sprite.looping = true;
    sprite.frameWidth = 2000000000;
    sprite.frameHeight = 2000000000;
    sprite.row = 3;
    for (int i = 0; i < 4; ++i) {
        sprite.Step();
    }
    EXPECT_EQ(sprite.currentFrame, 4);
    EXPECT_EQ(sprite.sprite.getTextureRect().left, INT_MAX);
    EXPECT_EQ(sprite.sprite.getTextureRect().top, INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AnimationStep,
    ::testing::Values(
        // The first step already advances; the pop stops on its last frame.
        AnimationCase{"pop_once", 5, 5, false, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3,
                                                3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4}},
        AnimationCase{"hazard_loop", 2, 2, true, {1, 1, 0, 0, 1, 1, 0}},
        // Bad level data: no frames, or no updates per frame.
        AnimationCase{"no_frames", 0, 8, true, {0, 0, 0}},
        AnimationCase{"no_rate", 3, 0, true, {1, 2, 0, 1}}),
    [](const ::testing::TestParamInfo<AnimationCase>& p) { return p.param.name; });

}  // namespace
}  // namespace play
