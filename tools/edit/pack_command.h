#pragma once

// Ctrl+E: the level pack of the saved source, made in the window.
#include <filesystem>

#include "tools/edit/desk.h"
#include "tools/edit/level_pack_maker.h"

namespace edit {

// The pack of the source (NAME.glorble) written to `out`, made as Ctrl+E makes
// it in the window. The level scene must be free.
PackMade MakePackOf(const EditorSetup& setup, const std::filesystem::path& out);

// Builds, checks and proves the saved source and writes its pack into the
// folder the editor was started from; the status line says what came of it.
void MakePack(Desk& desk);

}  // namespace edit
