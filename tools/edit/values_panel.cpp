/*
 * Lets the selection's numbers be typed over as text and applies them on Enter. The panel works on
 * copies of the fields, so the document stays as it is until the values are applied. Keys and text
 * arrive separately and share the current field and the flag that says whether typing replaces or
 * extends it. A refused value leaves the panel open with the typed text in place.
 */
#include "tools/edit/values_panel.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Utf.hpp>
#include <iterator>

#include "tools/edit/commands.h"
#include "tools/edit/utf8_text.h"

namespace edit {

void OpenValuesPanel(Desk& desk, ModeSwitch& modes) {
    std::vector<Field> fields;
    if (desk.Group()) {
        fields = OffsetFields();
    } else if (const Statement* s = desk.Selected()) {
        fields = FieldsOf(*s);
    }
    // Nothing selected, or a statement without numbers, gives no fields. Entering only with at
    // least one keeps the modulo and the indexing by `at` in the panel valid.
    if (fields.empty()) {
        desk.message = "select something with a place first";
        return;
    }
    modes.Enter(std::make_unique<ValuesPanel>(desk, modes, std::move(fields), desk.Group()));
}

void ValuesPanel::Key(const sf::Event::KeyEvent& key) {
    const std::optional<Command> command = CommandFor(key, Mode::Typing);
    if (!command) {
        return;
    }
    // After any command an "e" is ordinary input, as in 1e3. Keys that are no command have
    // returned above and leave the flag set.
    opening = false;
    const std::size_t n = fields.size();
    switch (*command) {
        case Command::Keep:
            group ? ApplyOffset() : Apply();
            break;
        case Command::Cancel:
            LeaveAsTheyWere();
            break;
        case Command::NextField:
        case Command::PreviousField:
            // Wraps both ways. Adding n - 1 steps back without going below zero in unsigned
            // arithmetic: with 3 fields, from 0 it gives (0 + 2) % 3 = 2.
            at = (at + (*command == Command::NextField ? 1 : n - 1)) % n;
            fresh = true;
            break;
        case Command::Erase:
            // Just after entering a field the whole old value counts as marked, so one Erase
            // empties it; later ones take a single character.
            if (fresh) {
                fields[at].text.clear();
            } else {
                EraseLastCharacter(fields[at].text);
            }
            fresh = false;
            break;
        default:
            break;
    }
}

void ValuesPanel::Text(sf::Uint32 unicode) {
    if (opening) {
        opening = false;
        if (unicode == 'e' || unicode == 'E') {
            return;
        }
    }
    // Tab, Enter, Esc and Backspace arrive as text too, besides their key events. Let through, a
    // Tab would clear the field just entered and put a control character in it.
    if (unicode < 32 || unicode == 127) {
        return;
    }
    std::string& text = fields[at].text;
    if (fresh) {
        text.clear();
    }
    sf::Utf8::encode(unicode, std::back_inserter(text));
    fresh = false;
}

void ValuesPanel::MousePressed(const sf::Event::MouseButtonEvent& /*button*/) {
    // The values typed belong to the selection a click may change.
    LeaveAsTheyWere();
}

void ValuesPanel::LeaveAsTheyWere() {
    desk.message = "the values are left as they were";
    modes.Edit();
}

void ValuesPanel::ApplyOffset() {
    Vec by;
    std::string why;
    // Returning before modes.Edit() keeps the panel open, so the value can be corrected.
    if (!OffsetOf(fields, &by, &why)) {
        desk.message = "refused: " + why;
        return;
    }
    modes.Edit();
    if (desk.doc.MoveAll(desk.picked, by)) {
        desk.message = std::to_string(desk.picked.size()) + " moved by " + FormatNumber(by.x) +
                       ", " + FormatNumber(by.y);
        desk.AfterChange();
    }
}

void ValuesPanel::Apply() {
    const Statement* s = desk.Selected();
    if (s == nullptr) {
        modes.Edit();
        return;
    }
    Statement next;
    std::string why;
    if (!WithFields(*s, fields, &next, &why)) {
        desk.message = "refused: " + why;
        return;
    }
    // Equal values never reach Change, so leaving with Enter alone does not run AfterChange.
    if (next == *s) {
        modes.Edit();
        desk.message = "unchanged";
    } else if (desk.doc.Change(*desk.selected, next)) {
        modes.Edit();
        desk.message = desk.Describe(*desk.selected);
        desk.AfterChange();
    } else {
        // Change reports only failure, so the reason shown is picked by the statement's kind.
        const char* reason = next.kind == Kind::Ground    ? "the outline would cross itself"
                             : next.kind == Kind::Rotater ? "a range below 0"
                             : next.kind == Kind::Prop    ? "a scale of 0 or less"
                                                          : "no width or no height";
        desk.message = "refused: " + FormatStatement(next) + ": " + reason;
    }
}

void ValuesPanel::DrawScreen(sf::RenderTarget& t) const {
    desk.DrawBar(t,
                 std::string(group ? "move the selection by: " : "values: ") +
                     "Tab next, Enter applies (one undo step), Esc leaves them",
                 desk.message, sf::Color(255, 230, 140));
    const float k = TextScale(desk.view.size);
    const unsigned size = static_cast<unsigned>(15.0f * k);
    const float row = 22.0f * k;
    const std::string heading = group ? std::to_string(desk.picked.size()) + " selected: move by"
                                      : (desk.selected ? desk.Describe(*desk.selected) : "");
    const std::size_t n = fields.size();
    const float top = 10.0f;
    sf::RectangleShape box({340.0f * k, row * static_cast<float>(n + 1) + 12.0f});
    // One row for the heading and one per field: two fields at k = 1 give 22 * 3 + 12 = 78 pixels.
    box.setPosition(8.0f, top);
    box.setFillColor(sf::Color(0, 0, 0, 200));
    box.setOutlineColor(sf::Color(255, 90, 200));
    box.setOutlineThickness(1.5f);
    t.draw(box);
    sf::Text head(ForScreen(heading), desk.font, size);
    head.setPosition(16.0f, top + 4.0f);
    head.setFillColor(sf::Color(255, 220, 60));
    t.draw(head);
    for (std::size_t i = 0; i < n; ++i) {
        const float y = top + 4.0f + row * static_cast<float>(i + 1);
        const bool here = i == at;
        sf::Text name(fields[i].name, desk.font, size);
        name.setPosition(16.0f, y);
        name.setFillColor(sf::Color(140, 220, 255));
        t.draw(name);
        if (here) {
            sf::RectangleShape mark({200.0f * k, row - 2.0f});
            mark.setPosition(100.0f * k, y);
            // The strong tint shows that typing replaces the value, the faint one that it extends
            // it.
            mark.setFillColor(fresh ? sf::Color(255, 90, 200, 120) : sf::Color(255, 255, 255, 40));
            t.draw(mark);
        }
        // The "_" cursor is added only to the drawn string, never to the field.
        sf::Text value(ForScreen(fields[i].text + (here && !fresh ? "_" : "")), desk.font, size);
        value.setPosition(104.0f * k, y);
        value.setFillColor(sf::Color::White);
        t.draw(value);
    }
}

}  // namespace edit
