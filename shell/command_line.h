#pragma once

#include <string>
#include <vector>

// What the player asked for on the command line. With no options the game
// starts as it always has.
struct LaunchOptions {
    enum class Action { Play, Help, Version, Mistake };
    Action action = Action::Play;
    bool fullScreen = false;  // start full-screen, as the F key would
    std::string dataDir;      // empty: look for the data
    int speed = 100;          // game speed in percent (--speed)
    std::string levelFile;    // a level file played alone, without the menus; empty: the game
    std::string mistake;      // what was wrong, for Action::Mistake
};

LaunchOptions ParseCommandLine(const std::vector<std::string>& args);
// Usage, the controls and where the bindings live.
std::string UsageText();

// Whether a folder holds the game's data (its binding files, at least).
bool HoldsGameData(const std::string& folder);
// Where to look for the data, in order: the working directory, then beside
// the program (a build folder's data/), then the installed place relative to
// the program (../share/games/glorble), so a moved install still works.
std::vector<std::string> DataFolderCandidates(const std::string& workingDir,
                                              const std::string& programDir);
// The folder the running program lies in ("" if unknown).
std::string ProgramDir();
// Where a tool looks for the data: the folder given alone, or else the game's
// candidates and then a build folder's data/, two folders above the tool.
std::vector<std::string> ToolDataCandidates(const std::string& given);
// What a program needs of the data folder: the whole game's (both binding
// files), or a level's only (the level's bindings: a folder of test levels).
enum class DataNeed { Game, Level };
// The first of the folders that holds what is needed; "" when none does.
std::string FirstDataFolder(const std::vector<std::string>& folders,
                            DataNeed need = DataNeed::Game);
// "PROGRAM: no game data (Game/menu.input) found in A, B": what a program
// says when none of the folders it looked in holds what it needs.
std::string NoDataMessage(const std::string& program, const std::vector<std::string>& looked,
                          DataNeed need = DataNeed::Game);
