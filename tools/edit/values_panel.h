#pragma once

// The values panel: the selection's numbers typed (E), or for several
// statements the offset to move them by. Tab steps through the fields, Enter
// applies them as one undo step, Esc or a click leaves them as they were.
#include <vector>

#include "tools/edit/desk.h"
#include "tools/edit/editor_mode.h"
#include "tools/edit/values.h"

namespace edit {

class ValuesPanel : public EditorMode {
  public:
    ValuesPanel(Desk& d, ModeSwitch& m, std::vector<Field> typed, bool several)
        : desk(d), modes(m), fields(std::move(typed)), group(several) {}
    void Key(const sf::Event::KeyEvent& key) override;
    void Text(sf::Uint32 unicode) override;
    void MousePressed(const sf::Event::MouseButtonEvent& button) override;
    void Closed() override { modes.AskToQuit(); }
    void DrawScreen(sf::RenderTarget& target) const override;

  private:
    void Apply();
    void ApplyOffset();
    void LeaveAsTheyWere();

    Desk& desk;
    ModeSwitch& modes;
    std::vector<Field> fields;
    bool group;
    std::size_t at = 0;
    bool fresh = true;    // the field was just entered: typing replaces it
    bool opening = true;  // the E that opened it may still come as text
};

// E while editing: the panel for the selection, or news that it has no place.
void OpenValuesPanel(Desk& desk, ModeSwitch& modes);

}  // namespace edit
