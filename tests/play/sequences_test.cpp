// The timed endings (death and finish), the in-level menu, and the same
// input giving the same run.
#include <cmath>
#include <vector>

#include "play_test_support.h"

namespace play {
namespace {

struct DeathCase {
    const char* name;
    float x, y;                     // where the creature starts
    std::vector<const char*> held;  // what takes it to its death
};

class Death : public PlayTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Death, PopsTheCreatureAndRestartsAfterOneAndAHalfSeconds) {
    const DeathCase& c = GetParam();
    Enter("deaths.lvl");
    PlaceAt(c.x, c.y);
    Hold(c.held);
    const std::size_t friendsBefore = scene.friendBodies.size();
    ASSERT_TRUE(StepUntil([&] { return scene.dying; }, 300));
    Hold({});
    const std::size_t friendsAtDeath = scene.friendBodies.size();
    const b2Vec2 poppedAt = Position();

    Step();  // the first update of the sequence: the creature vanishes, the pop shows
    EXPECT_EQ(scene.bodyShape.getFillColor().a, 0);
    EXPECT_EQ(scene.eyesSprite.getColor().a, 0);
    EXPECT_EQ(scene.pupilsSprite.getColor().a, 0);
    EXPECT_GT(scene.popSprite.sprite.getColor().a, 0);
    EXPECT_NEAR(scene.popSprite.sprite.getPosition().x, poppedAt.x * 100.0f, 1.0f);
    EXPECT_LE(Velocity().Length(), kGravityStep + 1e-4f);  // stopped before the step

    // The screen darkens from 0.75 s; the restart comes at the first update
    // after 1.5 s.
    const double start = gametime::Now() - kUpdateSeconds;
    int updates = 1;
    bool darkened = false;
    while (scene.dying && updates < 200) {
        Step();
        ++updates;
        darkened = darkened || scene.fadeOverlay.getFillColor().a == 255;
    }
    ASSERT_FALSE(scene.dying);
    const double restartedAfter = gametime::Now() - kUpdateSeconds - start;
    EXPECT_GT(restartedAfter, 1.5);
    EXPECT_LE(restartedAfter, 1.5 + 3 * kDt);
    EXPECT_TRUE(darkened);
    EXPECT_EQ(scene.fadeOverlay.getFillColor().a, 255);  // it starts black again
    EXPECT_NEAR(Position().x, c.x, 0.01f);               // at the spawn point
    EXPECT_NEAR(Position().y, c.y, 0.01f);
    EXPECT_EQ(scene.bodyShape.getFillColor().a, 255);
    EXPECT_EQ(scene.eyesSprite.getColor().a, 255);
    EXPECT_EQ(scene.friendBodies.size(), friendsAtDeath);  // collected stay collected
    EXPECT_LE(friendsAtDeath, friendsBefore);
    // And it plays on.
    ASSERT_TRUE(StepUntil([&] { return scene.fadeOverlay.getFillColor().a == 0; }, 60));
    EXPECT_FALSE(scene.dying);
}

INSTANTIATE_TEST_SUITE_P(Causes, Death,
                         ::testing::Values(
                             // Walks right over the friend at x -3 into the hazard's reach (1.6 m).
                             DeathCase{"obstacle", -4.0f, 4.45f, {"moveRight"}},
                             // Falls down the pit and out of the bounds.
                             DeathCase{"out_of_bounds", 9.0f, 4.45f, {}}),
                         [](const ::testing::TestParamInfo<DeathCase>& p) { return p.param.name; });

TEST_F(PlayTest, AnObstacleKillsWithinItsReach) {
    Enter("deaths.lvl");
    PlaceAt(-4.0f, 4.45f);
    Hold({"moveRight"});
    ASSERT_TRUE(StepUntil([&] { return scene.dying; }, 300));
    const b2Vec2 obstacle(5.0f, 4.0f);
    EXPECT_NEAR((Position() - obstacle).Length(), 1.6f, 0.1f);
    EXPECT_TRUE(scene.friendBodies.empty());  // picked up on the way
}

struct FinishCase {
    const char* name;
    int chapter, level;
    const char* next;  // the next level's file, or "" for the end of the game
};

class Finish : public PlayTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(Finish, FreezesTheWorldAndMovesOnAfterTwoAndAHalfSeconds) {
    const FinishCase& c = GetParam();
    progressTable.currentChapter = c.chapter;
    progressTable.currentLevel = c.level;
    Enter("goal.lvl");
    ASSERT_TRUE(StepUntil([&] { return scene.goalReached; }, 5));
    const b2Vec2 at = Position();
    // The finish began in the update that touched the goal (after its step).
    const double start = gametime::Now() - kUpdateSeconds;
    LevelRecord& record = progressTable.records[c.chapter - 1][c.level - 1];
    bool sad = false;
    int updates = 0;
    while (!record.completed && updates < 300) {
        EXPECT_NEAR(Position().x, at.x, 1e-6f);  // frozen
        EXPECT_NEAR(Position().y, at.y, 1e-6f);
        Step();
        ++updates;
        sad = sad || (!record.completed &&
                      scene.eyesSprite.getTexture() == GetImage("Common/eyes-sad.png"));
    }
    ASSERT_TRUE(record.completed);
    const double finishedAfter = gametime::Now() - kUpdateSeconds - start;
    EXPECT_GT(finishedAfter, 2.5);
    EXPECT_LE(finishedAfter, 2.5 + 3 * kDt);
    EXPECT_TRUE(sad);
    if (*c.next != '\0') {
        EXPECT_EQ(sceneStack.Top(), &levelScene);
        EXPECT_EQ(scene.loadedLevelPath, c.next);
        EXPECT_FALSE(scene.goalReached);
    } else {
        EXPECT_TRUE(progressTable.gameFinished);
        EXPECT_EQ(sceneStack.Top(), &Idle());
        EXPECT_EQ(scene.world, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Finish,
                         ::testing::Values(FinishCase{"next_level", 1, 1, "01/01_02.lvl"},
                                           FinishCase{"next_chapter", 2, 5, "03/03_01.lvl"},
                                           FinishCase{"end_of_the_game", 5, 5, ""}),
                         [](const ::testing::TestParamInfo<FinishCase>& p) {
                             return p.param.name;
                         });

// How each ending darkens the screen over its own time, from a level whose
// fade-in is over: clear until the darkening starts, partly dark a little
// later, and black only from its last step on.
struct DarkeningCase {
    const char* name;
    const char* fixture;
    float startX;       // a start that walks right into the ending
    double clearUntil;  // seconds into the sequence
    double partlyAt;
    double blackNotBefore;
    double blackBy;
};

class Darkening : public PlayTest, public ::testing::WithParamInterface<DarkeningCase> {};

TEST_P(Darkening, FollowsTheEndingsOwnTimes) {
    const DarkeningCase& c = GetParam();
    Enter(c.fixture);
    PlaceAt(c.startX, 4.45f);
    Hold({});
    ASSERT_TRUE(StepUntil([&] { return scene.fadeOverlay.getFillColor().a == 0; }, 120));
    Hold({"moveRight"});
    ASSERT_TRUE(StepUntil([&] { return scene.dying || scene.goalReached; }, 600));
    Hold({});
    const double start = gametime::Now() - kUpdateSeconds;
    const LevelRecord& record = progressTable.records[0][0];
    bool sawPartly = false;
    bool sawBlack = false;
    for (int updates = 0; updates < 300 && (scene.dying || scene.goalReached) && !record.completed;
         ++updates) {
        Step();
        if (!scene.dying && !scene.goalReached) {
            break;  // restarted: the screen is black again for the level's own fade-in
        }
        const double t = gametime::Now() - kUpdateSeconds - start;
        const int alpha = scene.fadeOverlay.getFillColor().a;
        if (t <= c.clearUntil) {
            EXPECT_EQ(alpha, 0) << "at " << t << " s";
        }
        if (t >= c.partlyAt && !sawPartly) {
            EXPECT_GT(alpha, 0) << "at " << t << " s";
            EXPECT_LT(alpha, 255) << "at " << t << " s";
            sawPartly = true;
        }
        if (t < c.blackNotBefore) {
            EXPECT_LT(alpha, 255) << "at " << t << " s";
        }
        if (t >= c.blackBy) {
            EXPECT_EQ(alpha, 255) << "at " << t << " s";
            sawBlack = true;
        }
    }
    EXPECT_TRUE(sawPartly);
    EXPECT_TRUE(sawBlack);
}

INSTANTIATE_TEST_SUITE_P(Endings, Darkening,
                         ::testing::Values(
                             // From 0.75 s by 15 a step: black after 17 steps, about 1.03 s.
                             DarkeningCase{"death", "deaths.lvl", -4.0f, 0.75, 0.85, 1.0, 1.1},
                             // From 1 s by 5 a step: black after 51 steps, about 1.85 s.
                             DarkeningCase{"finish", "goal.lvl", -6.0f, 1.0, 1.5, 1.8, 1.9}),
                         [](const ::testing::TestParamInfo<DarkeningCase>& p) {
                             return p.param.name;
                         });

TEST_F(PlayTest, TheMenuFreezesTheWorldButNotTheObstacles) {
    Enter("surfaces.lvl");
    PlaceAt(60.0f, 4.45f);  // on the moving floor
    Step(30);
    ASSERT_TRUE(scene.onSurface);
    Press("exit");
    Step();
    ASSERT_TRUE(scene.menuOpen);
    const b2Vec2 creature = Position();
    const b2Vec2 platform = scene.rotaters[0]->body->GetPosition();
    const int frame = scene.obstacles[0].currentFrame;
    bool animated = false;
    Press("jump");  // ignored while the menu is open
    for (int i = 0; i < 60; ++i) {
        Step();
        animated = animated || scene.obstacles[0].currentFrame != frame;
    }
    EXPECT_FALSE(scene.jumping);
    EXPECT_EQ(Position(), creature);
    EXPECT_EQ(scene.rotaters[0]->body->GetPosition(), platform);
    EXPECT_TRUE(animated);  // the hazard keeps animating

    Press("exit");
    Step();
    EXPECT_FALSE(scene.menuOpen);
    Step(10);
    EXPECT_GT(scene.rotaters[0]->body->GetPosition().x, platform.x);
    EXPECT_GT(Position().x, creature.x);  // carried along again
}

TEST_F(PlayTest, ConfirmLeavesTheLevelOnlyFromTheMenu) {
    Enter("surfaces.lvl");
    Step(10);
    Press("confirm");
    Step();
    ASSERT_EQ(sceneStack.Top(), &levelScene);  // menu closed: nothing happens
    PressJoystickButton(1);
    Step();
    ASSERT_TRUE(scene.menuOpen);
    PressJoystickButton(0);  // confirms while the menu is open
    Step();
    EXPECT_EQ(sceneStack.Top(), &Idle());
    EXPECT_EQ(scene.world, nullptr);
}

struct MusicCase {
    const char* name;
    const char* next;   // the level entered after music.lvl
    const char* track;  // what plays there
    bool goesOn;        // the track plays on from where it was
};

class MusicAcrossLevels : public PlayTest, public ::testing::WithParamInterface<MusicCase> {};

// A level starts its track on entry; the next level keeps it playing unless it
// names another, which starts from its beginning; leaving a level through its
// menu stops the music.
TEST_P(MusicAcrossLevels, StartsGoesOnAndStopsWhenTheLevelIsLeft) {
    const MusicCase& c = GetParam();
    music.stop();
    currentMusicPath.clear();
    Enter("music.lvl");
    EXPECT_EQ(currentMusicPath, "Common/music-01.ogg");
    ASSERT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_NEAR(music.getVolume(), 80.0f, 0.01f);  // read back from OpenAL: not exact
    // Far into the track, so that a restart would show.
    music.setPlayingOffset(sf::seconds(5.0f));
    Step(10);

    sceneStack.Switch(levelScene, Fixture(c.next), kLevelBindingsFile);
    EXPECT_EQ(currentMusicPath, c.track);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_EQ(music.getPlayingOffset() >= sf::seconds(5.0f), c.goesOn)
        << music.getPlayingOffset().asSeconds() << " s into the track";
    Step(10);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);

    Press("exit");
    Step();
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);  // the menu alone keeps it
    Press("confirm");
    Step();
    EXPECT_EQ(sceneStack.Top(), &Idle());
    EXPECT_EQ(music.getStatus(), sf::Music::Stopped);
    currentMusicPath.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MusicAcrossLevels,
    ::testing::Values(MusicCase{"same_track", "music-same.lvl", "Common/music-01.ogg", true},
                      MusicCase{"no_music_record", "bare.lvl", "Common/music-01.ogg", true},
                      MusicCase{"another_track", "music-other.lvl", "Common/music-02.ogg", false}),
    [](const ::testing::TestParamInfo<MusicCase>& p) { return p.param.name; });

TEST_F(PlayTest, JoystickButtonZeroJumpsWhenTheMenuIsClosed) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(30);
    PressJoystickButton(0);
    Events();
    EXPECT_TRUE(scene.jumping);
    EXPECT_NEAR(Velocity().y, -6.0f, 1e-5f);
    FinishUpdate();
    EXPECT_EQ(sceneStack.Top(), &levelScene);
}

TEST_F(PlayTest, AResizeBlacksTheScreenOutAndItFadesBackIn) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(60);
    ASSERT_EQ(scene.fadeOverlay.getFillColor().a, 0);
    sf::Event resized{};
    resized.type = sf::Event::Resized;
    resized.size.width = 1280;
    resized.size.height = 720;
    InjectEvent(resized);
    Step();
    // Black again, and made large enough for whatever the new window is.
    EXPECT_EQ(scene.fadeOverlay.getFillColor(), sf::Color(0, 0, 0, 240));
    const sf::Vector2u size = window.getSize();
    EXPECT_EQ(scene.fadeOverlay.getSize(),
              sf::Vector2f(2.0f * static_cast<float>(size.x), 2.0f * static_cast<float>(size.y)));
    Step(15);
    EXPECT_EQ(scene.fadeOverlay.getFillColor().a, 15);
    Step();
    EXPECT_EQ(scene.fadeOverlay.getFillColor().a, 0);  // 17 updates from black
}

class Replayed : public PlayTest {
  protected:
    std::vector<float> Run() {
        Enter("five-friends.lvl");
        std::vector<float> states;
        Hold({"moveRight"});
        for (int i = 0; i < 300; ++i) {
            Step();
            const b2Vec2 p = Position();
            const b2Vec2 v = Velocity();
            states.insert(states.end(),
                          {p.x, p.y, v.x, v.y, scene.groundNormal.x, scene.groundNormal.y,
                           static_cast<float>(scene.friendBodies.size())});
        }
        Hold({});
        sceneStack.Pop();
        progressTable = ProgressTable{};
        progressTable.currentChapter = 1;
        progressTable.currentLevel = 1;
        return states;
    }
};

TEST_F(Replayed, TheSameInputGivesTheSameRun) {
    const std::vector<float> first = Run();
    const std::vector<float> second = Run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "update " << i / 7 << ", value " << i % 7;
    }
    EXPECT_EQ(first.back(), 3.0f);  // two friends on the way, in both runs
}

}  // namespace
}  // namespace play
