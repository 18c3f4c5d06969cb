// glorble-edit: the level editor.
//
//   glorble-edit [--data DIR] [--scratch DIR] [--fullscreen] [SOURCE]
//   glorble-edit [--data DIR] [--scratch DIR] --pack SOURCE [OUT]
//
// SOURCE is a level source (levels/src/0C_0L.txt); one that does not exist
// yet starts from the template and is written on save. --pack makes the level
// pack of a saved source, as Ctrl+E does in the window, without a window:
// OUT defaults to 0C_0L.glorble in the current folder. --data is the game's
// data folder (default: as the game finds it, or the build's beside this
// program); --scratch is where test play builds the level (default:
// $XDG_CACHE_HOME/glorble-edit, or ~/.cache/glorble-edit).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_pack.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/globals.h"
#include "tools/edit/editor.h"
#include "tools/edit/level_document.h"
#include "tools/edit/pack_command.h"

namespace fs = std::filesystem;

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: glorble-edit [--data DIR] [--scratch DIR] [--fullscreen] [SOURCE]\n"
                 "       glorble-edit [--data DIR] [--scratch DIR] --pack SOURCE [OUT]\n"
                 "  SOURCE: a level source named 0C_0L.txt (default: levels/src/01_01.txt)\n"
                 "  --pack: the level pack of SOURCE (default OUT: 0C_0L.glorble here)\n"
                 "  F1 in the window lists every key and mouse action.\n");
}

fs::path DefaultScratch() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache != nullptr && *cache != '\0') {
        return fs::path(cache) / "glorble-edit";
    }
    return home != nullptr ? fs::path(home) / ".cache" / "glorble-edit"
                           : fs::temp_directory_path() / "glorble-edit";
}

// Level names the builder takes: "0C_0L" with C a chapter of the kit.
bool IsLevelName(const std::string& name) {
    return name.size() == 5 && name[0] == '0' && name[1] >= '1' && name[1] <= '5' &&
           name[2] == '_' && std::isdigit(static_cast<unsigned char>(name[3])) &&
           std::isdigit(static_cast<unsigned char>(name[4]));
}

// --pack: problems and notes on stderr and stdout, where the pack went.
int Pack(const edit::EditorSetup& setup, const fs::path& out) {
    const edit::PackMade made = edit::MakePackOf(setup, out);
    if (!made.written) {
        std::fprintf(stderr, "glorble-edit: not packed: %s\n", setup.source.c_str());
        for (const std::string& line : made.lines) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        return 1;
    }
    for (const std::string& line : made.lines) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("wrote %s (%zu files, %zu bytes)\n", out.c_str(), made.carried, made.bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string scratch;
    std::string source;
    std::string packOut;
    bool fullScreen = false;
    bool pack = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--data" || arg == "--scratch") && i + 1 < argc) {
            (arg == "--data" ? data : scratch) = argv[++i];
        } else if (arg == "--fullscreen") {
            fullScreen = true;
        } else if (arg == "--pack") {
            pack = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && source.empty()) {
            source = arg;
        } else if (!arg.empty() && arg[0] != '-' && pack && packOut.empty()) {
            packOut = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (pack && (source.empty() || fullScreen)) {
        Usage();
        return 2;
    }
    if (source.empty()) {
        source = (fs::path(GLORBLE_SOURCE_DIR) / "levels" / "src" / "01_01.txt").string();
    }
    edit::EditorSetup setup;
    setup.source = fs::absolute(source).lexically_normal();
    if (!IsLevelName(setup.source.stem().string())) {
        std::fprintf(stderr,
                     "glorble-edit: %s: a level source is named 0C_0L.txt (chapter 1 to 5)\n",
                     source.c_str());
        return 2;
    }
    // A file that is no source is said before any window opens.
    std::string unreadable;
    if (fs::exists(setup.source) &&
        !edit::LevelDocument().Load(setup.source.string(), &unreadable)) {
        std::fprintf(stderr, "glorble-edit: %s\n", unreadable.c_str());
        return 1;
    }
    const std::vector<std::string> looked = ToolDataCandidates(data);
    const std::string found = FirstDataFolder(looked);
    if (found.empty()) {
        std::fprintf(stderr, "%s\n", NoDataMessage("glorble-edit", looked).c_str());
        return 1;
    }
    std::error_code error;
    setup.gameData = fs::canonical(found, error);
    setup.scratch = fs::absolute(scratch.empty() ? DefaultScratch() : fs::path(scratch));
    setup.python = GLORBLE_PYTHON;
    setup.builder =
        (fs::path(GLORBLE_SOURCE_DIR) / "tools" / "levelbuild" / "build_levels.py").string();
    setup.font = GLORBLE_EDIT_FONT;
    setup.replayTool = GLORBLE_REPLAY_TOOL;
    setup.packFolder = fs::current_path(error);
    if (pack) {
        if (!fs::is_regular_file(setup.source, error)) {
            std::fprintf(stderr, "glorble-edit: %s: no such level source\n", source.c_str());
            return 1;
        }
        return Pack(setup, packOut.empty() ? setup.packFolder / (setup.source.stem().string() +
                                                                 kLevelPackExtension)
                                           : fs::absolute(packOut).lexically_normal());
    }

    if (!WindowAvailable()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage("glorble-edit").c_str());
        return 1;
    }
    int status = 0;
    {
        // A source open in another editor is refused before any window opens.
        edit::Editor editor(setup);
        std::string refusal;
        if (!editor.Lock(&refusal)) {
            std::fprintf(stderr, "glorble-edit: %s\n", refusal.c_str());
            return 1;
        }
        // The window's icon and the shell's own pictures are read from the data
        // folder, wherever the editor was started.
        fs::current_path(setup.gameData, error);
        StartUp(appState);
        window.setVerticalSyncEnabled(false);
        if (fullScreen) {
            ToggleFullScreen(appState);
        }
        status = editor.Run();
    }
    if (appState.running) {
        Quit();
    }
    imageCache.Clear();
    soundCache.Clear();
    return status;
}
