#include "tools/edit/test_play.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "input/key_state.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "tools/edit/commands.h"

namespace edit {

PlayResult PlayLevel(const std::string& level) {
    PlayResult result;
    replay::Replay& script = result.script;
    script.level = level;
    // A level beyond the menus' five per chapter keeps its progress as the
    // chapter's last level, whose finish the game knows how to follow.
    if (!replay::LevelNumbers(level, &script.chapter, &script.number) || script.chapter > 5) {
        script.chapter = 1;
    }
    script.number = std::min(script.number < 1 ? 1 : script.number, 5);
    // As the replay tool records; R starts the run again from the spawn, its
    // recording anew.
    const auto use = [&result](const sf::Event& event) {
        if (event.type == sf::Event::Closed) {
            result.closed = true;  // back to the editor, which asks about unsaved changes
            return replay::RecordEvent::Close;
        }
        const std::optional<Command> command = event.type == sf::Event::KeyPressed
                                                   ? CommandFor(event.key, Mode::Playing)
                                                   : std::nullopt;
        if (command == Command::LeavePlay) {
            return replay::RecordEvent::Leave;  // the level never sees it
        }
        return command == Command::Restart ? replay::RecordEvent::Restart
                                           : replay::RecordEvent::Play;
    };
    for (bool again = true; again;) {
        replay::Recording rec = replay::RecordRun(level, script.chapter, script.number, use);
        music.stop();  // the level's music ends with the level, as the menu would stop it
        ClearInjectedEvents();
        keyState.ReleaseAll();
        again = rec.ended == replay::RecordEvent::Restart && appState.running;
        script = std::move(rec.script);
        result.outcome = rec.outcome;
        result.ended = rec.finished;
        result.restarts += again ? 1 : 0;
    }
    gametime::UseSimulatedTime(false);
    return result;
}

}  // namespace edit
