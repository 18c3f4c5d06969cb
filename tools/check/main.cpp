// glorble-check: reads level files the way the game does and prints every
// problem as "file:line:column: error: what". Exits 1 when any level has an
// error, 2 when it was called wrongly.
//
//   glorble-check [--data DIR] [--no-reach] [LEVEL...]
//
// --no-reach leaves out the warnings about friends and goals out of reach,
// which step the level's physics and take the most time.
//
// Level names are relative to DIR (default: the working directory), as the game
// names them ("01/01_01.lvl"); with no names, every "NN/NN_NN.lvl" under DIR is
// checked, and a DIR without any is an error. A level pack (NAME.glorble) is
// named from where the tool was started; its level is checked with the files
// it carries and then those of DIR, and a pack that cannot be read gets one
// line "PACK: reason".

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_pack.h"
#include "level_check.h"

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

}  // namespace

int main(int argc, char** argv) {
    fs::path dataDir = ".";
    std::vector<std::string> levels;
    std::atomic<bool> skipReach{false};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--no-reach") {
            skipReach = true;
        } else if (arg == "--help" || arg == "-h" || (arg.size() > 1 && arg[0] == '-')) {
            std::cerr << "usage: glorble-check [--data DIR] [--no-reach] [LEVEL...]\n";
            return 2;
        } else {
            levels.push_back(arg);
        }
    }
    if (levels.empty()) {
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
            CheckLevel(in, dataDir, report, &skipReach, &pack.files);
            continue;
        }
        const fs::path file = fs::path(level).is_absolute() ? fs::path(level) : dataDir / level;
        std::ifstream in(file);
        if (!in) {
            std::cout << level << ": error: cannot open " << file.string() << "\n";
            ++errors;
            continue;
        }
        CheckLevel(in, dataDir, report, &skipReach);
    }
    std::cerr << levels.size() << (levels.size() == 1 ? " level" : " levels") << " checked, "
              << errors << " errors, " << warnings << " warnings\n";
    return errors > 0 ? 1 : 0;
}
