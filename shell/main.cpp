#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_alone.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/data_files.h"
#include "shell/display.h"
#include "shell/game_speed.h"
#include "shell/game_version.h"
#include "shell/globals.h"

// Built before the game's globals (every object with a priority comes before
// those without): the window waits for StartUp, so that the title's pictures
// decode while the graphics driver starts.
namespace {
struct WindowDeferral {
    WindowDeferral() { DeferWindow(); }
};
[[gnu::init_priority(101)]] WindowDeferral windowDeferral;
}  // namespace

int main(int argc, char** argv) {
    const LaunchOptions options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
        case LaunchOptions::Action::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case LaunchOptions::Action::Version:
            std::printf("Glorble %s\n", kGameVersion);
            return 0;
        case LaunchOptions::Action::Mistake:
            std::fprintf(stderr, "glorble: %s\n%s", options.mistake.c_str(), UsageText().c_str());
            return 2;
        case LaunchOptions::Action::Play:
            break;
    }

    // A level played alone is named from where the game was started; a file
    // that cannot be opened at all is a mistake on the command line, and so
    // are a pack the reader refuses and a level source. What a level file
    // holds is the level's business: a bad level plays silently as it can.
    std::string level;
    LevelAlone alone;
    if (!options.levelFile.empty()) {
        std::error_code error;
        level = std::filesystem::absolute(options.levelFile, error).string();
        if (!std::filesystem::is_regular_file(level, error) || access(level.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "glorble: cannot read the level file %s\n",
                         options.levelFile.c_str());
            return 1;
        }
        std::string problem;
        if (!OpenLevelAlone(level, options.levelFile, alone, problem)) {
            std::fprintf(stderr, "glorble: %s\n", problem.c_str());
            return 1;
        }
    }

    // Everything is read relative to the working directory: go where the data is.
    std::vector<std::string> looked;
    if (!options.dataDir.empty()) {
        looked.push_back(options.dataDir);
    } else {
        std::error_code error;
        looked = DataFolderCandidates(std::filesystem::current_path(error).string(), ProgramDir());
        if (!level.empty() && alone.kind == LevelFileKind::Level) {
            // A built level (DATA/0C/0C_0L.lvl) names its pictures in its own data folder.
            looked.insert(looked.begin(),
                          std::filesystem::path(level).parent_path().parent_path().string());
        }
    }
    bool found = false;
    for (const std::string& folder : looked) {
        if (HoldsGameData(folder) && chdir(folder.c_str()) == 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        std::fprintf(stderr, "%s\n", NoDataMessage("glorble", looked).c_str());
        return 1;
    }
    if (!WindowAvailable()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage("glorble").c_str());
        return 1;
    }
    SetGameSpeed(options.speed);
    return level.empty() ? RunGame(options.fullScreen) : RunLevelAlone(alone, options.fullScreen);
}
