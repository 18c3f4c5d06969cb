/*
 * Makes a level pack from the source file on disk, so a document with unsaved changes is turned
 * away first, and tells the outcome in the desk's message.
 */
#include "tools/edit/pack_command.h"

#include "level/level_pack.h"
#include "shell/globals.h"

namespace edit {

namespace fs = std::filesystem;

PackMade MakePackOf(const EditorSetup& setup, const fs::path& out) {
    return MakeLevelPack({setup.source, out, setup.gameData, setup.scratch, setup.python,
                          setup.builder, setup.replayTool});
}

void MakePack(Desk& desk) {
    if (desk.doc.Modified() || !fs::exists(desk.setup.source)) {
        desk.message = "save the source first (Ctrl+S): the pack is made from it";
        return;
    }
    desk.StopChecksForAWhile();
    window.setTitle("glorble-edit: packing " + desk.Name());
    const fs::path out = desk.setup.packFolder / (desk.Name() + kLevelPackExtension);
    const PackMade made = MakePackOf(desk.setup, out);
    desk.message = made.written ? "wrote " + out.string() : "not packed";
    for (const std::string& line : made.lines) {
        // The first line is told apart by its address, which works only because the loop takes
        // references; two lines a and b are added as ": a / b".
        desk.message += (&line == &made.lines.front() ? ": " : " / ") + line;
    }
    desk.UpdateTitle();
}

}  // namespace edit
