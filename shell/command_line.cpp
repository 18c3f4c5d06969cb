#include "shell/command_line.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

LaunchOptions ParseCommandLine(const std::vector<std::string>& args) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.action = LaunchOptions::Action::Help;
            return options;
        }
        if (arg == "--version") {
            options.action = LaunchOptions::Action::Version;
            return options;
        }
        if (arg == "--fullscreen") {
            options.fullScreen = true;
        } else if (arg == "--data" && i + 1 < args.size() && !args[i + 1].empty()) {
            options.dataDir = args[++i];
        } else if (arg.rfind("--data=", 0) == 0 && arg.size() > 7) {
            options.dataDir = arg.substr(7);
        } else if (arg == "--level" && i + 1 < args.size() && !args[i + 1].empty()) {
            options.levelFile = args[++i];
        } else if (arg.rfind("--level=", 0) == 0 && arg.size() > 8) {
            options.levelFile = arg.substr(8);
        } else {
            options.action = LaunchOptions::Action::Mistake;
            options.mistake = arg == "--data"    ? "--data needs a folder"
                              : arg == "--level" ? "--level needs a level file"
                                                 : "unknown option " + arg;
            return options;
        }
    }
    return options;
}

std::string UsageText() {
    return "usage: glorble [--fullscreen] [--data DIR] [--level FILE]\n"
           "       glorble --help | --version\n"
           "\n"
           "Steer a soft little creature that clings to floors, walls and ceilings.\n"
           "\n"
           "  --fullscreen  start full-screen (F switches at any time)\n"
           "  --data DIR    read the game's data from DIR\n"
           "  --level FILE  play the level file FILE alone, without the menus, and quit\n"
           "                after its finish or when it is left from its menu (its\n"
           "                pictures are read from the data folder, by default the one\n"
           "                that holds FILE as 0C/0C_0L.lvl)\n"
           "  --help        show this and quit\n"
           "  --version     show the version and quit\n"
           "\n"
           "Controls: arrow keys or W A S D steer and climb, Space jumps, Escape opens\n"
           "the level's menu, Enter confirms; F full screen, [ and ] volume. A joystick\n"
           "works too. The bindings live in Game/level.input and Game/menu.input in the\n"
           "data folder.\n";
}

bool HoldsGameData(const std::string& folder) {
    std::error_code error;
    return !folder.empty() &&
           fs::is_regular_file(fs::path(folder) / "Game" / "menu.input", error) &&
           fs::is_regular_file(fs::path(folder) / "Game" / "level.input", error);
}

std::vector<std::string> DataFolderCandidates(const std::string& workingDir,
                                              const std::string& programDir) {
    std::vector<std::string> folders{workingDir};
    if (!programDir.empty()) {
        folders.push_back((fs::path(programDir) / "data").string());
        folders.push_back((fs::path(programDir) / ".." / "share" / "games" / "glorble")
                              .lexically_normal()
                              .string());
    }
    return folders;
}

std::string ProgramDir() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}
