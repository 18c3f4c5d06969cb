#include "tools/replay/level_run.h"

#include <SFML/Graphics/Texture.hpp>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_scene.h"
#include "level/level_trace.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "shell/idle_scene.h"

namespace replay {

namespace {

IdleScene idleScene;

// The key that stands for an action in the loaded bindings; false if none.
bool KeyFor(const std::string& action, std::int32_t* code) {
    const auto it = inputBindings.actions.find(action);
    if (it == inputBindings.actions.end() || it->second.empty()) {
        return false;
    }
    *code = it->second.front();
    return true;
}

}  // namespace

Expectations ExpectationsOf(const Outcome& outcome) {
    Expectations e;
    e.goal = outcome.goalUpdate >= 0 ? 1 : 0;
    e.done = outcome.doneUpdate >= 0;
    e.friends = outcome.friends;
    e.deaths = outcome.deaths;
    e.maxUpdates = outcome.updates;
    return e;
}

Input PlayerInput(const std::vector<sf::Event>& events) {
    Input input;
    const auto& names = ActionNames();
    for (std::size_t i = 0; i < 4; ++i) {
        if (inputBindings.IsActionDown(names[i])) {
            input.held |= static_cast<std::uint8_t>(1u << i);
        }
    }
    for (const sf::Event& event : events) {
        for (std::size_t i = 4; i < 7; ++i) {
            if (inputBindings.IsActionPressed(names[i], event)) {
                input.pressed |= static_cast<std::uint8_t>(1u << i);
            }
        }
    }
    return input;
}

LevelRun::LevelRun(const std::string& level, int chapter, int number, std::ostream* traceOut,
                   bool overTitleMenu)
    : trace(traceOut), overTitle(overTitleMenu) {
    progressTable = ProgressTable{};
    progressTable.currentChapter = chapter;
    progressTable.currentLevel = number;
    record = progressTable.Current();
    keyState.ReleaseAll();
    ClearInjectedEvents();
    appState.running = true;
    if (overTitle) {
        music.stop();  // as the menu does before it starts a level
    } else {
        sceneStack.Reset();
        sceneStack.Push(idleScene, "", "");
    }
    sceneStack.Push(levelScene, level, kLevelBindingsFile);
    initialFriends = levelScene.friendBodies.size();
}

LevelRun::~LevelRun() {
    // Leave the level (and the next one, if it was entered) as the menu would.
    while (sceneStack.Size() > 1) {
        sceneStack.Pop();
    }
    if (!overTitle) {
        sceneStack.Reset();
    }
    keyState.ReleaseAll();
    ClearInjectedEvents();
}

bool LevelRun::ResolveKeys(std::uint8_t used, std::string* error) {
    const auto& names = ActionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if ((used & (1u << i)) && !KeyFor(names[i], &keys[i])) {
            *error = "no key is bound to '" + names[i] + "' in " + kLevelBindingsFile;
            return false;
        }
    }
    return true;
}

void LevelRun::HoldFirst(std::uint8_t held) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (held & (1u << i)) {
            keyState.Apply(KeyEvent(sf::Event::KeyPressed, keys[i]));
        }
    }
    currentHeld = held;
}

void LevelRun::Step(const Input& input, std::uint8_t nextHeld, bool draw) {
    if (window.isOpen()) {
        // Only the replay's input counts: focus changes and the like from the
        // display would make the run depend on the machine.
        for (sf::Event ignored; window.pollEvent(ignored);) {
        }
    }
    for (std::size_t i = 4; i < 7; ++i) {
        if (input.pressed & (1u << i)) {
            InjectEvent(KeyEvent(sf::Event::KeyPressed, keys[i]));
            InjectEvent(KeyEvent(sf::Event::KeyReleased, keys[i]));
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
        if ((currentHeld & bit) != (nextHeld & bit)) {
            InjectEvent(
                KeyEvent(nextHeld & bit ? sf::Event::KeyPressed : sf::Event::KeyReleased, keys[i]));
        }
    }
    currentHeld = nextHeld;

    // RunPass sets frameTime from its clock only after the update, for the
    // next pass; set here, the update sees exactly what a playback sees.
    frameTime = static_cast<float>(kUpdateSeconds);
    // The main loop's pass, drawn or not. Below full speed some passes only
    // draw: the update comes with a later one.
    for (int pass = 0; pass < kFullSpeed / kSlowestSpeed && appState.running; ++pass) {
        if (draw ? RunPass(appState) : UpdatePass(appState)) {
            break;
        }
    }
    AfterUpdate();
}

void LevelRun::AfterUpdate() {
    // A level that counts its own updates (below full speed, or showing how
    // it is done) has moved the clock already.
    if (!levelScene.countingUpdates) {
        gametime::Advance(kUpdateSeconds);
    }
    Observe();
    ++outcome.updates;
}

bool LevelRun::Finished() const {
    return outcome.doneUpdate >= 0 || outcome.left || !appState.running;
}

void LevelRun::Shoot(const std::string& path) {
    window.clear(sf::Color(0, 0, 0, 255));
    if (VZScene* top = sceneStack.Top()) {
        top->Draw();
    }
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    texture.copyToImage().saveToFile(path);
    window.display();
}

void LevelRun::Observe() {
    const int k = outcome.updates;
    if (record != nullptr && record->completed) {
        outcome.doneUpdate = k;  // the scene now plays the next level
        return;
    }
    if (sceneStack.Top() != &levelScene) {
        outcome.left = true;
        return;
    }
    LevelScene& s = levelScene;
    outcome.friends = static_cast<int>(initialFriends - s.friendBodies.size());
    if (s.dying && !wasDying) {
        ++outcome.deaths;
    }
    wasDying = s.dying;
    if (s.goalReached && outcome.goalUpdate < 0) {
        outcome.goalUpdate = k;
    }
    if (s.playerBody == nullptr) {
        return;
    }
    const std::string line = TraceLine(s, k);
    outcome.hash = HashTrace(outcome.hash, line);
    if (trace != nullptr) {
        *trace << line;
    }
}

bool PlayUpdates(LevelRun& run, const Replay& script, bool draw,
                 const std::function<bool(int)>& after) {
    const auto& updates = script.updates;
    run.HoldFirst(updates.empty() ? 0 : updates.front().held);
    int k = 0;
    for (; k < static_cast<int>(updates.size()) && !run.Finished(); ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        run.Step(updates[i], i + 1 < updates.size() ? updates[i + 1].held : 0, draw);
        if (!after(k)) {
            return false;
        }
    }
    for (int i = 0; i < kFinishGrace && run.GoalUnderWay(); ++i, ++k) {
        run.Step(Input{}, 0, draw);
        if (!after(k)) {
            return false;
        }
    }
    return true;
}

Recording RecordRun(const std::string& level, int chapter, int number,
                    const std::function<RecordEvent(const sf::Event&)>& use) {
    Recording rec;
    rec.script.level = level;
    rec.script.chapter = chapter;
    rec.script.number = number;
    gametime::StartSimulatedTime(0.0);
    {
        LevelRun run(level, chapter, number, nullptr);
        while (appState.running && !run.Finished() && rec.ended == RecordEvent::Play) {
            std::vector<sf::Event> events;
            for (sf::Event event; window.pollEvent(event);) {
                rec.ended = use(event);
                if (rec.ended != RecordEvent::Play) {
                    break;
                }
                events.push_back(event);
                InjectEvent(event);
            }
            if (rec.ended != RecordEvent::Play) {
                break;
            }
            rec.script.updates.push_back(PlayerInput(events));
            frameTime = static_cast<float>(kUpdateSeconds);
            RunPass(appState);
            run.AfterUpdate();
        }
        rec.finished = run.Finished();
        rec.outcome = run.outcome;
    }
    rec.script.expect = ExpectationsOf(rec.outcome);
    return rec;
}

}  // namespace replay
