#pragma once

// Where the editor builds the level it shows and plays: a data folder of the
// game's data, linked, with a chapter folder of its own for the level built,
// so that nothing is ever written into the game's data.
#include <filesystem>
#include <string>

namespace edit {

class ScratchData {
  public:
    ScratchData(std::filesystem::path root, std::filesystem::path gameData);
    // Lays the folder out for building the level `name` (0C_0L); false with a
    // message when it cannot.
    bool Prepare(const std::string& name, std::string* error);
    std::filesystem::path Data() const { return root / "data"; }
    std::filesystem::path Sources() const { return root / "src"; }

  private:
    std::filesystem::path root;
    std::filesystem::path gameData;
};

// Builds Sources()/name.txt into Data(), only what changed (the builder keeps
// its ground pictures by what they show); false with the builder's words.
bool BuildLevel(const std::string& python, const std::string& builder, const ScratchData& scratch,
                const std::string& name, std::string* error);

// levels/src/0C_0L.txt -> levels/replays/0C_0L.replay; levels/extra/0C_0L.txt
// (or any other folder) -> beside it: where the build finds it.
std::filesystem::path ReplayPathFor(const std::filesystem::path& source);

// Lays the scratch data out for the level `name` (0C_0L), writes `text` as its
// source there and builds it; on failure the builder's words name the source
// as `shown`.
bool BuildSource(const std::string& python, const std::string& builder, ScratchData& scratch,
                 const std::string& name, const std::string& text, const std::string& shown,
                 std::string* error);

}  // namespace edit
