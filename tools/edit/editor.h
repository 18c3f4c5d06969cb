#pragma once

// The level editor's window: the desk (the document drawn over the built
// level) and the session of its source, driven by one live mode at a time.
// Events go to the live mode; a mode leaves by naming the next one, which
// takes over once the event is handled.
#include <memory>
#include <string>

#include "tools/edit/desk.h"
#include "tools/edit/editing_mode.h"
#include "tools/edit/editor_mode.h"
#include "tools/edit/session.h"

namespace edit {

class Editor : public ModeSwitch {
  public:
    explicit Editor(EditorSetup setup);
    // Before the window opens: false with the one line to print when the
    // source is open in another editor.
    bool Lock(std::string* refusal) { return session.Lock(refusal); }
    // Opens the source and runs until the editor ends; the exit status.
    int Run();

  private:
    void Enter(std::unique_ptr<EditorMode> next) override;
    void Edit() override;
    void AskToQuit() override;
    void Play(bool fromMouse) override;
    // The mode named last takes over.
    void Switch();
    EditorMode& Live() { return other ? *other : static_cast<EditorMode&>(editing); }
    void HandleEvent(const sf::Event& event);
    void Draw();

    Desk desk;
    Session session;
    EditingMode editing;
    std::unique_ptr<EditorMode> other;     // the live mode when it is not editing
    std::unique_ptr<EditorMode> incoming;  // named to come next (none: editing)
    bool switching = false;
};

}  // namespace edit
