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
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "menus/title_menu_scene.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/progress.h"

namespace {

const std::string kDataDir = GLORBLE_DATA_DIR;
const std::string kReplay = std::string(GLORBLE_SOURCE_DIR) + "/levels/replays/01_01.replay";
constexpr double kUpdateSeconds = 1.0 / 60.0;

// One update of a replay: the actions held while it runs and the actions
// pressed among its events.
struct Input {
    std::set<std::string> held;
    std::set<std::string> pressed;
};

// The replay's "hold", "wait" and "press" lines, one entry per update.
std::vector<Input> ReadReplay(const std::string& path) {
    std::vector<Input> updates;
    std::ifstream in(path);
    std::set<std::string> pending;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        if (w[0] == "press") {
            pending.insert(w.begin() + 1, w.end());
        } else if ((w[0] == "hold" || w[0] == "wait") && w.size() >= 2) {
            const int count = std::atoi(w.back().c_str());
            for (int i = 0; i < count; ++i) {
                Input input;
                input.held.insert(w.begin() + 1, w.end() - 1);
                if (i == 0) {
                    input.pressed = pending;
                }
                updates.push_back(input);
            }
            pending.clear();
        }
    }
    return updates;
}

sf::Event KeyEvent(sf::Event::EventType type, std::int32_t code) {
    sf::Event event{};
    event.type = type;
    event.key.code = static_cast<sf::Keyboard::Key>(code);
    return event;
}

// The first key the loaded bindings give an action (-1 for none).
std::int32_t KeyFor(const std::string& action) {
    const auto it = inputBindings.actions.find(action);
    return it == inputBindings.actions.end() || it->second.empty() ? -1 : it->second.front();
}

void Press(std::int32_t code) {
    InjectEvent(KeyEvent(sf::Event::KeyPressed, code));
    InjectEvent(KeyEvent(sf::Event::KeyReleased, code));
}

// One main-loop pass on simulated time.
void Pass() {
    gametime::Advance(kUpdateSeconds);
    RunPass(appState);
}

// The same pass without its drawing: a software-rendered window draws a
// level far slower than it plays, so most updates of the long run skip it.
void Step() {
    gametime::Advance(kUpdateSeconds);
    VZScene* scene = sceneStack.Top();
    if (scene != nullptr && !scene->IsPaused()) {
        ProcessEvents(appState);
        if (VZScene* top = sceneStack.Top();
            appState.running && top != nullptr && !top->IsPaused()) {
            top->Update();
        }
        frameTime = static_cast<float>(kUpdateSeconds);
    }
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
    const std::vector<Input> replay = ReadReplay(kReplay);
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

    std::map<std::string, std::int32_t> keys;
    for (const char* action : {"moveLeft", "moveRight", "moveUp", "moveDown", "jump"}) {
        keys[action] = KeyFor(action);
        ASSERT_GE(keys[action], 0) << "no key for " << action;
    }
    // Held keys change among the events of the update before, as a person's
    // presses would; presses arrive among the events of their own update.
    std::set<std::string> held;
    const auto holdFor = [&](const std::set<std::string>& next) {
        for (const std::string& action : held) {
            if (next.count(action) == 0) {
                InjectEvent(KeyEvent(sf::Event::KeyReleased, keys[action]));
            }
        }
        for (const std::string& action : next) {
            if (held.count(action) == 0) {
                InjectEvent(KeyEvent(sf::Event::KeyPressed, keys[action]));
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
        for (const std::string& action : replay[k].pressed) {
            Press(keys[action]);
        }
        holdFor(k + 1 < replay.size() ? replay[k + 1].held : std::set<std::string>{});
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
    holdFor({});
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
