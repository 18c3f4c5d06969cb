/*
 * Ties the editor's commands to their keys, Ctrl and Shift state, mode and help text in one table,
 * and to the action to run where a row has one. Key lookup and the help are both worked out from
 * this table, so a changed row changes both. A key press goes through RowFor, which returns the
 * first row that fits, and CommandFor passes on that row's command alone. The rows for typing, the
 * offer and playing give no action, so whoever looks them up has to act on the command. Most
 * actions work on the desk; the others use the modes, the session or the globals.
 */
#include "tools/edit/commands.h"

#include <map>

#include "shell/app.h"
#include "shell/globals.h"
#include "tools/edit/editing_mode.h"
#include "tools/edit/line_typing.h"
#include "tools/edit/outline.h"
#include "tools/edit/outline_cut.h"
#include "tools/edit/pack_command.h"
#include "tools/edit/play_mode.h"
#include "tools/edit/values_panel.h"

namespace edit {

namespace {

using K = sf::Keyboard;
constexpr ShiftWith No = ShiftWith::No;
constexpr ShiftWith Yes = ShiftWith::Yes;
// A row with Any fits whether Shift is up or down. An action that cares, such as a nudge, reads
// the state from its bool, and KeyLabel does not mention Shift for the row.
constexpr ShiftWith Any = ShiftWith::Any;
constexpr Mode E = Mode::Editing;

// K::Unknown keeps a mouse row out of the key lookup, and the null action means there is nothing
// to run from the table. KeyLabel prints `action` where other rows have a key name.
CommandKey Mouse(Command c, const char* action, const char* help) {
    return {c, E, K::Unknown, false, Any, help, nullptr, action};
}

// A nudge or a value's step: 0.1 m, or 1 m with Shift.
double Step(bool shift) {
    return shift ? 1.0 : kGrid;
}

// Zooms about the middle of the view, taken from its size in pixels. The table passes 1.25 and
// 0.8, whose product is 1, so the factors of one step in and one step out cancel.
void ZoomAtCentre(Desk& desk, double by) {
    desk.view.ZoomAt({desk.view.size.x / 2.0f, desk.view.size.y / 2.0f}, by);
}

// R: from the spawn, again: off; Shift+R: from the mouse.
void ShowReach(Desk& desk, bool fromMouse) {
    // Only plain R turns the reach off, and it does so even when the reach was started from the
    // mouse. Shift+R while it is on sets it anew.
    if (desk.reachFrom && !fromMouse) {
        desk.reachFrom.reset();
    } else {
        desk.reachFromSpawn = !fromMouse;
        // Both cases store the snapped mouse point, so reachFrom alone does not tell them apart;
        // reachFromSpawn does.
        desk.reachFrom = desk.Snapped(desk.MouseWorld());
    }
}

// Gives the name the help prints for a key: the map first, then letters and digits by their
// offset. A key bound in the table that is neither a letter nor a digit needs an entry in the map.
const char* KeyName(sf::Keyboard::Key key) {
    static const std::map<sf::Keyboard::Key, const char*> names = {
        {K::F1, "F1"},
        {K::Escape, "Esc"},
        {K::Left, "Left"},
        {K::Right, "Right"},
        {K::Up, "Up"},
        {K::Down, "Down"},
        {K::Tab, "Tab"},
        {K::Enter, "Enter"},
        {K::Delete, "Delete"},
        {K::BackSpace, "Backspace"},
        {K::Insert, "Insert"},
        {K::PageUp, "Page Up"},
        {K::PageDown, "Page Down"},
        {K::Home, "Home"},
        {K::Add, "+"},
        {K::Equal, "="},
        {K::Subtract, "-"},
        {K::Hyphen, "Minus"},
    };
    const auto it = names.find(key);
    if (it != names.end()) {
        return it->second;
    }
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Relies on SFML numbering A to Z without gaps: K::C - K::A is 2, and letters[2] is "C". The
    // digits below work the same way.
    if (key >= K::A && key <= K::Z) {
        return letters[key - K::A];
    }
    // These are the digits of the top row. The numeric keypad has key codes of its own, which
    // would fall through to "?".
    if (key >= K::Num0 && key <= K::Num9) {
        return digits[key - K::Num0];
    }
    // A key without a name still works, since the lookup compares codes and not names; only its
    // label is lost.
    return "?";
}

}  // namespace

// The table is built on the first call and kept, so the pointers RowFor hands out stay valid while
// the program runs. Its order counts twice: the first fitting row wins a key, and the help lists
// its lines in the order their texts first appear.
const std::vector<CommandKey>& Commands() {
    using C = Command;
    using M = EditingMode;
    // Each row reads: command, mode, key, Ctrl, Shift, help, action. Rows with the same help text
    // share one line of the help, so a text has to be changed in all of its rows together, or the
    // line falls apart into two. A command may have several rows, one for each key that gives it,
    // as Delete and Backspace do.
    static const std::vector<CommandKey> table = {
        Mouse(C::MouseSelect, "Left drag", "select and move a statement or its handle"),
        Mouse(C::MouseAddToSelection, "Shift+click", "add to the selection (or take out)"),
        Mouse(C::MouseRubberBand, "Drag on nothing",
              "select all within the band (Shift: add them)"),
        Mouse(C::MouseAddCorner, "Ctrl+click", "add a corner to the selected outline"),
        Mouse(C::MousePan, "Right/middle drag", "pan"),
        Mouse(C::MouseZoom, "Wheel", "zoom at the mouse"),
        Mouse(C::MouseProblem, "Click a problem", "select the line it names (top right)"),
        {C::NudgeLeft, E, K::Left, false, Any, "move the selection 0.1 m (Shift: 1 m)",
         [](M& e, bool shift) { e.desk.Nudge({-Step(shift), 0.0}); }},
        {C::NudgeRight, E, K::Right, false, Any, "move the selection 0.1 m (Shift: 1 m)",
         [](M& e, bool shift) { e.desk.Nudge({Step(shift), 0.0}); }},
        {C::NudgeUp, E, K::Up, false, Any, "move the selection 0.1 m (Shift: 1 m)",
         [](M& e, bool shift) { e.desk.Nudge({0.0, -Step(shift)}); }},
        {C::NudgeDown, E, K::Down, false, Any, "move the selection 0.1 m (Shift: 1 m)",
         [](M& e, bool shift) { e.desk.Nudge({0.0, Step(shift)}); }},
        {C::SelectNext, E, K::Tab, false, No, "select the next / previous statement",
         [](M& e, bool) { e.desk.StepSelection(false); }},
        {C::SelectPrevious, E, K::Tab, false, Yes, "select the next / previous statement",
         [](M& e, bool) { e.desk.StepSelection(true); }},
        {C::SelectAll, E, K::A, true, Any, "select every statement with a place",
         [](M& e, bool) { e.desk.SelectAll(); }},
        {C::EditValues, E, K::E, false, Any, "type the selection's numbers (Tab: next one)",
         [](M& e, bool) { OpenValuesPanel(e.desk, e.modes); }},
        {C::EditLine, E, K::Enter, false, Any, "edit the selected line as text",
         [](M& e, bool) { TypeSelectedLine(e.desk, e.modes); }},
        {C::Delete, E, K::Delete, false, Any, "remove the selected corner, or what is selected",
         [](M& e, bool) { e.desk.DeleteSelection(); }},
        {C::Delete, E, K::BackSpace, false, Any, "remove the selected corner, or what is selected",
         [](M& e, bool) { e.desk.DeleteSelection(); }},
        {C::InsertCorner, E, K::Insert, false, Any, "add a corner after the selected one",
         [](M& e, bool) { e.desk.InsertCorner(); }},
        {C::AddFriend, E, K::Num1, false, No, "add a friend, hazard, cloud, shuttle at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Friend); }},
        {C::AddObstacle, E, K::Num2, false, No, "add a friend, hazard, cloud, shuttle at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Obstacle); }},
        {C::AddCloud, E, K::Num3, false, No, "add a friend, hazard, cloud, shuttle at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Cloud); }},
        {C::AddRotater, E, K::Num4, false, No, "add a friend, hazard, cloud, shuttle at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Rotater); }},
        {C::AddBox, E, K::Num5, false, No, "add a box, ground outline, frame, prop at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Box); }},
        {C::AddGround, E, K::Num6, false, No,
         "add a box, ground outline, frame, prop at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Ground); }},
        {C::AddFrame, E, K::Num7, false, No, "add a box, ground outline, frame, prop at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Frame); }},
        {C::AddProp, E, K::Num8, false, No, "add a box, ground outline, frame, prop at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Prop); }},
        {C::PutSpawn, E, K::Num9, false, No, "put the spawn / the goal at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Spawn); }},
        {C::PutGoal, E, K::Num0, false, No, "put the spawn / the goal at the mouse",
         [](M& e, bool) { e.desk.AddAtMouse(Kind::Goal); }},
        {C::DrawBox, E, K::Num5, false, Yes, "then drag: draw a box / a frame corner to corner",
         [](M& e, bool) { e.desk.Arm(Tool::Box); }},
        {C::DrawFrame, E, K::Num7, false, Yes, "then drag: draw a box / a frame corner to corner",
         [](M& e, bool) { e.desk.Arm(Tool::Frame); }},
        {C::SplitOutline, E, K::S, false, Any, "then drag a line: split the selected ground",
         [](M& e, bool) {
             // Selected() can be null, so that is tested before its kind is read. The key only
             // arms the tool; the drag that follows draws the cut.
             if (e.desk.Selected() != nullptr && IsSplittable(e.desk.Selected()->kind)) {
                 e.desk.Arm(Tool::Split);
             } else {
                 e.desk.message = "select one piece of ground (an outline or a box) to split first";
             }
         }},
        {C::JoinOutlines, E, K::J, false, Any, "join the two selected grounds that touch",
         [](M& e, bool) { e.desk.Join(); }},
        {C::Copy, E, K::C, true, Any, "copy, cut, paste at the mouse, duplicate",
         [](M& e, bool) { e.desk.Copy(); }},
        {C::Cut, E, K::X, true, Any, "copy, cut, paste at the mouse, duplicate",
         [](M& e, bool) { e.desk.Cut(); }},
        {C::Paste, E, K::V, true, Any, "copy, cut, paste at the mouse, duplicate",
         [](M& e, bool) { e.desk.Paste(true); }},
        {C::Duplicate, E, K::D, true, Any, "copy, cut, paste at the mouse, duplicate",
         [](M& e, bool) {
             // Paste follows only when Copy returned true, so a refused copy pastes nothing. It
             // gets false here, while Ctrl+V, the paste at the mouse, passes true.
             if (e.desk.Copy()) {
                 e.desk.Paste(false);
             }
         }},
        {C::ShowBounds, E, K::B, false, Any, "select the bounds (made here when missing)",
         [](M& e, bool) { e.desk.PlaceBounds(); }},
        {C::ValueUp, E, K::PageUp, false, Any, "shuttle range, prop scale +/- 0.1 (Shift: 1)",
         [](M& e, bool shift) { e.desk.ChangeValue(Step(shift)); }},
        {C::ValueDown, E, K::PageDown, false, Any, "shuttle range, prop scale +/- 0.1 (Shift: 1)",
         [](M& e, bool shift) { e.desk.ChangeValue(-Step(shift)); }},
        {C::NextProp, E, K::K, false, Any, "the selected prop's next picture of the kit",
         [](M& e, bool) { e.desk.CycleProp(); }},
        {C::Gravity, E, K::V, false, Any, "gravity: 10, 6 (updraft), 15 (cloudburst)",
         [](M& e, bool) { e.desk.CycleGravity(); }},
        {C::NoDecor, E, K::N, false, Any, "decorations scattered by the builder on / off",
         [](M& e, bool) { e.desk.ToggleNoDecor(); }},
        {C::Snap, E, K::G, false, Any, "grid snapping (0.1 m) on / off",
         [](M& e, bool) {
             // Flipped first, so that the message names the new state.
             e.desk.snap = !e.desk.snap;
             e.desk.message = e.desk.snap ? "snapping to 0.1 m" : "snapping off";
         }},
        {C::Pictures, E, K::I, false, Any, "built pictures shown / hidden",
         [](M& e, bool) { e.desk.showPictures = !e.desk.showPictures; }},
        {C::Reach, E, K::R, false, No, "reach from the spawn / from the mouse; again: off",
         [](M& e, bool) { ShowReach(e.desk, false); }},
        {C::ReachFromMouse, E, K::R, false, Yes,
         "reach from the spawn / from the mouse; again: off",
         [](M& e, bool) { ShowReach(e.desk, true); }},
        {C::Play, E, K::P, false, No, "test play from the spawn (recorded) / from the mouse",
         [](M& e, bool) { e.modes.Play(false); }},
        {C::PlayFromMouse, E, K::P, false, Yes,
         "test play from the spawn (recorded) / from the mouse",
         [](M& e, bool) { e.modes.Play(true); }},
        {C::WriteReplay, E, K::W, false, Any, "write the last finished run as the replay",
         [](M& e, bool) { WriteReplay(e.desk); }},
        {C::MakePack, E, K::E, true, Any, "make a level pack (0C_0L.glorble) for players",
         [](M& e, bool) { MakePack(e.desk); }},
        {C::Save, E, K::S, true, Any, "save the source", [](M& e, bool) { e.session.Save(); }},
        {C::Undo, E, K::Z, true, No, "undo / redo", [](M& e, bool) { e.desk.UndoOrRedo(true); }},
        {C::Redo, E, K::Y, true, Any, "undo / redo", [](M& e, bool) { e.desk.UndoOrRedo(false); }},
        {C::Redo, E, K::Z, true, Yes, "undo / redo", [](M& e, bool) { e.desk.UndoOrRedo(false); }},
        {C::Template, E, K::N, true, Any, "start over from the template (undoable)",
         [](M& e, bool) { e.desk.StartOver(); }},
        {C::ShowAll, E, K::Home, false, Any, "show the whole level",
         [](M& e, bool) { e.desk.ShowAll(); }},
        {C::ZoomIn, E, K::Add, false, Any, "zoom in / out at the centre",
         [](M& e, bool) { ZoomAtCentre(e.desk, 1.25); }},
        {C::ZoomIn, E, K::Equal, false, Any, "zoom in / out at the centre",
         [](M& e, bool) { ZoomAtCentre(e.desk, 1.25); }},
        {C::ZoomOut, E, K::Subtract, false, Any, "zoom in / out at the centre",
         [](M& e, bool) { ZoomAtCentre(e.desk, 0.8); }},
        {C::ZoomOut, E, K::Hyphen, false, Any, "zoom in / out at the centre",
         [](M& e, bool) { ZoomAtCentre(e.desk, 0.8); }},
        {C::FullScreen, E, K::F, false, Any, "full screen on / off",
         [](M& e, bool) {
             ToggleFullScreen(appState);
             // Read after the switch, which can change the window's size. Zooming at the centre
             // works from this size, so an old one would put the centre in the wrong place.
             e.desk.view.size = window.getSize();
             e.desk.UpdateTitle();
         }},
        {C::Help, E, K::F1, false, Any, "this help", [](M& e, bool) { e.showHelp = !e.showHelp; }},
        {C::Back, E, K::Escape, false, Any, "close the help, drop the selection",
         [](M& e, bool) {
             // Escape closes the help each time, then drops one thing more: an armed tool if there
             // is one, else the selection. With a tool armed, clearing the selection therefore
             // takes a second press.
             e.showHelp = false;
             if (e.desk.tool != Tool::None) {
                 e.desk.Arm(Tool::None);
             } else {
                 e.desk.Select(std::nullopt);
             }
         }},
        {C::Quit, E, K::Q, true, Any, "quit (unsaved: asks first)",
         [](M& e, bool) { e.modes.AskToQuit(); }},
        {C::Keep, Mode::Typing, K::Enter, false, Any, "typing: keep the line / apply the values"},
        {C::Cancel, Mode::Typing, K::Escape, false, Any, "typing: leave everything as it was"},
        {C::NextField, Mode::Typing, K::Tab, false, No, "typing: next / previous value"},
        {C::PreviousField, Mode::Typing, K::Tab, false, Yes, "typing: next / previous value"},
        {C::Erase, Mode::Typing, K::BackSpace, false, Any, "typing: erase a character"},
        {C::KeepRecovered, Mode::Offer, K::Enter, false, Any,
         "recovered changes: keep them (unsaved)"},
        {C::DropRecovered, Mode::Offer, K::Delete, false, Any,
         "recovered changes: back to the source as saved (Ctrl+Y: them again)"},
        {C::LeavePlay, Mode::Playing, K::Escape, false, Any, "playing: back to the editor"},
        {C::Restart, Mode::Playing, K::R, false, Any,
         "playing: restart from the spawn, recorded anew"},
    };
    return table;
}

// Finds the row for a key press, or null when none fits. The mode keeps equal keys apart: Enter
// edits a line while editing, keeps it while typing and keeps recovered changes in an offer. Alt
// is not looked at.
const CommandKey* RowFor(const sf::Event::KeyEvent& key, Mode mode) {
    for (const CommandKey& row : Commands()) {
        // A key SFML cannot name arrives as Unknown too and would otherwise match the mouse rows.
        // Ctrl has to match exactly, so S splits and Ctrl+S saves. Shift is compared only when the
        // row is not Any: Ctrl+Shift+Z fails the Undo row, which wants No, and goes on to the Redo
        // row, which wants Yes.
        if (row.mode == mode && row.key == key.code && row.key != K::Unknown &&
            row.ctrl == key.control && (row.shift == Any || (row.shift == Yes) == key.shift)) {
            return &row;
        }
    }
    return nullptr;
}

// Enough for the modes whose rows have no action to run. A key without a row gives nullopt, so it
// cannot be mistaken for a command.
std::optional<Command> CommandFor(const sf::Event::KeyEvent& key, Mode mode) {
    const CommandKey* row = RowFor(key, mode);
    return row != nullptr ? std::optional<Command>(row->command) : std::nullopt;
}

std::string KeyLabel(const CommandKey& row) {
    if (row.key == K::Unknown) {
        return row.mouse;
    }
    // Ctrl comes before Shift, as in "Ctrl+Shift+Z" for the second Redo row. A row with Any gets
    // no "Shift+", so where Shift changes the effect the help text has to say so.
    std::string label = row.ctrl ? "Ctrl+" : "";
    if (row.shift == Yes) {
        label += "Shift+";
    }
    return label + KeyName(row.key);
}

// Merges rows by their help text, which need not stand next to each other. Undo and the two Redo
// rows become one line with the keys "Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z".
std::vector<HelpLine> HelpLines() {
    std::vector<HelpLine> lines;
    for (const CommandKey& row : Commands()) {
        HelpLine* line = nullptr;
        for (HelpLine& l : lines) {
            if (l.what == row.help) {
                line = &l;
            }
        }
        if (line == nullptr) {
            lines.push_back({"", row.help});
            // Taken after the push_back and used only within this round, because a later push_back
            // may move the lines and leave the pointer dangling.
            line = &lines.back();
        } else {
            // Only a line that already holds a key gets the comma, so no list of keys starts with
            // one.
            line->keys += ", ";
        }
        line->keys += KeyLabel(row);
    }
    return lines;
}

}  // namespace edit
