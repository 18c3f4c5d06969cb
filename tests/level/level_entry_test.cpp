/*
 * Enters small levels written as text into a temporary folder and checks what the global
 * levelScene holds afterwards. A test may first write its own level file or mark friends as
 * collected in progressTable, because entry reads both. Enter then gets the level and the binding
 * file, and some tests go on to run updates, or to exit and enter again to see that nothing of the
 * old level is left. Since the scene and the progress table are shared by all tests, the fixture
 * starts from an empty table and, at the end, leaves any level still open before putting the saved
 * table back.
 */
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "level/contact_listener.h"
#include "level_test_support.h"
#include "shell/progress.h"

namespace {

// A level of five friends, each with its bubble first in layer 3.
const char* const kFiveFriends =
    "background 10 20 30\n"
    "spawn 0 0\n"
    "goal 8 0\n"
    "level -10 -10 10 -10 10 10 -10 10\n"
    "collectible 1 -1\ncollectible 2 -1\ncollectible 3 -1\ncollectible 4 -1\ncollectible 5 -1\n"
    "image 3 b.png 1 -1 0 1\nimage 3 b.png 2 -1 0 1\nimage 3 b.png 3 -1 0 1\n"
    "image 3 b.png 4 -1 0 1\nimage 3 b.png 5 -1 0 1\n"
    "image 3 rock.png 0 3 0 1\nimage 0 sky.png 0 0 0 1\n"
    "polygon 0 1 4 point -5 0 point 5 0 point 5 1 point -5 1\n"
    "cloud 0 c.png 3 -3 1 0 3 c_point 0 0 c_point 1 0 c_point 0 1\n"
    "sound 0 s.wav 0 0\n";

// Gives each test an empty progress table and the five-friend level as 01/01_01.lvl, which a test
// may overwrite before entering.
class LevelEntryTest : public InTempDir {
  protected:
    void SetUp() override {
        // Comes first, so that the level written below goes into the temporary folder.
        InTempDir::SetUp();
        saved = progressTable;
        progressTable = ProgressTable{};
        // Chapter and level count from 1 while the records count from 0, so this pair selects
        // records[0][0], the one Record returns.
        progressTable.currentChapter = 1;
        progressTable.currentLevel = 1;
        Write("01/01_01.lvl", kFiveFriends);
    }
    void TearDown() override {
        // A test may have left the level already; Exit sets the world to null, which is how that
        // is told.
        if (levelScene.world != nullptr) {
            levelScene.Exit();
        }
        progressTable = saved;
        InTempDir::TearDown();
    }

    LevelRecord& Record() { return progressTable.records[0][0]; }

    ProgressTable saved;
};

// Adds up the pictures of all layers. For the five-friend level that is five bubbles, the rock and
// the sky, 7 in all; the cloud's picture is not among them.
std::size_t Pictures() {
    std::size_t n = 0;
    for (const auto& layer : levelScene.layers) {
        n += layer.size();
    }
    return n;
}

TEST_F(LevelEntryTest, ExitEmptiesAndEnteringAgainBuildsTheSameLevel) {
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    ASSERT_NE(levelScene.world, nullptr);
    ASSERT_NE(levelScene.contactListener, nullptr);
    EXPECT_NE(levelScene.playerBody, nullptr);
    EXPECT_EQ(levelScene.levelPath, "01/01_01.lvl");
    EXPECT_EQ(levelScene.loadedLevelPath, "01/01_01.lvl");
    EXPECT_EQ(levelScene.inputFile, "Game/level.input");
    // Kept to compare with the second entry.
    const int bodies = levelScene.world->GetBodyCount();
    EXPECT_EQ(bodies, 1 + 1 + 5 + 1 + 1 + 1);  // goal, bounds, friends, polygon, cloud, creature
    EXPECT_EQ(Pictures(), 7u);
    EXPECT_EQ(levelScene.friendBodies.size(), 5u);
    EXPECT_EQ(levelScene.friendWobbleRates.size(), 5u);
    // The level text gives three numbers only; the full opacity is added on loading.
    EXPECT_EQ(levelScene.backgroundColour, sf::Color(10, 20, 30, 255));

    levelScene.Exit();
    EXPECT_EQ(levelScene.world, nullptr);
    EXPECT_EQ(levelScene.contactListener, nullptr);
    EXPECT_EQ(levelScene.playerBody, nullptr);
    EXPECT_EQ(levelScene.goalBody, nullptr);
    EXPECT_EQ(levelScene.boundsBody, nullptr);
    EXPECT_EQ(Pictures(), 0u);
    EXPECT_TRUE(levelScene.friendBodies.empty());
    EXPECT_TRUE(levelScene.friendIds.empty());
    EXPECT_TRUE(levelScene.polygons.empty());
    EXPECT_TRUE(levelScene.clouds.empty());
    EXPECT_TRUE(levelScene.levelSounds.empty());
    // Loading a binding file adds to the keys already there, so actions left over would be bound
    // twice on the next entry.
    EXPECT_TRUE(inputBindings.actions.empty());

    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    // Anything that survived Exit would show here as a larger count, such as 14 pictures instead
    // of 7.
    EXPECT_EQ(levelScene.world->GetBodyCount(), bodies);
    EXPECT_EQ(Pictures(), 7u);
    EXPECT_EQ(levelScene.friendBodies.size(), 5u);
    EXPECT_EQ(levelScene.levelSounds.size(), 1u);
}

// Friends are numbered from 0 in the order of the level file. The counter picture goes by how many
// are collected, not by which: friends 1 and 3 give friend-bubble-2.png.
struct FriendCase {
    const char* name;
    std::vector<int> collectedBefore;
    std::vector<int> left;
    const char* counter;
};

// WithParamInterface adds the rows to a fixture that already has a base class of its own.
class FriendsOnEntryTest : public LevelEntryTest,
                           public ::testing::WithParamInterface<FriendCase> {};

// Friends collected on an earlier visit are gone again; the others keep their
// pictures in order.
TEST_P(FriendsOnEntryTest, CollectedFriendsAreRemoved) {
    const FriendCase& c = GetParam();
    for (int id : c.collectedBefore) {
        // Has to be set before Enter, since entry is what removes the collected friends.
        Record().friendsCollected[id] = true;
    }
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    EXPECT_EQ(levelScene.friendIds, c.left);
    // This check and the next stop the test if a list is too short for the loop to index.
    ASSERT_EQ(levelScene.friendBodies.size(), c.left.size());
    ASSERT_GE(levelScene.layers[3].size(), c.left.size());
    for (std::size_t i = 0; i < c.left.size(); ++i) {
        // Friend n stands at x = n + 1 in the level text, and pictures are placed at 100 times the
        // body's position: friend 2 has its body at 3 and its bubble at 300. Bodies and bubbles
        // must keep the same index after a removal.
        const float x = static_cast<float>(c.left[i] + 1);
        EXPECT_EQ(levelScene.friendBodies[i]->GetPosition().x, x);
        EXPECT_EQ(levelScene.layers[3][i].getPosition().x, x * 100.0f);
    }
    EXPECT_EQ(levelScene.layers[3].size(), c.left.size() + 1);  // the rock stays
    EXPECT_EQ(levelScene.friendWobbleRates.size(), 5u - c.collectedBefore.size());
    // Compares addresses, which works because GetImage gives the same texture again for the same
    // name.
    EXPECT_EQ(levelScene.friendCounter.getTexture(), GetImage(c.counter));
    // The full level has 10 bodies and each collected friend takes one away, so OneAndThree leaves
    // 8.
    EXPECT_EQ(levelScene.world->GetBodyCount(), 10 - static_cast<int>(c.collectedBefore.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FriendsOnEntryTest,
    ::testing::Values(FriendCase{"None", {}, {0, 1, 2, 3, 4}, "Common/friend-bubble.png"},
                      FriendCase{"OneAndThree", {1, 3}, {0, 2, 4}, "Common/friend-bubble-2.png"},
                      FriendCase{"Last", {4}, {0, 1, 2, 3}, "Common/friend-bubble-1.png"},
                      FriendCase{"All", {0, 1, 2, 3, 4}, {}, "Common/friend-bubble-5.png"}),
    [](const ::testing::TestParamInfo<FriendCase>& p) { return p.param.name; });

TEST_F(LevelEntryTest, FewerFriendsLooksOnlyAtThoseThatExist) {
    Write("01/01_01.lvl",
          "collectible 1 0 collectible 2 0 image 3 b.png 1 0 0 1 image 3 b.png 2 0 0 1");
    // Sets all five flags though the level has two friends, so three of them belong to nobody.
    for (bool& flag : Record().friendsCollected) {
        flag = true;
    }
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    EXPECT_TRUE(levelScene.friendBodies.empty());
    EXPECT_EQ(levelScene.friendCounter.getTexture(), GetImage("Common/friend-bubble-5.png"));
    // There are five wobble slots even for two friends, and each friend removed takes its own
    // away: 5 - 2 = 3. The counter still shows five, as it goes by the flags.
    EXPECT_EQ(levelScene.friendWobbleRates.size(), 3u);
}

// Friends past the fifth have a wobble slot each and no progress flag.
TEST_F(LevelEntryTest, MoreThanFiveFriends) {
    std::string text;
    for (int i = 0; i < 7; ++i) {
        text += "collectible " + std::to_string(i) + " 0 ";
    }
    for (int i = 0; i < 7; ++i) {
        text += "image 3 b.png " + std::to_string(i) + " 0 0 1 ";
    }
    Write("01/01_01.lvl", text);
    // Taking out a friend near the front moves the later ones down a place, in the wobble lists as
    // well.
    Record().friendsCollected[1] = true;
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    EXPECT_EQ(levelScene.friendIds, (std::vector<int>{0, 2, 3, 4, 5, 6}));
    ASSERT_EQ(levelScene.friendWobbleRates.size(), 6u);
    EXPECT_EQ(levelScene.friendStretchX.size(), 6u);
    EXPECT_EQ(levelScene.friendStretchY.size(), 6u);
    // Index 4 is friend 5 here, because friend 1 is gone: 0, 2, 3, 4, 5.
    EXPECT_FLOAT_EQ(levelScene.friendWobbleRates[4], 0.0005f);  // friend 5 shares slot 0's rate
    // No check follows: the updates are there to use the lists for friends past the fifth, and
    // must simply run through.
    for (int i = 0; i < 600; ++i) {
        levelScene.RunUpdate(UpdateInput{});
    }
}

// A level without goal or bounds never reaches into the previous world.
TEST_F(LevelEntryTest, LevelWithoutGoalOrBounds) {
    // Enters a level that has both goal and bounds first, so that a pointer left over from it
    // would lead into a world that is gone.
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    levelScene.Exit();
    Write("01/01_02.lvl", "spawn 1 1");
    levelScene.Enter("01/01_02.lvl", "Game/level.input");
    EXPECT_EQ(levelScene.goalBody, nullptr);
    EXPECT_EQ(levelScene.boundsBody, nullptr);
    // The creature alone.
    EXPECT_EQ(levelScene.world->GetBodyCount(), 1);
    for (int i = 0; i < 120; ++i) {
        levelScene.RunUpdate(UpdateInput{});
    }
}

TEST_F(LevelEntryTest, MissingLevelFileGivesAnEmptyLevel) {
    // Set by hand because a level that cannot be read has no spawn record to replace it.
    levelScene.spawnX = 3.0f;
    levelScene.Enter("05/05_05.lvl", "Game/level.input");
    EXPECT_EQ(levelScene.world->GetBodyCount(), 1);
    EXPECT_EQ(levelScene.backgroundColour, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(levelScene.playerBody->GetPosition().x, 3.0f);  // the previous spawn point
}

TEST_F(LevelEntryTest, EntrySetsSoundsListenerAndOverlay) {
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    for (const sf::Sound* sound : {&levelScene.jumpSound, &levelScene.popSound,
                                   &levelScene.sighSound, &levelScene.landSound}) {
        // Relative to the listener and at its very position, these sounds stay centred and equally
        // loud wherever the listener moves.
        EXPECT_TRUE(sound->isRelativeToListener());
        EXPECT_EQ(sound->getPosition(), sf::Vector3f(0, 0, 0));
    }
    EXPECT_EQ(levelScene.jumpSound.getBuffer(), GetSoundBuffer("Common/jumping.wav"));
    EXPECT_EQ(levelScene.landSound.getBuffer(), GetSoundBuffer("Common/land.wav"));
    EXPECT_EQ(levelScene.popSprite.frameCount, 5);
    EXPECT_EQ(levelScene.popSprite.ticksPerFrame, 5);
    EXPECT_FALSE(levelScene.popSprite.looping);
    EXPECT_EQ(levelScene.friendCounter.getPosition(), sf::Vector2f(40, 30));
    // Opaque black, so the picture is fully covered at the moment of entry.
    EXPECT_EQ(levelScene.fadeOverlay.getFillColor(), sf::Color(0, 0, 0, 255));
}

// The records of a cleared level must not be reached by the next one.
TEST_F(LevelEntryTest, ExitForgetsRecordsAndQueuedFriends) {
    levelScene.Enter("01/01_01.lvl", "Game/level.input");
    // A plain pointer to a cloud that the scene's list owns. Exit empties that list, so the
    // pointer has to be cleared with it.
    levelScene.lastPlatform = levelScene.clouds[0].get();
    // A friend still queued for removal; kept past Exit, its number would be applied to the next
    // level's friends.
    levelScene.pendingFriends = {4};
    levelScene.Exit();
    EXPECT_EQ(levelScene.lastPlatform, nullptr);
    EXPECT_TRUE(levelScene.pendingFriends.empty());
}

}  // namespace
