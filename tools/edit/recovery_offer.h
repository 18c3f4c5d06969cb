#pragma once

// The offer of an earlier session's unsaved changes, found in its recovery
// copy when the source is opened: they are put in as one undoable change, and
// the offer stands until it is answered (Enter keeps them, Delete goes back
// to the source as saved, Ctrl+Y brings them again).
#include "tools/edit/desk.h"
#include "tools/edit/editor_mode.h"

namespace edit {

class RecoveryOffer : public EditorMode {
  public:
    RecoveryOffer(Desk& desk, ModeSwitch& modes);
    void Key(const sf::Event::KeyEvent& key) override;
    void Closed() override { modes.AskToQuit(); }
    void DrawScreen(sf::RenderTarget& target) const override;

  private:
    Desk& desk;
    ModeSwitch& modes;
};

}  // namespace edit
