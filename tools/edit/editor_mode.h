#pragma once

// One mode of the editor: editing, typing a line, the values panel, the
// question to quit, the recovery offer, test play. Exactly one is live; it
// alone reads the keys, the mouse and the window's close, and draws over the
// desk. A mode leaves only by naming the next one (ModeSwitch).
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>
#include <memory>

namespace edit {

class EditorMode {
  public:
    virtual ~EditorMode() = default;
    virtual void Key(const sf::Event::KeyEvent& key) = 0;
    // A character typed (control characters come as keys).
    virtual void Text(sf::Uint32 /*unicode*/) {}
    virtual void MousePressed(const sf::Event::MouseButtonEvent& /*button*/) {}
    virtual void MouseMoved(sf::Vector2f /*at*/) {}
    virtual void MouseReleased() {}
    virtual void Wheel(sf::Vector2f /*at*/, float /*delta*/) {}
    // The window's close button (or Ctrl+Q where the mode has it).
    virtual void Closed() = 0;
    // Once a pass of the editor's loop: test play plays here.
    virtual void Pass() {}
    // Over the desk, in window pixels: the bottom bar and the mode's own.
    virtual void DrawScreen(sf::RenderTarget& target) const = 0;
};

// How a mode leaves for the next. The switch happens once the mode's event
// is handled: a mode is never destroyed while one of its own calls runs.
class ModeSwitch {
  public:
    virtual void Enter(std::unique_ptr<EditorMode> next) = 0;
    virtual void Edit() = 0;       // back to editing
    virtual void AskToQuit() = 0;  // the quit question, or quits when nothing is unsaved
    virtual void Play(bool fromMouse) = 0;

  protected:
    ~ModeSwitch() = default;
};

}  // namespace edit
