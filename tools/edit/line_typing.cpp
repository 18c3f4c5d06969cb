/*
 * Edits one source line in a text buffer apart from the document. TypeSelectedLine enters the mode
 * with a copy of the selected line, key and text events change that copy, and only the keep
 * command writes it back through the desk. Cancelling or clicking the mouse drops the copy.
 */
#include "tools/edit/line_typing.h"

#include <SFML/System/Utf.hpp>
#include <iterator>

#include "tools/edit/commands.h"
#include "tools/edit/utf8_text.h"

namespace edit {

LineTyping::LineTyping(Desk& d, ModeSwitch& m, std::size_t l)
    : desk(d), modes(m), line(l), text(AsUtf8(d.doc.Line(l))) {}

void TypeSelectedLine(Desk& desk, ModeSwitch& modes) {
    const std::optional<std::size_t> line = desk.SelectedSourceLine();
    // Line indexes start at 0, so with 10 lines the last one accepted is 9.
    if (!line || *line >= desk.doc.LineCount()) {
        desk.message = "select a statement or a line first (Tab, or click a problem)";
        return;
    }
    modes.Enter(std::make_unique<LineTyping>(desk, modes, *line));
}

void LineTyping::Key(const sf::Event::KeyEvent& key) {
    // A key without a command in this mode is mapped to Help, which falls through to the default
    // case and does nothing.
    switch (CommandFor(key, Mode::Typing).value_or(Command::Help)) {
        case Command::Keep:
            modes.Edit();
            if (desk.doc.SetLine(line, text)) {
                desk.AfterChange();
                desk.SelectLine(line);
            }
            break;
        case Command::Cancel:
            LeaveAsItWas();
            break;
        case Command::Erase:
            EraseLastCharacter(text);
            break;
        default:
            break;
    }
}

void LineTyping::Text(sf::Uint32 unicode) {
    // Enter, Backspace and Escape also arrive as text, with codes 13, 8 and 27. Without this test
    // they would end up as characters in the line.
    if (unicode >= 32 && unicode != 127) {
        sf::Utf8::encode(unicode, std::back_inserter(text));
    }
}

void LineTyping::MousePressed(const sf::Event::MouseButtonEvent& /*button*/) {
    LeaveAsItWas();
}

void LineTyping::LeaveAsItWas() {
    desk.message = "the line is left as it was";
    modes.Edit();
}

void LineTyping::DrawScreen(sf::RenderTarget& target) const {
    desk.DrawBar(
        target,
        "line " + std::to_string(line + 1) + " as text: Enter keeps it, Esc leaves it as it was",
        text + "_", sf::Color(140, 230, 255));
}

}  // namespace edit
