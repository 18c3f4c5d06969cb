// glorble-check: reads level files the way the game does and prints every
// problem as "file:line:column: error: what". Exits 1 when any level has an
// error, 2 when it was called wrongly.
//
//   glorble-check [--data DIR] [--no-reach] [LEVEL...]
//
// --no-reach leaves out the warnings about friends and goals out of reach,
// which step the level's physics and take the most time.
//
// Level files are named from where the tool was started. DIR is the data
// folder their pictures, sounds and music are looked up in (default: the
// folder of the first level named, DIR/0C/0C_0L.lvl, or else found as the game
// finds its data). With no names, every "NN/NN_NN.lvl" under DIR is checked,
// and a DIR without any is an error. A level source or a file that is not text
// is said to be one, in one line. A level pack (NAME.glorble) has its level
// checked with the files it carries and then those of DIR; a pack that cannot
// be read gets one line "PACK: reason".

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_pack.h"
#include "level_check.h"
#include "shell/command_line.h"
#include "tools/check/file_kind.h"

namespace fs = std::filesystem;

namespace {

// "CC/CC_LL.lvl": a level of chapter CC, in its chapter's folder.
bool IsShippedLevelName(const std::string& name) {
    const auto digit = [&](std::size_t i) { return name[i] >= '0' && name[i] <= '9'; };
    return name.size() == 12 && digit(0) && digit(1) && name[2] == '/' && name[3] == name[0] &&
           name[4] == name[1] && name[5] == '_' && digit(6) && digit(7) &&
           name.compare(8, 4, ".lvl") == 0;
}

std::vector<std::string> ShippedLevels(const fs::path& dataDir) {
    std::vector<std::string> levels;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dataDir, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const std::string relative = it->path().lexically_relative(dataDir).generic_string();
        if (IsShippedLevelName(relative)) {
            levels.push_back(relative);
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// The data folder: the one given, or the one the first level lies in, or the
// game's own; "" after saying where it looked.
std::string FindDataDir(const std::string& given, const std::vector<std::string>& levels) {
    if (!given.empty()) {
        return given;
    }
    std::vector<std::string> looked = ToolDataCandidates("");
    if (!levels.empty()) {
        looked.insert(looked.begin(), fs::path(levels[0]).parent_path().parent_path().string());
    }
    const std::string found = FirstDataFolder(looked);
    if (found.empty()) {
        std::cerr << NoDataMessage("glorble-check", looked) << "\n";
    }
    return found;
}

// What stands in the way of reading the file as a level, in one line; "" for none.
std::string NotALevel(FileKind kind) {
    switch (kind) {
        case FileKind::Source:
            return "a level source, not a built level: glorble-edit checks it as it is drawn";
        case FileKind::NotText:
            return "not a level file: not text (a picture or a program?)";
        case FileKind::Level:
            break;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::string given;
    std::vector<std::string> levels;
    std::atomic<bool> skipReach{false};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            given = argv[++i];
        } else if (arg == "--no-reach") {
            skipReach = true;
        } else if (arg == "--help" || arg == "-h" || (arg.size() > 1 && arg[0] == '-')) {
            std::cerr << "usage: glorble-check [--data DIR] [--no-reach] [LEVEL...]\n";
            return 2;
        } else {
            levels.push_back(arg);
        }
    }
    const fs::path dataDir = FindDataDir(given, levels);
    if (dataDir.empty()) {
        return 2;
    }
    const bool named = !levels.empty();
    if (!named) {
        levels = ShippedLevels(dataDir);
        if (levels.empty()) {
            // Nothing checked proves nothing: a wrong or empty folder is an error.
            std::cout << dataDir.string() << ": error: no levels (NN/NN_NN.lvl) to check\n";
            return 1;
        }
    }

    int errors = 0;
    int warnings = 0;
    for (const std::string& level : levels) {
        const auto report = [&](const LevelProblem& problem) {
            const bool error = problem.severity == LevelProblem::Severity::Error;
            (error ? errors : warnings) += 1;
            std::cout << level << ":" << problem.where.line << ":" << problem.where.column << ": "
                      << (error ? "error: " : "warning: ") << problem.what << "\n";
        };
        if (IsLevelPackName(level)) {
            LevelPack pack;
            std::string reason;
            if (!ReadLevelPack(level, pack, reason)) {
                std::cout << level << ": " << reason << "\n";
                ++errors;
                continue;
            }
            std::istringstream in(pack.files.at(pack.levelPath));
            CheckLevel(in, dataDir, report, &skipReach, nullptr, &pack.files);
            continue;
        }
        // Named levels from where the tool was started; the shipped ones in DIR.
        const fs::path file = named ? fs::path(level) : dataDir / level;
        std::ifstream read(file, std::ios::binary);
        std::error_code unread;
        if (fs::is_directory(file, unread)) {
            std::cout << level << ": error: a folder, not a level file\n";
            ++errors;
            continue;
        }
        if (!read) {
            std::cout << level << ": error: cannot open " << file.string() << "\n";
            ++errors;
            continue;
        }
        std::istringstream in(
            std::string{std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>()});
        const std::string notLevel = NotALevel(KindOfFile(in.str()));
        if (!notLevel.empty()) {
            std::cout << level << ": error: " << notLevel << "\n";
            ++errors;
            continue;
        }
        CheckLevel(in, dataDir, report, &skipReach);
    }
    std::cerr << levels.size() << (levels.size() == 1 ? " level" : " levels") << " checked, "
              << errors << " errors, " << warnings << " warnings\n";
    return errors > 0 ? 1 : 0;
}
