#include "tools/edit/test_play.h"

#include <algorithm>
#include <vector>

#include "input/key_state.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"

namespace edit {

namespace fs = std::filesystem;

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
    // As the replay tool records: the same simulated clock as a playback, the
    // window's frame limit pacing the player.
    gametime::StartSimulatedTime(0.0);
    {
        replay::LevelRun run(level, script.chapter, script.number, nullptr);
        bool left = false;
        while (appState.running && !run.Finished() && !left) {
            std::vector<sf::Event> events;
            for (sf::Event event; window.pollEvent(event);) {
                if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
                    left = true;  // back to the editor: the level never sees it
                    break;
                }
                if (event.type == sf::Event::Closed) {
                    // Back to the editor, which asks about unsaved changes.
                    result.closed = true;
                    left = true;
                    break;
                }
                events.push_back(event);
                InjectEvent(event);
            }
            if (left) {
                break;
            }
            script.updates.push_back(replay::PlayerInput(events));
            frameTime = static_cast<float>(kUpdateSeconds);
            RunPass(appState);
            run.AfterUpdate();
        }
        result.ended = run.Finished();
        result.outcome = run.outcome;
    }
    script.expect = replay::ExpectationsOf(result.outcome);
    music.stop();  // the level's music ends with the level, as the menu would stop it
    ClearInjectedEvents();
    keyState.ReleaseAll();
    gametime::UseSimulatedTime(false);
    return result;
}

fs::path ReplayPathFor(const fs::path& source) {
    const std::string name = source.stem().string() + ".replay";
    // The shipped levels keep theirs in levels/replays/; any other folder
    // (levels/extra/) holds a level's replay beside its source.
    if (source.parent_path().filename() == "src") {
        return source.parent_path().parent_path() / "replays" / name;
    }
    return source.parent_path() / name;
}

}  // namespace edit
