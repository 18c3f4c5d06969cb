/*
 * Turns the program's arguments into LaunchOptions, words the help and error texts, and works out
 * which folder holds the game data. Parsing touches no files: it only records what was asked, and
 * the first mistake ends it. The folder search runs in two steps: one function lists candidate
 * folders in order, then FirstDataFolder tests them on disk and returns the first that fits. When
 * that returns an empty string, NoDataMessage can word the failure from the same list.
 */
#include "shell/command_line.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "shell/data_files.h"
#include "shell/game_speed.h"

namespace fs = std::filesystem;

namespace {

// Shared by a rejected value and by --speed given last with nothing after it.
constexpr const char* kSpeedMistake = "--speed takes 50, 60, 70, 80, 90 or 100";

// The percent --speed names; -1 for anything the game cannot run at.
int SpeedArgument(const std::string& text) {
    // At most three digits reach std::stoi, so it can neither throw nor overflow: "60%" and "-50"
    // stop here, while "999" passes on to IsGameSpeed.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    const int percent = std::stoi(text);
    return IsGameSpeed(percent) ? percent : -1;
}

}  // namespace

// Reads left to right and returns at the first help, version or mistake, so in "--bogus --help"
// the mistake wins. A later --data or --speed replaces an earlier one, but a second level file is
// a mistake.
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
            // Stepping i past the value keeps it from being read as an option: "--data --help"
            // takes "--help" as the folder.
            options.dataDir = args[++i];
        } else if (arg.rfind("--data=", 0) == 0 && arg.size() > 7) {
            options.dataDir = arg.substr(7);
        } else if ((arg == "--speed" && i + 1 < args.size()) || arg.rfind("--speed=", 0) == 0) {
            // The 8 is the length of "--speed=", so "--speed=70" passes on "70"; a bare "--speed="
            // passes on an empty string and is refused.
            options.speed = SpeedArgument(arg == "--speed" ? args[++i] : arg.substr(8));
            if (options.speed < 0) {
                options.action = LaunchOptions::Action::Mistake;
                options.mistake = kSpeedMistake;
                return options;
            }
        } else if (options.levelFile.empty() &&
                   ((arg == "--level" && i + 1 < args.size() && !args[i + 1].empty()) ||
                    (arg.rfind("--level=", 0) == 0 && arg.size() > 8) ||
                    (!arg.empty() && arg[0] != '-'))) {
            // A file alone is a level to play too: how the desktop opens a pack.
            options.levelFile = arg == "--level"                ? args[++i]
                                : arg.rfind("--level=", 0) == 0 ? arg.substr(8)
                                                                : arg;
        } else {
            // Options whose value is absent also land here, because the branches above require
            // one. With a level already chosen, "b.lvl" or another --level is reported as a second
            // level, not as an unknown option.
            options.action = LaunchOptions::Action::Mistake;
            const bool anotherLevel = !options.levelFile.empty() && !arg.empty() &&
                                      (arg.rfind("--level", 0) == 0 || arg[0] != '-');
            options.mistake = anotherLevel       ? "one level file at a time"
                              : arg == "--data"  ? "--data needs a folder"
                              : arg == "--level" ? "--level needs a level file"
                              : arg == "--speed" ? kSpeedMistake
                                                 : "unknown option " + arg;
            return options;
        }
    }
    return options;
}

std::string UsageText() {
    // The std::string around kLevelBindingsFile is needed further down: two character pointers
    // cannot be joined with +.
    return "usage: glorble [--fullscreen] [--data DIR] [--speed PERCENT] [[--level] FILE]\n"
           "       glorble --help | --version\n"
           "\n"
           "Steer a soft little creature that clings to floors, walls and ceilings.\n"
           "\n"
           "  --fullscreen     start full-screen (F switches at any time)\n"
           "  --data DIR       read the game's data from DIR\n"
           "  --speed PERCENT  game speed: 100 (the default), 90, 80, 70, 60 or 50\n"
           "  --level FILE     play FILE alone, without the menus, and quit after its\n"
           "                   finish or when it is left from its menu: a level pack\n"
           "                   (NAME.glorble), or a level file whose own pictures lie\n"
           "                   beside it (the rest come from the game's data)\n"
           "  --help           show this and quit\n"
           "  --version        show the version and quit\n"
           "\n"
           "Controls: arrow keys or W A S D steer and climb, Space jumps, Escape opens\n"
           "the level's menu, Enter confirms; F full screen, [ and ] volume, Page Down\n"
           "and Page Up game speed slower and faster, F1 (joystick button 6) shows how\n"
           "the level is done: steer or jump to take over, Escape starts it yourself.\n"
           "A joystick works too. The bindings live in " +
           std::string(kLevelBindingsFile) + " and\n" + kMenuBindingsFile +
           " in the data folder; your own copies in\n"
           "$XDG_CONFIG_HOME/glorble/ (~/.config/glorble/) are read instead.\n";
}

namespace {

bool HoldsFile(const std::string& folder, const char* file) {
    std::error_code error;
    // An empty folder is refused first, since joining it with the file would give a path relative
    // to the working directory. The error code makes an unreadable folder count as false instead
    // of throwing.
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / file, error);
}

}  // namespace

bool HoldsGameData(const std::string& folder) {
    return HoldsFile(folder, kMenuBindingsFile) && HoldsFile(folder, kLevelBindingsFile);
}

std::vector<std::string> DataFolderCandidates(const std::string& workingDir,
                                              const std::string& programDir) {
    std::vector<std::string> folders{workingDir};
    if (!programDir.empty()) {
        folders.push_back((fs::path(programDir) / "data").string());
        // For a program in /usr/bin this gives /usr/share/games/glorble. The ".." is resolved in
        // the text alone, so the folder need not exist.
        folders.push_back((fs::path(programDir) / ".." / "share" / "games" / "glorble")
                              .lexically_normal()
                              .string());
    }
    return folders;
}

std::string ProgramDir() {
    std::error_code error;
    // On Linux this link points to the running executable, whatever the working directory. If it
    // cannot be read, the empty result makes callers leave out the folders relative to the
    // program.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::vector<std::string> ToolDataCandidates(const std::string& given) {
    if (!given.empty()) {
        // No fallback is added, so a mistyped folder is not quietly replaced by other data.
        return {given};
    }
    std::error_code error;
    const std::string program = ProgramDir();
    std::vector<std::string> folders =
        DataFolderCandidates(fs::current_path(error).string(), program);
    if (!program.empty()) {
        // A tool in /src/build/tools gets /src/data, tried last.
        folders.push_back((fs::path(program) / ".." / ".." / "data").lexically_normal().string());
    }
    return folders;
}

std::string FirstDataFolder(const std::vector<std::string>& folders, DataNeed need) {
    for (const std::string& folder : folders) {
        // A folder with only the level bindings satisfies DataNeed::Level but is passed over for
        // DataNeed::Game.
        if (need == DataNeed::Game ? HoldsGameData(folder)
                                   : HoldsFile(folder, kLevelBindingsFile)) {
            return folder;
        }
    }
    return "";
}

std::string NoDataMessage(const std::string& program, const std::vector<std::string>& looked,
                          DataNeed need) {
    std::string where;
    for (const std::string& folder : looked) {
        where += (where.empty() ? "" : ", ") + folder;
    }
    return program + ": no game data (" +
           (need == DataNeed::Game ? kMenuBindingsFile : kLevelBindingsFile) + ") found in " +
           where;
}
