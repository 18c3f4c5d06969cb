#pragma once

// Editing: the mode the editor opens in and comes back to. Its keys are the
// command table's editing rows, each run by the handler beside it
// (commands.cpp); its mouse selects, drags, draws and pans.
#include "tools/edit/desk.h"
#include "tools/edit/editor_mode.h"
#include "tools/edit/session.h"

namespace edit {

class EditingMode : public EditorMode {
  public:
    EditingMode(Desk& d, Session& s, ModeSwitch& m) : desk(d), session(s), modes(m) {}
    void Key(const sf::Event::KeyEvent& key) override;
    void MousePressed(const sf::Event::MouseButtonEvent& button) override;
    void MouseMoved(sf::Vector2f at) override;
    void MouseReleased() override;
    void Wheel(sf::Vector2f at, float delta) override;
    void Closed() override { modes.AskToQuit(); }
    void DrawScreen(sf::RenderTarget& target) const override;

    // What the command handlers reach.
    Desk& desk;
    Session& session;
    ModeSwitch& modes;
    bool showHelp = false;

  private:
    // A press on the selection's own handles: corners, rectangle corners,
    // range ends (or a new corner with Ctrl); true when one took it.
    bool GrabHandle(Vec at);
    // A Shift+click: the selection grows or shrinks by what is under the mouse.
    void ShiftClick(std::optional<std::size_t> hit, Vec at);
};

}  // namespace edit
