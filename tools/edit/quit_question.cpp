/*
 * Holds the editor on a question until the unsaved changes are saved, given up or gone back to.
 * The constructor puts the choices in desk.message, which DrawScreen shows in the bar behind the
 * question box. Key then leaves through the session or returns to editing through the mode switch.
 */
#include "tools/edit/quit_question.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>

#include "tools/edit/commands.h"

namespace edit {

namespace {

const sf::Color kAsking(255, 150, 90);

}  // namespace

QuitQuestion::QuitQuestion(Desk& d, Session& s, ModeSwitch& m) : desk(d), session(s), modes(m) {
    desk.message =
        "unsaved changes: Ctrl+S saves and quits, Ctrl+Q (or closing again) quits without "
        "saving, Esc goes on editing";
}

void QuitQuestion::Key(const sf::Event::KeyEvent& key) {
    // Help has no case here, so a key without a command falls to the default and does nothing.
    switch (CommandFor(key, Mode::Editing).value_or(Command::Help)) {
        case Command::Save:
            // A save that fails leaves the question up, so the changes are not lost by quitting.
            if (session.Save()) {
                session.Leave(false);
            }
            break;
        case Command::Quit:
            session.Leave(true);
            break;
        case Command::Back:
            desk.message = "going on editing";
            modes.Edit();
            break;
        default:
            break;  // every other key waits for an answer
    }
}

void QuitQuestion::DrawScreen(sf::RenderTarget& target) const {
    desk.DrawBar(target, "", desk.message, kAsking);
    DrawQuestion(desk, target,
                 {"Quit with unsaved changes?", "Ctrl+S: save them and quit",
                  "Ctrl+Q (or close again): quit without them", "Esc: go on editing"});
}

void DrawQuestion(const Desk& desk, sf::RenderTarget& t, const std::vector<std::string>& lines) {
    const float k = TextScale(desk.view.size);
    const unsigned size = static_cast<unsigned>(17.0f * k);
    const float row = 26.0f * k;
    float width = 0.0f;
    for (const std::string& line : lines) {
        // Measured at the size the lines are drawn with, so the box fits the widest; 20 k is then
        // added on each side.
        width = std::max(width, sf::Text(ForScreen(line), desk.font, size).getLocalBounds().width);
    }
    // At k = 1 four lines need 26 * 4 + 24 = 128 pixels: the rows, with 12 above and 12 below.
    const sf::Vector2f box(width + 40.0f * k, row * static_cast<float>(lines.size()) + 24.0f * k);
    const sf::Vector2f at(std::round((static_cast<float>(desk.view.size.x) - box.x) / 2.0f),
                          std::round((static_cast<float>(desk.view.size.y) - box.y) / 2.0f));
    sf::RectangleShape back(box);
    back.setPosition(at);
    back.setFillColor(sf::Color(0, 0, 0, 225));
    back.setOutlineColor(kAsking);
    back.setOutlineThickness(2.0f);
    t.draw(back);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        sf::Text line(ForScreen(lines[i]), desk.font, size);
        line.setPosition(at.x + 20.0f * k,
                         std::round(at.y + 12.0f * k + row * static_cast<float>(i)));
        line.setFillColor(i == 0 ? kAsking : sf::Color::White);
        t.draw(line);
    }
}

}  // namespace edit
