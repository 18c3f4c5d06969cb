#pragma once

// The question to quit with unsaved changes (Ctrl+Q or the window's close).
// While it is shown it takes every key and click: Ctrl+S saves and quits,
// Ctrl+Q or closing again quits without saving, Esc goes back to editing.
// Nothing else is done behind it.
#include "tools/edit/desk.h"
#include "tools/edit/editor_mode.h"
#include "tools/edit/session.h"

namespace edit {

class QuitQuestion : public EditorMode {
  public:
    QuitQuestion(Desk& desk, Session& session, ModeSwitch& modes);
    void Key(const sf::Event::KeyEvent& key) override;
    void Closed() override { session.Leave(true); }
    void DrawScreen(sf::RenderTarget& target) const override;

  private:
    Desk& desk;
    Session& session;
    ModeSwitch& modes;
};

// A question box across the middle of the window: `lines`, the first one
// the question, in the colour of a question.
void DrawQuestion(const Desk& desk, sf::RenderTarget& target,
                  const std::vector<std::string>& lines);

}  // namespace edit
