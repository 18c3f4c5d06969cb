#include "tools/edit/commands.h"

#include <map>

namespace edit {

namespace {

using K = sf::Keyboard;
constexpr ShiftWith No = ShiftWith::No;
constexpr ShiftWith Yes = ShiftWith::Yes;
constexpr ShiftWith Any = ShiftWith::Any;
constexpr Mode E = Mode::Editing;

CommandKey Mouse(Command c, const char* action, const char* help) {
    return {c, E, K::Unknown, false, Any, help, action};
}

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
    if (key >= K::A && key <= K::Z) {
        return letters[key - K::A];
    }
    if (key >= K::Num0 && key <= K::Num9) {
        return digits[key - K::Num0];
    }
    return "?";
}

}  // namespace

const std::vector<CommandKey>& Commands() {
    using C = Command;
    static const std::vector<CommandKey> table = {
        Mouse(C::MouseSelect, "Left drag", "select and move a statement or its handle"),
        Mouse(C::MouseAddToSelection, "Shift+click", "add to the selection (or take out)"),
        Mouse(C::MouseRubberBand, "Drag on nothing",
              "select all within the band (Shift: add them)"),
        Mouse(C::MouseAddCorner, "Ctrl+click", "add a corner to the selected outline"),
        Mouse(C::MousePan, "Right/middle drag", "pan"),
        Mouse(C::MouseZoom, "Wheel", "zoom at the mouse"),
        Mouse(C::MouseProblem, "Click a problem", "select the line it names (top right)"),
        {C::NudgeLeft, E, K::Left, false, Any, "move the selection 0.1 m (Shift: 1 m)"},
        {C::NudgeRight, E, K::Right, false, Any, "move the selection 0.1 m (Shift: 1 m)"},
        {C::NudgeUp, E, K::Up, false, Any, "move the selection 0.1 m (Shift: 1 m)"},
        {C::NudgeDown, E, K::Down, false, Any, "move the selection 0.1 m (Shift: 1 m)"},
        {C::SelectNext, E, K::Tab, false, No, "select the next / previous statement"},
        {C::SelectPrevious, E, K::Tab, false, Yes, "select the next / previous statement"},
        {C::SelectAll, E, K::A, true, Any, "select every statement with a place"},
        {C::EditValues, E, K::E, false, Any, "type the selection's numbers (Tab: next one)"},
        {C::EditLine, E, K::Enter, false, Any, "edit the selected line as text"},
        {C::Delete, E, K::Delete, false, Any, "remove the selected corner, or what is selected"},
        {C::Delete, E, K::BackSpace, false, Any, "remove the selected corner, or what is selected"},
        {C::InsertCorner, E, K::Insert, false, Any, "add a corner after the selected one"},
        {C::AddFriend, E, K::Num1, false, No, "add a friend, hazard, cloud, shuttle at the mouse"},
        {C::AddHazard, E, K::Num2, false, No, "add a friend, hazard, cloud, shuttle at the mouse"},
        {C::AddCloud, E, K::Num3, false, No, "add a friend, hazard, cloud, shuttle at the mouse"},
        {C::AddShuttle, E, K::Num4, false, No, "add a friend, hazard, cloud, shuttle at the mouse"},
        {C::AddBox, E, K::Num5, false, No, "add a box, ground outline, frame, prop at the mouse"},
        {C::AddGround, E, K::Num6, false, No,
         "add a box, ground outline, frame, prop at the mouse"},
        {C::AddFrame, E, K::Num7, false, No, "add a box, ground outline, frame, prop at the mouse"},
        {C::AddProp, E, K::Num8, false, No, "add a box, ground outline, frame, prop at the mouse"},
        {C::PutSpawn, E, K::Num9, false, No, "put the spawn / the goal at the mouse"},
        {C::PutGoal, E, K::Num0, false, No, "put the spawn / the goal at the mouse"},
        {C::DrawBox, E, K::Num5, false, Yes, "then drag: draw a box / a frame corner to corner"},
        {C::DrawFrame, E, K::Num7, false, Yes, "then drag: draw a box / a frame corner to corner"},
        {C::SplitOutline, E, K::S, false, Any, "then drag a line: split the selected ground"},
        {C::JoinOutlines, E, K::J, false, Any, "join the two selected grounds that touch"},
        {C::Copy, E, K::C, true, Any, "copy, cut, paste at the mouse, duplicate"},
        {C::Cut, E, K::X, true, Any, "copy, cut, paste at the mouse, duplicate"},
        {C::Paste, E, K::V, true, Any, "copy, cut, paste at the mouse, duplicate"},
        {C::Duplicate, E, K::D, true, Any, "copy, cut, paste at the mouse, duplicate"},
        {C::ShowBounds, E, K::B, false, Any, "select the bounds (made here when missing)"},
        {C::ValueUp, E, K::PageUp, false, Any, "shuttle range, prop scale +/- 0.1 (Shift: 1)"},
        {C::ValueDown, E, K::PageDown, false, Any, "shuttle range, prop scale +/- 0.1 (Shift: 1)"},
        {C::NextProp, E, K::K, false, Any, "the selected prop's next picture of the kit"},
        {C::Gravity, E, K::V, false, Any, "gravity: 10, 6 (updraft), 15 (cloudburst)"},
        {C::NoDecor, E, K::N, false, Any, "decorations scattered by the builder on / off"},
        {C::Snap, E, K::G, false, Any, "grid snapping (0.1 m) on / off"},
        {C::Pictures, E, K::I, false, Any, "built pictures shown / hidden"},
        {C::Reach, E, K::R, false, No, "reach from the spawn / from the mouse; again: off"},
        {C::ReachFromMouse, E, K::R, false, Yes,
         "reach from the spawn / from the mouse; again: off"},
        {C::Play, E, K::P, false, No, "test play from the spawn (recorded) / from the mouse"},
        {C::PlayFromMouse, E, K::P, false, Yes,
         "test play from the spawn (recorded) / from the mouse"},
        {C::WriteReplay, E, K::W, false, Any, "write the last finished run as the replay"},
        {C::MakePack, E, K::E, true, Any, "make a level pack (0C_0L.glorble) for players"},
        {C::Save, E, K::S, true, Any, "save the source"},
        {C::Undo, E, K::Z, true, No, "undo / redo"},
        {C::Redo, E, K::Y, true, Any, "undo / redo"},
        {C::Redo, E, K::Z, true, Yes, "undo / redo"},
        {C::Template, E, K::N, true, Any, "start over from the template (undoable)"},
        {C::ShowAll, E, K::Home, false, Any, "show the whole level"},
        {C::ZoomIn, E, K::Add, false, Any, "zoom in / out at the centre"},
        {C::ZoomIn, E, K::Equal, false, Any, "zoom in / out at the centre"},
        {C::ZoomOut, E, K::Subtract, false, Any, "zoom in / out at the centre"},
        {C::ZoomOut, E, K::Hyphen, false, Any, "zoom in / out at the centre"},
        {C::FullScreen, E, K::F, false, Any, "full screen on / off"},
        {C::Help, E, K::F1, false, Any, "this help"},
        {C::Back, E, K::Escape, false, Any, "close the help, drop the selection"},
        {C::Quit, E, K::Q, true, Any, "quit (unsaved: asks first)"},
        {C::Keep, Mode::Typing, K::Enter, false, Any, "typing: keep the line / apply the values"},
        {C::Cancel, Mode::Typing, K::Escape, false, Any, "typing: leave everything as it was"},
        {C::NextField, Mode::Typing, K::Tab, false, No, "typing: next / previous value"},
        {C::PreviousField, Mode::Typing, K::Tab, false, Yes, "typing: next / previous value"},
        {C::Erase, Mode::Typing, K::BackSpace, false, Any, "typing: erase a character"},
        {C::LeavePlay, Mode::Playing, K::Escape, false, Any, "playing: back to the editor"},
        {C::Restart, Mode::Playing, K::R, false, Any,
         "playing: restart from the spawn, recorded anew"},
    };
    return table;
}

std::optional<Command> CommandFor(const sf::Event::KeyEvent& key, Mode mode) {
    for (const CommandKey& row : Commands()) {
        if (row.mode == mode && row.key == key.code && row.key != K::Unknown &&
            row.ctrl == key.control && (row.shift == Any || (row.shift == Yes) == key.shift)) {
            return row.command;
        }
    }
    return std::nullopt;
}

std::string KeyLabel(const CommandKey& row) {
    if (row.key == K::Unknown) {
        return row.mouse;
    }
    std::string label = row.ctrl ? "Ctrl+" : "";
    if (row.shift == Yes) {
        label += "Shift+";
    }
    return label + KeyName(row.key);
}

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
            line = &lines.back();
        } else {
            line->keys += ", ";
        }
        line->keys += KeyLabel(row);
    }
    return lines;
}

}  // namespace edit
