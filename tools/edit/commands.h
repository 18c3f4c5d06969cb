#pragma once

// The editor's one table of commands: the key and modifiers of each, what it
// does, its line in the help screen and, for editing, the handler that does
// it. The modes and the F1 help all read it, so a key cannot be missing from
// the help or mean two things.
#include <SFML/Window/Event.hpp>
#include <optional>
#include <string>
#include <vector>

namespace edit {

class EditingMode;

enum class Command {
    // Editing.
    Help,
    Back,
    FullScreen,
    NudgeLeft,
    NudgeRight,
    NudgeUp,
    NudgeDown,
    SelectNext,
    SelectPrevious,
    EditLine,
    EditValues,
    Delete,
    InsertCorner,
    AddFriend,
    AddObstacle,
    AddCloud,
    AddRotater,
    AddBox,
    AddGround,
    AddFrame,
    AddProp,
    PutSpawn,
    PutGoal,
    ShowBounds,
    DrawBox,
    DrawFrame,
    SplitOutline,
    JoinOutlines,
    ValueUp,
    ValueDown,
    NextProp,
    Gravity,
    NoDecor,
    Snap,
    Pictures,
    Reach,
    ReachFromMouse,
    Play,
    PlayFromMouse,
    WriteReplay,
    MakePack,
    Save,
    Undo,
    Redo,
    Template,
    Quit,
    Copy,
    Cut,
    Paste,
    Duplicate,
    SelectAll,
    ShowAll,
    ZoomIn,
    ZoomOut,
    // Typing a line or the selection's values.
    Keep,
    Cancel,
    NextField,
    PreviousField,
    Erase,
    // The recovery offer.
    KeepRecovered,
    DropRecovered,
    // Test play.
    LeavePlay,
    Restart,
    // The mouse: in the help, handled by the mouse code.
    MouseSelect,
    MouseAddToSelection,
    MouseRubberBand,
    MouseAddCorner,
    MousePan,
    MouseZoom,
    MouseProblem,
};

// Where a key is read: the editor (and the question to quit, which answers
// to its keys), a line or the values being typed, the recovery offer, test play.
enum class Mode { Editing, Typing, Offer, Playing };

// Whether the command wants Shift held, not held, or does not care.
enum class ShiftWith { No, Yes, Any };

// What an editing command does; `shift`: held with its key (steps of 1 m).
using CommandHandler = void (*)(EditingMode& editing, bool shift);

struct CommandKey {
    Command command;
    Mode mode;
    sf::Keyboard::Key key;  // Unknown: a mouse action, named by `mouse`
    bool ctrl;
    ShiftWith shift;
    const char* help;                  // rows with the same help share one line of it
    CommandHandler handler = nullptr;  // editing's rows; the other modes read theirs
    const char* mouse = nullptr;       // the mouse action's name
};

const std::vector<CommandKey>& Commands();

// The row of the key in the mode, if any.
const CommandKey* RowFor(const sf::Event::KeyEvent& key, Mode mode);
// The command the key runs in the mode, if any.
std::optional<Command> CommandFor(const sf::Event::KeyEvent& key, Mode mode);

// How the help names a row's key ("Ctrl+Shift+Z", "Page Up", "Left drag").
std::string KeyLabel(const CommandKey& row);

// One line of the help screen: the keys or mouse action, and what it does.
struct HelpLine {
    std::string keys;
    std::string what;
};
// The table's rows in order, those with the same help on one line; the
// test-play and typing rows say so.
std::vector<HelpLine> HelpLines();

}  // namespace edit
