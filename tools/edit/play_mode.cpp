/*
 * Builds the level from the document, plays it in the editor's window and keeps a finished run for
 * writing as a replay. Pass does one whole test play: build, play the level or a copy with its
 * spawn at the mouse, report, then hand over to editing or the quit question. Report stores the
 * run and the document's text in the desk, and WriteReplay writes the run only while that text is
 * unchanged and saved.
 */
#include "tools/edit/play_mode.h"

#include <fstream>
#include <sstream>

#include "shell/app.h"
#include "shell/globals.h"
#include "tools/edit/replay_forgiveness.h"
#include "tools/edit/run_command.h"

namespace edit {

namespace fs = std::filesystem;

void TestPlayMode::Pass() {
    desk.StopChecksForAWhile();
    window.setTitle("glorble-edit: building " + desk.Name());
    std::string error;
    if (!desk.Build(desk.doc.Text(), &error)) {
        desk.message = "the build failed: " + error.substr(0, error.find('\n'));
        desk.UpdateTitle();
        modes.Edit();
        return;
    }
    const std::string played = fromMouse ? MouseCopy() : desk.LevelPath();
    window.setTitle("glorble-edit: test play " + desk.Name());
    const PlayResult run = PlayLevel(played);
    if (fromMouse) {
        std::error_code ec;
        fs::remove_all("mouse", ec);
    }
    // The level scene had the keys: their releases never came to the editor.
    desk.ReadModifiers();
    // When the whole program is ending, nothing is reported and no mode is switched.
    if (!appState.running) {
        return;
    }
    Report(run);
    // The pictures now show the level as built.
    desk.look.Load(desk.LevelPath());
    desk.view.size = window.getSize();
    desk.UpdateTitle();
    if (run.closed) {
        modes.AskToQuit();  // the window's close, pressed while playing
    } else {
        modes.Edit();
    }
}

std::string TestPlayMode::MouseCopy() const {
    // The level, its scratch data and any replay keep the spawn the source gives.
    const std::string played = "mouse/" + desk.LevelPath();
    const Vec at = desk.Snapped(desk.MouseWorld());
    // Copies the level as built, so Pass must have built it before calling this.
    std::istringstream built(ReadText(desk.LevelPath()));
    std::error_code ec;
    fs::create_directories(fs::path(played).parent_path(), ec);
    std::ofstream out(played, std::ios::binary | std::ios::trunc);
    for (std::string line; std::getline(built, line);) {
        // The space in the prefix keeps longer words that begin the same from matching. A line
        // "spawn 3 4" gets the mouse's position in place of 3 4; other lines are copied as they
        // are.
        out << (line.rfind("spawn ", 0) == 0
                    ? "spawn " + FormatNumber(at.x) + " " + FormatNumber(at.y)
                    : line)
            << '\n';
    }
    return played;
}

void TestPlayMode::Report(const PlayResult& run) {
    const replay::Outcome& o = run.outcome;
    std::string& message = desk.message;
    message = std::string(fromMouse ? "run from the mouse: " : "run: ") +
              (o.goalUpdate >= 0 ? "goal reached" : "no goal") + ", friends " +
              std::to_string(o.friends) + ", deaths " + std::to_string(o.deaths) + ", " +
              std::to_string(o.updates) + " updates";
    // The first start is not a restart, so 2 restarts read as the last of 3 starts.
    if (run.restarts > 0) {
        message += " (the last of " + std::to_string(run.restarts + 1) + " starts)";
    }
    // A run from the mouse began at a moved spawn and would not match the level the source gives,
    // so it is not kept.
    if (!fromMouse && run.ended && o.doneUpdate >= 0) {
        desk.lastRun = run;
        desk.lastRunText = desk.doc.Text();
        message += " - W writes it as the replay";
    }
}

void WriteReplay(Desk& desk) {
    if (!desk.lastRun) {
        desk.message = "no finished run from the spawn to write: play one with P";
        return;
    }
    // The text test ties the run to the document, and Modified ties the document to the file, so
    // the replay belongs to the source on disk.
    if (desk.lastRunText != desk.doc.Text() || desk.doc.Modified()) {
        desk.message = "the level changed since the run (or is not saved): save and play again";
        return;
    }
    const fs::path path = ReplayPathFor(desk.setup.source);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path);
    if (!out) {
        desk.message = "cannot write " + path.string();
        return;
    }
    out << "# Recorded in glorble-edit: a run that ";
    out << (desk.lastRun->outcome.friends == 5
                ? "collects all five friends"
                : "collects " + std::to_string(desk.lastRun->outcome.friends) + " friends")
        << " and reaches the goal.\n";
    replay::Write(out, desk.lastRun->script);
    // Closed here so that the whole replay is in the file before ForgivenessOf is given its path.
    out.close();
    // How it forgives a person's timing, played on the level scene.
    desk.StopChecksForAWhile();
    window.setTitle("glorble-edit: measuring how " + desk.Name() + "'s replay forgives");
    desk.message = "wrote " + path.string() + ": " + ForgivenessOf(path);
    desk.UpdateTitle();
}

}  // namespace edit
