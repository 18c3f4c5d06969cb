// The first level played from the title menu the way a person would: the real
// game's loop runs in this process with a window on the test's X server, on
// simulated time, and the keys of the level's recorded replay arrive as window
// events, one main-loop pass per update. The run must collect all five
// friends, reach the goal and go on to the second level, which must then be
// drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/replay_file.h"
#include "menus/title_menu_scene.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/progress.h"
#include "tests/support/simulated_passes.h"

namespace {

const std::string kDataDir = GLORBLE_DATA_DIR;
const std::string kReplay = std::string(GLORBLE_SOURCE_DIR) + "/levels/replays/01_01.replay";

// The first key the loaded bindings give an action (-1 for none).
std::int32_t KeyFor(const std::string& action) {
    const auto it = inputBindings.actions.find(action);
    return it == inputBindings.actions.end() || it->second.empty() ? -1 : it->second.front();
}

// The same pass without its drawing: a software-rendered window draws a
// level far slower than it plays, so most updates of the long run skip it.
void Step() {
    gametime::Advance(kUpdateSeconds);
    UpdatePass(appState);
}

// What the window shows now.
sf::Image Screenshot() {
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

// Keeps the picture as a PNG when GLORBLE_SHOT_DIR names a folder.
void Keep(const sf::Image& image, const std::string& name) {
    if (const char* dir = std::getenv("GLORBLE_SHOT_DIR")) {
        image.saveToFile(std::string(dir) + "/" + name + ".png");
    }
}

TEST(WindowLevels, TitleMenuThroughTheFirstLevelIntoTheSecond) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
    ASSERT_EQ(chdir(kDataDir.c_str()), 0);
    replay::Replay run;
    std::string error;
    ASSERT_TRUE(replay::Load(kReplay, &run, &error)) << kReplay << ": " << error;
    const std::vector<replay::Input>& replay = run.updates;
    ASSERT_GT(replay.size(), 100u) << "cannot read " << kReplay;

    gametime::UseSimulatedTime(true);
    StartUp(appState);
    // The game's pace comes from the simulated clock; no need to wait for it.
    window.setFramerateLimit(0);
    window.setVerticalSyncEnabled(false);
    sceneStack.Switch(newMenuScene, "01/01_01.lvl", "Game/menu.input");
    for (int i = 0; i < 30; ++i) {
        Pass();
    }
    ASSERT_EQ(sceneStack.Top(), &newMenuScene);

    // The menu starts the first level of the first chapter.
    const std::int32_t ok = KeyFor("OK");
    ASSERT_GE(ok, 0);
    Press(ok);
    Pass();
    ASSERT_EQ(sceneStack.Top(), &levelScene);
    EXPECT_EQ(progressTable.currentChapter, 1);
    EXPECT_EQ(progressTable.currentLevel, 1);
    ASSERT_EQ(levelScene.friendBodies.size(), 5u);

    // The first key of each action, in the replay's bit order.
    const std::vector<std::string>& names = replay::ActionNames();
    std::vector<std::int32_t> keys;
    for (const std::string& action : names) {
        keys.push_back(KeyFor(action));
    }
    for (std::size_t bit = 0; bit < names.size(); ++bit) {
        for (const replay::Input& input : replay) {
            ASSERT_TRUE(((input.held | input.pressed) & (1u << bit)) == 0 || keys[bit] >= 0)
                << "no key for " << names[bit];
        }
    }
    // Held keys change among the events of the update before, as a person's
    // presses would; presses arrive among the events of their own update.
    std::uint8_t held = 0;
    const auto holdFor = [&](std::uint8_t next) {
        for (std::size_t bit = 0; bit < keys.size(); ++bit) {
            const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
            if ((held & mask) && !(next & mask)) {
                InjectEvent(KeyEvent(sf::Event::KeyReleased, keys[bit]));
            } else if (!(held & mask) && (next & mask)) {
                InjectEvent(KeyEvent(sf::Event::KeyPressed, keys[bit]));
            }
        }
        held = next;
    };
    holdFor(replay.front().held);
    Pass();  // the level's first update: the keys are now held

    LevelRecord& first = progressTable.records[0][0];
    bool reachedGoal = false;
    std::size_t k = 0;
    for (; k < replay.size() && sceneStack.Top() == &levelScene && !first.completed; ++k) {
        for (std::size_t bit = 0; bit < keys.size(); ++bit) {
            if (replay[k].pressed & (1u << bit)) {
                Press(keys[bit]);
            }
        }
        holdFor(k + 1 < replay.size() ? replay[k + 1].held : 0);
        if (k % 60 == 0) {
            Pass();
        } else {
            Step();
        }
        reachedGoal = reachedGoal || levelScene.goalReached;
        if (k == 300) {
            Keep(Screenshot(), "level-01-01");
        }
    }
    holdFor(0);
    // The finish sequence takes 2.5 s; then the next level is entered.
    for (int i = 0; i < 400 && !first.completed; ++i) {
        Step();
        reachedGoal = reachedGoal || levelScene.goalReached;
    }
    EXPECT_TRUE(reachedGoal) << "the goal was not reached in " << k << " updates";
    EXPECT_TRUE(first.completed);
    int friends = 0;
    for (bool collected : first.friendsCollected) {
        friends += collected ? 1 : 0;
    }
    EXPECT_EQ(friends, 5);

    // The second level is running and on screen.
    ASSERT_EQ(sceneStack.Top(), &levelScene);
    EXPECT_EQ(progressTable.currentChapter, 1);
    EXPECT_EQ(progressTable.currentLevel, 2);
    EXPECT_EQ(levelScene.friendBodies.size(), 5u);
    for (int i = 0; i < 90; ++i) {
        Step();  // past the fade-in
    }
    Pass();
    levelScene.Draw();
    const sf::Image shot = Screenshot();
    Keep(shot, "level-01-02");
    // Sky, ground and creature: many colours, and no black left over.
    std::set<std::uint32_t> colours;
    int black = 0;
    for (unsigned y = 0; y < shot.getSize().y; y += 4) {
        for (unsigned x = 0; x < shot.getSize().x; x += 4) {
            const sf::Color c = shot.getPixel(x, y);
            colours.insert(c.toInteger());
            black += (c.r < 8 && c.g < 8 && c.b < 8) ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_EQ(black, 0);

    Quit();
    gametime::UseSimulatedTime(false);
}

}  // namespace
