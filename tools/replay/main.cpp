// glorble-replay: plays a level with a recorded input, update by update on
// simulated time, and checks what the run must show. It can also record a
// replay while a person plays, write a per-update trace and take screenshots.
//
//   glorble-replay [options] [LEVEL] REPLAY
//   glorble-replay [options] PACK
//   glorble-replay --record OUT LEVEL [--progress C L]
//   glorble-replay --realtime [--title-seconds T] [--level-seconds S]
//                  [--marks FILE] [--speed PERCENT] [--timing] REPLAY...
//
// Options: --data DIR (the game's data folder; default: found as the game
// finds it, or a build folder's data/), --trace FILE, --shot UPDATE:FILE (repeatable), --progress C
// L,
// --timing (print how long entering and the updates took), --quiet. Files
// named on the command line are relative to where the tool was started;
// LEVEL is a level file there ("../levels/extra/01_07.lvl"), else one of the
// data folder ("01/01_01.lvl"), or a level pack (NAME.glorble), whose level
// and files are read from it; a pack named alone plays the replay it carries.
// A replay's own `level` line names a file of the data folder. A level found
// in neither place is refused in one line, exit 2. Only --shot,
// --record and --realtime need the user's display: a playback draws nothing,
// and without a display a private Xvfb stands in for the pictures' sake.
//
// --realtime plays the replays one after the other the way the game runs: its
// own window and frame limit, the title menu under each level and shown for T
// seconds before it and after the last, every update a full main-loop pass
// with drawing, each level for at most S seconds of real time. --marks writes
// a line "SECONDS NAME" (CLOCK_MONOTONIC) as each scene starts, for the perf
// tool to split its frame log by. --speed plays at the game's speed PERCENT
// (the run is the same; its updates come further apart), and --timing prints
// each level's real time per update.
#include <time.h>
#include <unistd.h>

#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/input_bindings.h"
#include "input/key_state.h"
#include "level/level_alone.h"
#include "level/level_pack.h"
#include "level/level_scene.h"
#include "level/replay_file.h"
#include "level/showing.h"
#include "level/units.h"
#include "level_run.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/file_sources.h"
#include "shell/game_clock.h"
#include "shell/game_speed.h"
#include "shell/globals.h"
#include "shell/idle_scene.h"
#include "tools/replay/stand_in_display.h"

namespace {

namespace fs = std::filesystem;
using replay::LevelRun;
using replay::Outcome;
using replay::PlayUpdates;

struct Options {
    std::string replayPath;
    std::string level;
    std::string packPath;  // a level pack named on the command line
    bool replayFromPack = false;
    std::string dataDir;
    std::string tracePath;
    std::string recordPath;
    std::string marksPath;
    std::map<int, std::string> shots;
    std::vector<std::string> replayPaths;  // --realtime: every replay, in order
    double titleSeconds = 0.0;
    double levelSeconds = 0.0;  // 0: each replay to its end
    int chapter = 0;
    int number = 0;
    bool timing = false;
    bool quiet = false;
    bool realtime = false;
};

void OpenWindow() {
    window.create(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kWindowTitle, sf::Style::Close,
                  WindowSettings());
    CentreWindowOnScreen();
    window.setKeyRepeatEnabled(false);
}

void PrintOutcome(const Outcome& o) {
    std::printf("updates %d friends %d deaths %d goal %d done %d%s hash %016" PRIx64 "\n",
                o.updates, o.friends, o.deaths, o.goalUpdate, o.doneUpdate, o.left ? " left" : "",
                o.hash);
}

// Every unmet expectation, one line each.
std::vector<std::string> Check(const replay::Expectations& e, const Outcome& o) {
    std::vector<std::string> failures;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            failures.push_back(what);
        }
    };
    if (e.goal == 1) {
        expect(o.goalUpdate >= 0, "expect goal: the goal was not reached");
    }
    if (e.goal == 0) {
        expect(o.goalUpdate < 0, "expect no-goal: the goal was reached");
    }
    if (e.done) {
        expect(o.doneUpdate >= 0, "expect done: the level was not completed");
    }
    if (e.friends >= 0) {
        expect(o.friends == e.friends, "expect friends " + std::to_string(e.friends) + ": got " +
                                           std::to_string(o.friends));
    }
    if (e.deaths >= 0) {
        expect(o.deaths == e.deaths,
               "expect deaths " + std::to_string(e.deaths) + ": got " + std::to_string(o.deaths));
    }
    if (e.maxUpdates >= 0) {
        expect(o.updates <= e.maxUpdates, "expect max-updates " + std::to_string(e.maxUpdates) +
                                              ": ran " + std::to_string(o.updates));
    }
    if (e.goalBy >= 0) {
        expect(o.goalUpdate >= 0 && o.goalUpdate <= e.goalBy,
               "expect goal-by " + std::to_string(e.goalBy) + ": goal at " +
                   std::to_string(o.goalUpdate));
    }
    return failures;
}

void NumbersFor(const std::string& level, Options* options) {
    if (options->chapter == 0 &&
        !replay::LevelNumbers(level, &options->chapter, &options->number)) {
        options->chapter = 1;
        options->number = 1;
    }
}

// Every unmet expectation on the error output; true if there was none.
bool Report(const std::string& replayPath, const replay::Expectations& e, const Outcome& o) {
    const std::vector<std::string> failures = Check(e, o);
    for (const std::string& failure : failures) {
        std::fprintf(stderr, "glorble-replay: %s: %s\n", replayPath.c_str(), failure.c_str());
    }
    return failures.empty();
}

// Reads the replay and fills in its level and progress numbers; false after
// saying why it cannot be played.
bool LoadScript(const std::string& path, const Options& options, replay::Replay* script) {
    std::string error;
    bool loaded = false;
    if (options.replayFromPack) {
        const std::unique_ptr<std::istream> carried = OpenFound(gameFiles.Find(
            Showing::ReplayPathFor(options.level), FileSources::IfMissing::SayNothing));
        error = path + ": carries no replay";
        loaded = carried && replay::Parse(*carried, script, &error);
    } else {
        loaded = replay::Load(path, script, &error);
    }
    if (!loaded) {
        std::fprintf(stderr, "glorble-replay: %s\n", error.c_str());
        return false;
    }
    if (!options.level.empty()) {
        script->level = options.level;
    }
    if (script->level.empty()) {
        std::fprintf(stderr, "glorble-replay: %s: no level given\n", path.c_str());
        return false;
    }
    Options numbers = options;
    if (numbers.chapter == 0 && script->chapter > 0) {
        numbers.chapter = script->chapter;
        numbers.number = script->number;
    }
    NumbersFor(script->level, &numbers);
    script->chapter = numbers.chapter;
    script->number = numbers.number;
    return true;
}

// Goes into the data folder: the one given, or the first found as the game
// finds its own. A level's bindings are all a replay needs of it (a folder of
// test levels will do). False after saying where it looked.
bool EnterDataDir(const Options& options) {
    const std::vector<std::string> looked = ToolDataCandidates(options.dataDir);
    const std::string found = FirstDataFolder(looked, DataNeed::Level);
    if (found.empty() || chdir(found.c_str()) != 0) {
        std::fprintf(stderr, "%s\n",
                     NoDataMessage("glorble-replay", looked, DataNeed::Level).c_str());
        return false;
    }
    return true;
}

// A level that is no file is refused, not played as an empty level: one line
// naming it and where it was looked for. `namedHere`: given on the command
// line, so looked for where the tool was started too. Run in the data folder.
bool LevelFound(const std::string& level, bool namedHere) {
    std::error_code error;
    if (fs::is_regular_file(level, error)) {
        return true;
    }
    std::fprintf(stderr, "glorble-replay: %s: no such level (looked in %s%s)\n", level.c_str(),
                 namedHere ? ". and " : "", fs::current_path(error).c_str());
    return false;
}

// The keys bound to the actions the replay uses; false after saying which is missing.
bool ResolveKeys(LevelRun& run, const replay::Replay& script) {
    std::uint8_t used = 0;
    for (const replay::Input& input : script.updates) {
        used |= static_cast<std::uint8_t>(input.held | input.pressed);
    }
    std::string error;
    if (!run.ResolveKeys(used, &error)) {
        std::fprintf(stderr, "glorble-replay: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The pack's files go in front of the data folder, and its level is the one
// played; false after one line naming the pack.
bool OpenPack(Options& options) {
    std::error_code error;
    LevelAlone alone;
    std::string problem;
    if (!OpenLevelAlone(fs::absolute(options.packPath, error).string(), options.packPath, alone,
                        problem)) {
        std::fprintf(stderr, "glorble-replay: %s\n", problem.c_str());
        return false;
    }
    options.level = alone.levelPath;
    return true;
}

int Play(Options options) {
    if (!options.packPath.empty() && !OpenPack(options)) {
        return 1;
    }
    replay::Replay script;
    if (!LoadScript(options.replayPath, options, &script) || !EnterDataDir(options) ||
        (options.packPath.empty() && !LevelFound(script.level, !options.level.empty()))) {
        return 2;
    }

    std::ofstream traceFile;
    if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath);
        if (!traceFile) {
            std::fprintf(stderr, "glorble-replay: cannot write %s\n", options.tracePath.c_str());
            return 2;
        }
    }
    gametime::StartSimulatedTime(0.0);
    if (!options.shots.empty()) {
        OpenWindow();
    } else {
        imageCache.LeaveTexturesEmpty();  // nothing is drawn: no display needed
    }

    using Clock = std::chrono::steady_clock;
    const auto setUp = Clock::now();
    auto start = setUp;
    Outcome outcome;
    {
        LevelRun run(script.level, script.chapter, script.number,
                     traceFile.is_open() ? &traceFile : nullptr);
        start = Clock::now();  // the level is entered: the updates are timed from here
        if (!ResolveKeys(run, script)) {
            return 2;
        }
        PlayUpdates(run, script, false, [&](int k) {
            const auto shot = options.shots.find(k);
            if (shot != options.shots.end() && window.isOpen()) {
                run.Shoot(shot->second);
            }
            return true;
        });
        outcome = run.outcome;
    }
    const double entering = std::chrono::duration<double>(start - setUp).count();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    if (!options.quiet) {
        PrintOutcome(outcome);
    }
    if (options.timing) {
        std::printf(
            "entering %.3f s; %d updates in %.3f s: %.0f updates per second, %.0fx real time\n",
            entering, outcome.updates, seconds, outcome.updates / seconds,
            outcome.updates * kUpdateSeconds / seconds);
    }
    return Report(options.replayPath, script.expect, outcome) ? 0 : 1;
}

// Where each scene of a realtime run starts, on the clock the perf tool's
// frame probe reads.
class Marks {
  public:
    explicit Marks(const std::string& path) {
        if (!path.empty()) {
            out.open(path);
        }
    }
    bool Good() const { return !out.fail(); }
    void Mark(const std::string& name) {
        if (!out.is_open()) {
            return;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%lld.%09ld", static_cast<long long>(now.tv_sec),
                      now.tv_nsec);
        out << seconds << ' ' << name << std::endl;
    }

  private:
    std::ofstream out;
};

// "01/01_01.lvl" -> "01_01".
std::string SceneName(const std::string& level) {
    const std::size_t slash = level.find_last_of('/');
    std::string name = slash == std::string::npos ? level : level.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The title menu, as the game shows it, for the given real time.
void ShowTitle(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (appState.running && Clock::now() < end) {
        frameTime = static_cast<float>(kUpdateSeconds);
        RunPass(appState);
        gametime::Advance(kUpdateSeconds);
    }
}

// The game's own start-up and title menu, then every replay over the menu in
// real time with full drawing; the physics sees the same simulated clock and
// input as a playback, so a replay played to its end must show what it expects.
int PlayRealtime(const Options& options) {
    std::vector<replay::Replay> scripts(options.replayPaths.size());
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        if (!LoadScript(options.replayPaths[i], options, &scripts[i])) {
            return 2;
        }
    }
    if (!EnterDataDir(options)) {
        return 2;
    }
    for (const replay::Replay& script : scripts) {
        if (!LevelFound(script.level, false)) {
            return 2;
        }
    }
    Marks marks(options.marksPath);
    if (!marks.Good()) {
        std::fprintf(stderr, "glorble-replay: cannot write %s\n", options.marksPath.c_str());
        return 2;
    }
    StartUp(appState);
    gametime::StartSimulatedTime(0.0);
    sceneStack.Reset();
    SwitchToTitleMenu();
    marks.Mark("title");
    ShowTitle(options.titleSeconds);

    using Clock = std::chrono::steady_clock;
    bool allHeld = true;
    for (std::size_t i = 0; i < scripts.size() && appState.running; ++i) {
        const replay::Replay& script = scripts[i];
        const std::string name = SceneName(script.level);
        marks.Mark("enter " + name);
        Outcome outcome;
        bool whole = true;
        {
            LevelRun run(script.level, script.chapter, script.number, nullptr, true);
            if (!ResolveKeys(run, script)) {
                return 2;
            }
            marks.Mark("level " + name);
            const auto start = Clock::now();
            const auto end = start + std::chrono::duration<double>(options.levelSeconds);
            whole = PlayUpdates(run, script, true, [&](int) {
                return options.levelSeconds <= 0.0 || Clock::now() < end;
            });
            outcome = run.outcome;
            if (options.timing) {
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                std::printf("%s: speed %d %%: %d updates in %.3f s, %.3f ms per update\n",
                            name.c_str(), GameSpeed(), outcome.updates, seconds,
                            1000.0 * seconds / std::max(outcome.updates, 1));
            }
        }
        if (!appState.running) {
            break;
        }
        marks.Mark("title");
        if (!options.quiet) {
            std::printf("%s: ", name.c_str());
            PrintOutcome(outcome);
        }
        // A run cut short by the time limit shows nothing to check.
        if (whole && !Report(options.replayPaths[i], script.expect, outcome)) {
            allHeld = false;
        }
        ShowTitle(options.titleSeconds);
    }
    marks.Mark("end");
    if (appState.running) {
        Quit();
    }
    return allHeld ? 0 : 1;
}

// A person plays the level in a window; every update's held actions and
// presses are written as a replay that plays back the same run.
int Record(Options options) {
    if (options.level.empty()) {
        std::fprintf(stderr, "glorble-replay: --record needs a level\n");
        return 2;
    }
    NumbersFor(options.level, &options);
    if (!EnterDataDir(options) || !LevelFound(options.level, true)) {
        return 2;
    }
    std::ofstream out(options.recordPath);
    if (!out) {
        std::fprintf(stderr, "glorble-replay: cannot write %s\n", options.recordPath.c_str());
        return 2;
    }
    StartUp(appState);
    const replay::Recording rec =
        replay::RecordRun(options.level, options.chapter, options.number,
                          [](const sf::Event&) { return replay::RecordEvent::Play; });
    replay::Write(out, rec.script);
    PrintOutcome(rec.outcome);
    return 0;
}

// A window needs the display: say so instead of failing later.
bool NoDisplay() {
    if (WindowAvailable()) {
        return false;
    }
    std::fprintf(stderr, "%s\n", NoDisplayMessage("glorble-replay").c_str());
    return true;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: glorble-replay [--data DIR] [--trace FILE] [--shot UPDATE:FILE]...\n"
                 "                      [--progress C L] [--timing] [--quiet] [LEVEL] REPLAY\n"
                 "       glorble-replay [options as above] PACK\n"
                 "       glorble-replay --record OUT [--data DIR] [--progress C L] LEVEL\n"
                 "       glorble-replay --realtime [--data DIR] [--title-seconds T]\n"
                 "                      [--level-seconds S] [--marks FILE] [--speed PERCENT]\n"
                 "                      [--timing] [--quiet] REPLAY...\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasNext = i + 1 < argc;
        if (arg == "--data" && hasNext) {
            options.dataDir = argv[++i];
        } else if (arg == "--trace" && hasNext) {
            options.tracePath = argv[++i];
        } else if (arg == "--record" && hasNext) {
            options.recordPath = argv[++i];
        } else if (arg == "--shot" && hasNext) {
            const std::string shot = argv[++i];
            const std::size_t colon = shot.find(':');
            if (colon == std::string::npos || colon == 0) {
                Usage();
                return 2;
            }
            options.shots[std::atoi(shot.substr(0, colon).c_str())] = shot.substr(colon + 1);
        } else if (arg == "--progress" && i + 2 < argc) {
            options.chapter = std::atoi(argv[++i]);
            options.number = std::atoi(argv[++i]);
            if (options.chapter < 1 || options.chapter > 5 || options.number < 1 ||
                options.number > 5) {
                Usage();
                return 2;
            }
        } else if (arg == "--marks" && hasNext) {
            options.marksPath = argv[++i];
        } else if ((arg == "--title-seconds" || arg == "--level-seconds") && hasNext) {
            const double seconds = std::atof(argv[++i]);
            if (seconds < 0.0) {
                Usage();
                return 2;
            }
            (arg == "--title-seconds" ? options.titleSeconds : options.levelSeconds) = seconds;
        } else if (arg == "--speed" && hasNext) {
            const int speed = std::atoi(argv[++i]);
            if (!IsGameSpeed(speed)) {
                Usage();
                return 2;
            }
            SetGameSpeed(speed);
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--timing") {
            options.timing = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            Usage();
            return 2;
        } else {
            positional.push_back(arg);
        }
    }
    // Files named here are where the tool was started, not in the data folder.
    const auto here = [](std::string& path) {
        std::error_code error;
        if (!path.empty()) {
            path = fs::absolute(path, error).string();
        }
    };
    here(options.tracePath);
    here(options.recordPath);
    here(options.marksPath);
    for (auto& shot : options.shots) {
        here(shot.second);
    }
    // A level named here is the file where the tool was started, when there
    // is one; otherwise the data folder's, as a replay's `level` line names it.
    const auto levelHere = [&here](std::string& level) {
        std::error_code error;
        if (fs::is_regular_file(level, error)) {
            here(level);
        }
    };
    if (!options.recordPath.empty()) {
        if (positional.size() != 1) {
            Usage();
            return 2;
        }
        options.level = positional[0];
        levelHere(options.level);
        return NoDisplay() ? 1 : Record(options);
    }
    if (options.realtime) {
        if (positional.empty()) {
            Usage();
            return 2;
        }
        options.replayPaths = positional;
        return NoDisplay() ? 1 : PlayRealtime(options);
    }
    if (positional.size() == 1) {
        options.replayPath = positional[0];
    } else if (positional.size() == 2) {
        options.level = positional[0];
        options.replayPath = positional[1];
    } else {
        Usage();
        return 2;
    }
    if (IsLevelPackName(positional[0])) {
        options.packPath = positional[0];
        options.replayFromPack = positional.size() == 1;
    } else {
        levelHere(options.level);
    }
    if (!options.shots.empty()) {
        return NoDisplay() ? 1 : Play(options);
    }
    // Nothing is drawn: without a display, a private one stands in.
    if (!WindowAvailable()) {
        std::string error;
        if (!replay::StartStandInDisplay(&error) || !ReachDisplayAgain()) {
            std::fprintf(stderr, "glorble-replay: %s\n",
                         error.empty() ? "the stand-in display cannot be reached" : error.c_str());
            return 1;
        }
    }
    return Play(options);
}
