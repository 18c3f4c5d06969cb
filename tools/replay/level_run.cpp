#include "tools/replay/level_run.h"

#include <SFML/Graphics/Texture.hpp>

#include "input/input_bindings.h"
#include "level/level_scene.h"
#include "level/level_trace.h"
#include "level/unseen_run.h"
#include "level/update_input.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_clock.h"
#include "shell/globals.h"

namespace replay {

namespace {

// Some key stands for the action in the loaded bindings.
bool Bound(const std::string& action) {
    const auto it = inputBindings.actions.find(action);
    return it != inputBindings.actions.end() && !it->second.empty();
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
    input.held = PlayersHeldInput().held;
    for (const sf::Event& event : events) {
        input.pressed |= PressesOf(event);
    }
    return input;
}

LevelRun::LevelRun(const std::string& level, int chapter, int number, std::ostream* traceOut,
                   bool overTitleMenu)
    : trace(traceOut), overTitle(overTitleMenu) {
    if (overTitle) {
        ResetRunState(chapter, number);
        music.stop();  // as the menu does before it starts a level
        sceneStack.Push(levelScene, level, kLevelBindingsFile);
    } else {
        EnterUnseenLevel(level, chapter, number);
    }
    record = progressTable.Current();
    initialFriends = levelScene.friendBodies.size();
}

LevelRun::~LevelRun() {
    EndUnseenRun(overTitle);
}

bool LevelRun::ResolveKeys(std::uint8_t used, std::string* error) {
    const auto& names = ActionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if ((used & (1u << i)) && !Bound(names[i])) {
            *error = "no key is bound to '" + names[i] + "' in " + kLevelBindingsFile;
            return false;
        }
    }
    return true;
}

void LevelRun::Step(const Input& input, bool draw) {
    if (window.isOpen()) {
        // Only the replay's input counts: focus changes and the like from the
        // display would make the run depend on the machine.
        for (sf::Event ignored; window.pollEvent(ignored);) {
        }
    }
    // The pass sets frameTime from its clock only after the update, for the
    // next pass; set here, the update sees exactly what a playback sees.
    frameTime = static_cast<float>(kUpdateSeconds);
    // The main loop's pass, drawn or not. Below full speed some passes only
    // draw: the update comes with a later one.
    const UpdateInput update{input.held, input.pressed, {}};
    for (int pass = 0; pass < kFullSpeed / kSlowestSpeed && appState.running; ++pass) {
        if (draw ? RunPass(appState, update) : UpdatePass(appState, update)) {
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
    int k = 0;
    for (; k < static_cast<int>(updates.size()) && !run.Finished(); ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        run.Step(updates[i], draw);
        if (!after(k)) {
            return false;
        }
    }
    for (int i = 0; i < kFinishGrace && run.GoalUnderWay(); ++i, ++k) {
        run.Step(Input{}, draw);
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
