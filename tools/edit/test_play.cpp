#include "tools/edit/test_play.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "input/key_state.h"
#include "shell/app.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "tools/edit/run_command.h"

namespace edit {

namespace fs = std::filesystem;

namespace {

// The files the builder writes for a level, and the chapter's shared rock.
bool BuiltByLevel(const std::string& file, const std::string& name) {
    return file.rfind(name + ".", 0) == 0 || file.rfind(name + "-ground-", 0) == 0 ||
           file == "ground-fill.png";
}

}  // namespace

ScratchData::ScratchData(fs::path rootDir, fs::path gameDataDir)
    : root(std::move(rootDir)), gameData(fs::absolute(std::move(gameDataDir))) {}

bool ScratchData::Prepare(const std::string& name, std::string* error) {
    std::error_code ec;
    const std::string chapter = name.substr(0, 2);
    fs::create_directories(Data(), ec);
    fs::create_directories(Sources(), ec);
    for (const auto& entry : fs::directory_iterator(gameData, ec)) {
        const fs::path link = Data() / entry.path().filename();
        if (entry.path().filename() != chapter) {
            if (!fs::exists(fs::symlink_status(link))) {
                fs::create_directory_symlink(entry.path(), link, ec);
            }
            continue;
        }
        // The level's own chapter: a real folder, so that the builder's files
        // land here; the rest of the chapter is linked file by file.
        if (fs::is_symlink(link)) {
            fs::remove(link, ec);
        }
        fs::create_directories(link, ec);
        for (const auto& file : fs::directory_iterator(entry.path(), ec)) {
            const fs::path target = link / file.path().filename();
            const std::string fileName = file.path().filename().string();
            const bool own = BuiltByLevel(fileName, name);
            if (own && fs::is_symlink(target)) {
                fs::remove(target, ec);  // linked by an earlier session: never written through
            } else if (!own && !fs::exists(fs::symlink_status(target))) {
                fs::create_symlink(file.path(), target, ec);
            }
        }
    }
    if (ec) {
        *error = "cannot lay out " + Data().string() + ": " + ec.message();
        return false;
    }
    fs::create_directories(Data() / chapter, ec);
    return true;
}

bool BuildLevel(const std::string& python, const std::string& builder, const ScratchData& scratch,
                const std::string& name, std::string* error) {
    const fs::path log = scratch.Sources() / "build.log";
    if (RunCommand({python, builder, scratch.Sources().string(), scratch.Data().string(), name},
                   log, log) == 0) {
        return true;
    }
    *error = ReadText(log);
    if (error->empty()) {
        *error = "the builder did not run";
    }
    return false;
}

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
                events.push_back(event);
                InjectEvent(event);
            }
            if (left) {
                break;
            }
            script.updates.push_back(replay::PlayerInput(events));
            frameTime = static_cast<float>(replay::kUpdateSeconds);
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
    return source.parent_path().parent_path() / "replays" / (source.stem().string() + ".replay");
}

}  // namespace edit
