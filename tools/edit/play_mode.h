#pragma once

// Test play as a mode of the editor: the level built from the document and
// played on the game's own level scene in the editor's window, which reads
// the keys and draws meanwhile (test_play.h). It leaves for editing, or for
// the question to quit when the window's close was pressed while playing.
#include "tools/edit/desk.h"
#include "tools/edit/editor_mode.h"

namespace edit {

class TestPlayMode : public EditorMode {
  public:
    TestPlayMode(Desk& d, ModeSwitch& m, bool mouse) : desk(d), modes(m), fromMouse(mouse) {}
    // The level scene takes the keys, the mouse and the close while it plays.
    void Key(const sf::Event::KeyEvent& /*key*/) override {}
    void Closed() override { modes.AskToQuit(); }
    void Pass() override;
    void DrawScreen(sf::RenderTarget& /*target*/) const override {}

  private:
    // The run from the mouse: a copy of the level as built with its spawn
    // moved, in a folder of its own; its path.
    std::string MouseCopy() const;
    void Report(const PlayResult& run);

    Desk& desk;
    ModeSwitch& modes;
    bool fromMouse;
};

// W: the last finished run from the spawn written as the level's replay.
void WriteReplay(Desk& desk);

}  // namespace edit
