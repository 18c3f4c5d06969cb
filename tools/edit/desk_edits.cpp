// Changes of the document made by a key or a drag: each says what it did on
// the news line and has the document checked again.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "shell/globals.h"
#include "tools/edit/clipboard.h"
#include "tools/edit/desk.h"
#include "tools/edit/outline.h"
#include "tools/edit/outline_cut.h"

namespace edit {

namespace {

// Gravity settings V steps through: the default and the chapters' own.
const Vec kGravities[] = {{0.0, 10.0}, {0.0, 6.0}, {0.0, 15.0}};

}  // namespace

// Builds a statement of a default size around the mouse, then stores it by one of two ways: a kind
// the level holds once goes through Set, the others through Add. Either way it is selected before
// AfterChange runs.
void Desk::AddAtMouse(Kind kind) {
    const Vec at = Snapped(MouseWorld());
    Statement s;
    s.kind = kind;
    switch (kind) {
        case Kind::Box:
        case Kind::Frame:
            // A box is 2 by 1 and a frame 8 by 6, centred on the mouse: a box at (3, 2) runs from
            // (2, 1.5) to (4, 2.5).
            s.points = {{at.x - 1.0, at.y - 0.5}, {at.x + 1.0, at.y + 0.5}};
            if (kind == Kind::Frame) {
                s.points = {{at.x - 4.0, at.y - 3.0}, {at.x + 4.0, at.y + 3.0}};
            }
            break;
        case Kind::Ground:
            // The four corners go round the square in order, without the first repeated at the
            // end; InsertCorner relies on that when it wraps round.
            s.points = {{at.x - 1.0, at.y + 1.0},
                        {at.x - 1.0, at.y - 1.0},
                        {at.x + 1.0, at.y - 1.0},
                        {at.x + 1.0, at.y + 1.0}};
            break;
        case Kind::Rotater:
            s.points = {at};
            s.range = 2.0;
            break;
        case Kind::Prop:
            if (propNames.empty()) {
                // Leaves before anything is added, as a prop takes its name from the kit's list.
                message = "the chapter's kit has no props";
                return;
            }
            s.points = {at};
            s.name = propNames.front();
            break;
        default:
            s.points = {at};
            break;
    }
    std::size_t index = 0;
    if (IsSingle(kind)) {
        if (doc.Set(s)) {
            // Set hands back no index, so the statement is looked up by its kind.
            Select(static_cast<std::size_t>(doc.Find(kind)));
            AfterChange();
        }
    } else if (doc.Add(s, &index)) {
        Select(index);
        AfterChange();
    }
    if (selected) {
        message = "added " + Describe(*selected);
    }
}

// Moves the whole group, the view, one corner or one statement, tried in that order. When the
// document refuses the move, the news line stays as it was and no check is asked for.
void Desk::Nudge(Vec by) {
    if (Group()) {
        if (doc.MoveAll(picked, by)) {
            message = std::to_string(picked.size()) + " moved";
            AfterChange();
        }
        return;
    }
    if (!selected) {
        // With nothing selected the same keys pan the view, five times as far: a step of 1 shifts
        // it by 5.
        view.centre = {view.centre.x + by.x * 5.0, view.centre.y + by.y * 5.0};
        return;
    }
    bool changed = false;
    // Only ground has its corner nudged alone; a statement of another kind moves whole even with a
    // corner selected. The corner's new place is snapped when snapping is on, while a whole move
    // passes the step on as it is.
    if (selectedCorner && Selected()->kind == Kind::Ground) {
        const Vec p = Selected()->points[*selectedCorner];
        changed = doc.MoveCorner(*selected, *selectedCorner, Snapped({p.x + by.x, p.y + by.y}));
    } else {
        changed = doc.Move(*selected, by);
    }
    if (changed) {
        message = Describe(*selected);
        AfterChange();
    }
}

void Desk::ChangeValue(double by) {
    const Statement* s = Selected();
    if (s == nullptr) {
        return;
    }
    // Works on a copy, so the document changes only through Change, which may refuse it.
    Statement next = *s;
    if (s->kind == Kind::Rotater) {
        // Values are snapped even when snapping of positions is switched off. The lower limit is
        // applied after Snap, so that rounding cannot take the value below it.
        next.range = std::max(0.0, Snap(next.range + by));
    } else if (s->kind == Kind::Prop) {
        next.scale = std::max(0.1, Snap(next.scale + by));
        // Set even if the prop had no scale of its own before.
        next.hasScale = true;
    } else {
        return;
    }
    if (doc.Change(*selected, next)) {
        message = Describe(*selected);
        AfterChange();
    }
}

void Desk::CycleProp() {
    const Statement* s = Selected();
    if (s == nullptr || s->kind != Kind::Prop || propNames.empty()) {
        return;
    }
    Statement next = *s;
    const auto it = std::find(propNames.begin(), propNames.end(), s->name);
    // The end is tested first, so it + 1 is never taken from a name that was not found. With props
    // a, b and c, b becomes c, c becomes a, and a name outside the list becomes a.
    next.name = it == propNames.end() || it + 1 == propNames.end() ? propNames.front() : *(it + 1);
    if (doc.Change(*selected, next)) {
        message = Describe(*selected);
        AfterChange();
    }
}

void Desk::PlaceBounds() {
    const int at = doc.Find(Kind::Bounds);
    // Bounds already there are only selected, neither moved nor resized, so no check is asked for.
    if (at >= 0) {
        Select(static_cast<std::size_t>(at));
        message = Describe(*selected);
        return;
    }
    const Vec m = Snapped(MouseWorld());
    Statement s;
    s.kind = Kind::Bounds;
    // New bounds are 20 by 12 around the mouse: at (0, 0) they run from (-10, -6) to (10, 6).
    s.points = {{m.x - 10.0, m.y - 6.0}, {m.x + 10.0, m.y + 6.0}};
    if (doc.Set(s)) {
        Select(static_cast<std::size_t>(doc.Find(Kind::Bounds)));
        message = "added " + Describe(*selected);
        AfterChange();
    }
}

void Desk::CycleGravity() {
    const int at = doc.Find(Kind::Gravity);
    // A level without a gravity statement counts as having the default, so the first press gives
    // it 0 6.
    Vec now = kGravities[0];
    if (at >= 0) {
        now = doc.Items()[static_cast<std::size_t>(at)].s.points[0];
    }
    // Stays 0 when the level's gravity is not in the list, so such a level goes to the default
    // first. From there the steps are 10, 6, 15 and back to 10.
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kGravities); ++i) {
        if (kGravities[i] == now) {
            next = (i + 1) % std::size(kGravities);
        }
    }
    Statement s;
    s.kind = Kind::Gravity;
    s.points = {kGravities[next]};
    if (doc.Set(s)) {
        message = "gravity " + FormatNumber(s.points[0].x) + " " + FormatNumber(s.points[0].y);
        AfterChange();
    }
}

// Deletes the most particular thing selected: a group if there is one, else the selected corner,
// else the source line. The line may be one that makes no statement.
void Desk::DeleteSelection() {
    if (Group()) {
        // Counted before the selection is dropped, for the message.
        const std::size_t n = picked.size();
        if (doc.DeleteAll(picked)) {
            Select(std::nullopt);
            message = std::to_string(n) + " deleted (Ctrl+Z brings them back)";
            AfterChange();
        }
        return;
    }
    const std::optional<std::size_t> line = SelectedSourceLine();
    // A corner that cannot be removed ends the matter here; the whole statement is not deleted in
    // its place.
    if (selected && selectedCorner) {
        if (doc.RemoveCorner(*selected, *selectedCorner)) {
            selectedCorner.reset();
            message = "corner removed: " + Describe(*selected);
            AfterChange();
        } else {
            message = "refused: an outline keeps three corners and never crosses itself";
        }
    } else if (line && doc.DeleteLine(*line)) {
        Select(std::nullopt);
        // Lines are counted from 0 in the document and from 1 on the news line.
        message = "line " + std::to_string(*line + 1) + " deleted (Ctrl+Z brings it back)";
        AfterChange();
    }
}

bool Desk::Copy() {
    std::string left;
    // Fills left with what a level holds once and so was not copied. The clipboard is replaced
    // only when something was copied, so a failed copy keeps the earlier one.
    std::vector<Statement> copied = Copied(doc, picked, &left);
    if (copied.empty()) {
        message = left.empty() ? "select something to copy first"
                               : "a level holds its " + left + " once: not copied";
        return false;
    }
    clipboard = std::move(copied);
    // Counts the clipboard, because copied has been moved from.
    message = std::to_string(clipboard.size()) + " copied";
    if (!left.empty()) {
        message += " (not the " + left + ": a level holds it once)";
    }
    return true;
}

void Desk::Paste(bool atMouse) {
    if (clipboard.empty()) {
        message = "nothing copied yet (Ctrl+C)";
        return;
    }
    // At the mouse, the copies' top left on it; a duplicate in place, to be
    // dragged or moved by an offset typed (E).
    const std::vector<Statement> placed =
        atMouse ? PlacedAt(clipboard, Snapped(MouseWorld())) : clipboard;
    std::vector<std::size_t> added;
    if (doc.AddAll(placed, &added)) {
        // The copies become the selection, so that a drag or E acts on them and not on the
        // originals. The clipboard keeps its statements and can be pasted again.
        Pick(added);
        message = std::to_string(added.size()) +
                  (atMouse ? " pasted at the mouse" : " duplicated in place") +
                  ": drag them, or E moves them by an offset typed";
        AfterChange();
    }
}

void Desk::Arm(Tool next) {
    tool = next;
    switch (next) {
        case Tool::Box:
            message = "drag out the box from corner to corner (Esc: none)";
            break;
        case Tool::Frame:
            message = "drag out the frame (the cave) from corner to corner (Esc: none)";
            break;
        case Tool::Split:
            message = "drag a line across the selected ground to split it (Esc: no split)";
            break;
        case Tool::None:
            message = "";
            break;
    }
}

void Desk::FinishDrawing(Vec from, Vec to) {
    // The tool is put down before anything can fail, so one arming serves one drag, refused or
    // not.
    const Tool drawn = tool;
    tool = Tool::None;
    if (drawn == Tool::Split) {
        std::string why;
        if (selected && SplitGround(doc, *selected, from, to, &why)) {
            message = "split in two (Ctrl+Z joins them again)";
            Select(std::nullopt);
            AfterChange();
        } else {
            message = "no split: " + why;
        }
        return;
    }
    Statement s;
    s.kind = drawn == Tool::Frame ? Kind::Frame : Kind::Box;
    // Puts the corners in order whichever way the drag went: from (5, 1) to (2, 4) gives (2, 1)
    // and (5, 4).
    s.points = {{std::min(from.x, to.x), std::min(from.y, to.y)},
                {std::max(from.x, to.x), std::max(from.y, to.y)}};
    std::size_t index = 0;
    if (doc.Add(s, &index)) {
        Select(index);
        message = "added " + Describe(index);
        AfterChange();
    } else {
        message = "no " + std::string(KindName(s.kind)) + ": it needs a width and a height";
    }
}

void Desk::Join() {
    if (picked.size() != 2) {
        message = "select the two pieces of ground to join (Shift+click the second)";
        return;
    }
    std::string why;
    if (JoinGround(doc, picked[0], picked[1], &why)) {
        // picked is sorted, so this is the lower of the two indices, which stays put when a later
        // statement goes.
        Select(picked[0]);
        message = "joined: " + Describe(*selected);
        AfterChange();
    } else {
        message = "no join: " + why;
    }
}

void Desk::ToggleNoDecor() {
    const int at = doc.Find(Kind::NoDecor);
    Statement s;
    s.kind = Kind::NoDecor;
    // Runs just one of the two changes: the statement is deleted if present and added if not. The
    // message tells the state after it.
    if (at >= 0 ? doc.Delete(static_cast<std::size_t>(at)) : doc.Add(s)) {
        message = at >= 0 ? "the builder scatters decorations" : "nodecor";
        AfterChange();
    }
}

void Desk::InsertCorner() {
    if (!selected || !selectedCorner) {
        return;
    }
    const std::vector<Vec>& p = Selected()->points;
    const Vec a = p[*selectedCorner];
    // The last corner's neighbour is the first. On a square with corners (-1, 1), (-1, -1), (1,
    // -1) and (1, 1), corner 3 is paired with corner 0, and the new one goes in at index 4, at (0,
    // 1).
    const Vec b = p[(*selectedCorner + 1) % p.size()];
    if (doc.InsertCorner(*selected, *selectedCorner + 1,
                         Snapped({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}))) {
        // The new corner becomes the selected one, ready to be nudged into place.
        selectedCorner = *selectedCorner + 1;
        AfterChange();
    }
}

void Desk::UndoOrRedo(bool undo) {
    if (undo ? doc.Undo() : doc.Redo()) {
        // The statements may be others now: nothing stays selected.
        Select(std::nullopt);
        message = undo ? "undone (Ctrl+Y redoes)" : "redone (Ctrl+Z undoes)";
        AfterChange();
    } else {
        message = undo ? "nothing to undo" : "nothing to redo";
    }
}

void Desk::StartOver() {
    if (doc.Replace(NewLevelTemplate())) {
        // The old indices would point at statements of the template.
        Select(std::nullopt);
        message = "the template; Ctrl+Z brings the level back";
        AfterChange();
    }
}

void Desk::Cut() {
    // What was copied goes: the spawn, goal and bounds stay.
    std::vector<std::size_t> cut;
    for (const std::size_t i : picked) {
        const Statement& s = doc.Items()[i].s;
        // Leaves out single kinds and statements without points, so these stay in the level though
        // they were selected.
        if (!IsSingle(s.kind) && !s.points.empty()) {
            cut.push_back(i);
        }
    }
    // Copy comes first: if it took nothing, nothing is deleted, and its message stands. Otherwise
    // the text below is added to that message.
    if (Copy() && doc.DeleteAll(cut)) {
        Select(std::nullopt);
        message += "; cut (Ctrl+Z brings them back)";
        AfterChange();
    }
}

void Desk::ShowAll() {
    // Without bounds the view stays as it is.
    const int bounds = doc.Find(Kind::Bounds);
    if (bounds >= 0) {
        const Statement& b = doc.Items()[static_cast<std::size_t>(bounds)].s;
        view = FitView(b.points[0], b.points[1], window.getSize());
    }
}

}  // namespace edit
