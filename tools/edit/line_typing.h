#pragma once

// Typing a line of the source as text: Enter keeps it, Esc leaves it as it
// was. Characters are typed and erased whole, whatever their bytes.
#include <string>

#include "tools/edit/desk.h"
#include "tools/edit/editor_mode.h"

namespace edit {

class LineTyping : public EditorMode {
  public:
    LineTyping(Desk& desk, ModeSwitch& modes, std::size_t line);
    void Key(const sf::Event::KeyEvent& key) override;
    void Text(sf::Uint32 unicode) override;
    void MousePressed(const sf::Event::MouseButtonEvent& button) override;
    void Closed() override { modes.AskToQuit(); }
    void DrawScreen(sf::RenderTarget& target) const override;

  private:
    void LeaveAsItWas();

    Desk& desk;
    ModeSwitch& modes;
    std::size_t line;
    std::string text;  // UTF-8, as typed
};

// Enter while editing: the selected line typed, or news that there is none.
void TypeSelectedLine(Desk& desk, ModeSwitch& modes);

}  // namespace edit
