/*
 * Keeps the document, the level drawn under it and the results of the checks in step. Prepare sets
 * up the scratch data, builds the level once and fits the view. From then on a change ends in
 * AfterChange, which only raises checkWanted; PollChecks starts the check and, on a later call,
 * takes in its result. Revision numbers tell whether that result belongs to the text as it stands
 * now.
 */
#include "tools/edit/desk.h"

#include <SFML/Window/Keyboard.hpp>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "shell/globals.h"
#include "tools/edit/outline.h"
#include "tools/edit/run_command.h"

namespace edit {

namespace fs = std::filesystem;

// checks and scratch are made from the member setup, as s has been moved from by then; setup must
// stay declared before them.
Desk::Desk(EditorSetup s)
    : setup(std::move(s)),
      checks(setup.python, setup.builder, setup.scratch / "check", setup.scratch / "data"),
      scratch(setup.scratch, setup.gameData) {}

std::string Desk::LevelPath() const {
    return Name().substr(0, 2) + "/" + Name() + ".lvl";
}

// Only scratch data that cannot be prepared is an error here. Without a list of props, propNames
// stays empty, and a failed build is told on the news line.
bool Desk::Prepare(std::string* error) {
    if (!scratch.Prepare(Name(), error)) {
        return false;
    }
    const fs::path props = setup.scratch / "props.txt";
    if (RunCommand({setup.python, setup.builder, "--props", Name().substr(0, 2)}, props, props) ==
        0) {
        std::istringstream names(ReadText(props));
        for (std::string name; names >> name;) {
            propNames.push_back(name);
        }
    }
    // The game reads everything from the working directory: the scratch data.
    fs::current_path(scratch.Data());
    // The level as built from this source, so that it shows as the game draws it.
    window.setTitle("glorble-edit: building " + Name());
    std::string buildError;
    if (Build(doc.Text(), &buildError)) {
        look.Load(LevelPath());
    } else {
        message = "the build failed: " + buildError.substr(0, buildError.find('\n'));
        KeepSavedBuild();
    }
    // This view around the origin stands when the document has no bounds, since ShowAll then
    // leaves the view alone.
    view = FitView({-10, -10}, {10, 10}, window.getSize());
    ShowAll();
    return true;
}

void Desk::KeepSavedBuild() {
    std::string error;
    // An unmodified document has the text that has just failed, so building it again would gain
    // nothing.
    if (!doc.Modified() || !Build(doc.SavedText(), &error)) {
        return;
    }
    look.Load(LevelPath());
    // Kept in checked as well, so that PollChecks has a level to carry over while the builder
    // refuses the source.
    checked.level = ReadText(LevelPath());
    std::istringstream level(checked.level);
    checked.pieces = PhysicsPieces(level);
    stale = true;
}

void Desk::StopChecksForAWhile() {
    if (checks.Running()) {
        checks.Cancel();
        checkWanted = true;
    }
}

bool Desk::PollChecks() {
    // One check runs at a time. A change made meanwhile leaves checkWanted set, and the check for
    // it starts once the running one is over.
    if (checkWanted && !checks.Running()) {
        checks.Start(doc.Text(), Name(), doc.Revision(), setup.source.string());
        checkWanted = false;
    }
    CheckResult result;
    if (!checks.Take(&result)) {
        return false;
    }
    // A source the builder refuses gives no level: the last one it made
    // stays drawn (and played for reach), marked stale.
    stale = result.level.empty() && !checked.level.empty();
    if (stale) {
        // Moved across before checked is overwritten: the new problems and revision go with the
        // old level and pieces.
        result.level = std::move(checked.level);
        result.pieces = std::move(checked.pieces);
    }
    checked = std::move(result);
    if (!stale) {
        std::istringstream level(checked.level);
        look.TakeKit(level);
    }
    UpdateTitle();
    return true;
}

void Desk::UpdateTitle() {
    std::string title = "glorble-edit: " + setup.source.filename().string();
    if (doc.Modified()) {
        title += " *";
    }
    // A result for an older revision still counts as checking, so "clean" is said only of the
    // present text.
    if (checks.Running() || checkWanted || checked.revision != doc.Revision()) {
        title += " - checking";
    } else if (checked.problems.empty()) {
        title += " - clean";
    } else {
        const std::size_t n = checked.problems.size();
        title += " - " + std::to_string(n) + (n == 1 ? " problem" : " problems");
    }
    window.setTitle(title);
}

void Desk::ReadModifiers() {
    using Keys = sf::Keyboard;
    ctrlHeld = Keys::isKeyPressed(Keys::LControl) || Keys::isKeyPressed(Keys::RControl);
    shiftHeld = Keys::isKeyPressed(Keys::LShift) || Keys::isKeyPressed(Keys::RShift);
}

void Desk::AfterChange() {
    checkWanted = true;
    if (selected && *selected >= doc.Items().size()) {
        selected.reset();
    }
    if (selectedLine && *selectedLine >= doc.LineCount()) {
        selectedLine.reset();
    }
    // Comes after the test of selected, because a corner means nothing without its statement.
    if (selectedCorner && (!Selected() || *selectedCorner >= Selected()->points.size())) {
        selectedCorner.reset();
    }
    // The order of the remaining indices is kept, so picked stays sorted.
    picked.erase(std::remove_if(picked.begin(), picked.end(),
                                [&](std::size_t i) { return i >= doc.Items().size(); }),
                 picked.end());
    UpdateTitle();
}

Vec Desk::MouseWorld() const {
    return view.ToWorld(mouse);
}

Vec Desk::Snapped(Vec p) const {
    return snap ? Snap(p) : p;
}

bool Desk::Build(const std::string& text, std::string* error) {
    return BuildSource(setup.python, setup.builder, scratch, Name(), text, setup.source.string(),
                       error);
}

}  // namespace edit
