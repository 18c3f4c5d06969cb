#pragma once

// The level editor's window: the document drawn over the built level, the
// mouse and keys that change it, the problems found while drawing, the reach
// overlay, and test play on the game's level scene.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/edit/commands.h"
#include "tools/edit/edit_view.h"
#include "tools/edit/level_checks.h"
#include "tools/edit/level_document.h"
#include "tools/edit/level_look.h"
#include "tools/edit/level_pack_maker.h"
#include "tools/edit/reach.h"
#include "tools/edit/recovery.h"
#include "tools/edit/test_play.h"
#include "tools/edit/values.h"

namespace edit {

struct EditorSetup {
    std::filesystem::path source;  // the level source edited (made from the template if missing)
    std::filesystem::path gameData;
    std::filesystem::path scratch;
    std::string python;
    std::string builder;  // build_levels.py
    std::string font;
    std::string replayTool;            // glorble-replay: proves the replay a pack carries
    std::filesystem::path packFolder;  // where the pack of the source goes
};

// The pack of the source (NAME.glorble) written to `out`, made as Ctrl+E makes
// it in the window. The level scene must be free.
PackMade MakePackOf(const EditorSetup& setup, const std::filesystem::path& out);

class Editor {
  public:
    explicit Editor(EditorSetup setup);
    // Opens the source and runs until the window closes; the exit status.
    int Run();

  private:
    // What a mouse press took hold of.
    struct Grab {
        // Band: a rubber band; Group: the selection moved; Draw: a box, a
        // frame or the line to split along, drawn out.
        enum class What { None, Item, Corner, RectCorner, Range, Pan, Band, Group, Draw };
        What what = What::None;
        std::size_t item = 0;
        std::size_t corner = 0;
        Vec startWorld;
        sf::Vector2f startScreen;
        bool moved = false;
        Statement preview;  // the item as the drag has it now
        Vec by;             // a group's move so far
        Vec end;            // where a band or a drawn shape reaches now
    };
    // What the next left drag draws (armed by its key).
    enum class Tool { None, Box, Frame, Split };
    // The selection's numbers being typed.
    struct ValuesPanel {
        std::vector<Field> fields;
        std::size_t at = 0;
        bool fresh = true;  // the field was just entered: typing replaces it
        bool group = false;
        bool opening = true;  // the E that opened it may still come as text
    };

    bool Open(std::string* error);
    void HandleEvent(const sf::Event& event);
    void HandleKey(const sf::Event::KeyEvent& key);
    // What a command of the table does in the editor.
    void Run(Command command, bool shift);
    void DeleteSelection();
    // Many at once (the selection `picked`): copy, paste, group moves.
    void Pick(std::vector<std::size_t> items);
    bool IsPicked(std::size_t item) const;
    bool Group() const { return picked.size() > 1; }
    bool Copy();  // false when nothing could be copied
    void Paste(bool atMouse);
    void BandSelect(Vec a, Vec b, bool add);
    void Arm(Tool next);
    void FinishDrawing(Vec from, Vec to);
    void Join();
    // The values panel.
    void OpenValues();
    void ValuesKey(const sf::Event::KeyEvent& key);
    void ApplyValues();
    void MousePressed(const sf::Event::MouseButtonEvent& button);
    void MouseMoved(sf::Vector2f at);
    void MouseReleased();
    void AfterChange();
    // Starts the checks the document wants; true when a result came in.
    bool PollChecks();
    void UpdateTitle();

    // Nothing lost: quitting with unsaved changes asks first (Ctrl+Q and the
    // window's close alike); the recovery copy is kept while they are unsaved.
    void AskToQuit();
    void Leave(bool discard);
    bool SaveSource();
    void Autosave();
    void OfferRecovery();

    // Lines as text: a problem's line selected, a line edited as typed.
    void SelectLine(std::size_t line);
    void SelectProblem(std::size_t problem);
    void StepSelection(bool back);
    void StartTextEdit();
    void TextEditKey(const sf::Event::KeyEvent& key);
    // The problem listed in the panel at a window point, if any (editor_draw.cpp).
    std::optional<std::size_t> ProblemAt(sf::Vector2f at) const;
    // Editing helpers.
    Vec MouseWorld() const;
    Vec Snapped(Vec p) const;
    std::optional<std::size_t> ItemAt(Vec p) const;
    void AddAtMouse(Kind kind);
    void Nudge(Vec by);
    void ChangeValue(double by);
    void CycleGravity();
    void CycleProp();
    void PlaceBounds();
    void Select(std::optional<std::size_t> item);
    const Statement* Selected() const;
    // The statement as drawn: the drag's preview while one is under way.
    Statement Shown(std::size_t item) const;
    std::string Describe(std::size_t item) const;
    std::string DescribeLine(std::size_t line) const;
    // The source line selected: the statement's, or a line that makes none.
    std::optional<std::size_t> SelectedSourceLine() const;

    // Test play and recording.
    void TestPlay(bool fromMouse);
    void WriteReplay();
    void MakePack();
    bool BuildForPlay(const std::string& text, std::string* error);
    std::string Name() const { return setup.source.stem().string(); }
    std::string LevelPath() const;  // "0C/0C_0L.lvl" in the data folder

    // Drawing (editor_draw.cpp).
    void Draw();
    void DrawGrid(sf::RenderTarget& target) const;
    void DrawLook(sf::RenderTarget& target) const;
    void DrawItems(sf::RenderTarget& target) const;
    void DrawReach(sf::RenderTarget& target) const;
    void DrawProblems(sf::RenderTarget& target) const;
    void DrawPanel(sf::RenderTarget& target) const;
    void DrawHelp(sf::RenderTarget& target) const;
    void DrawValues(sf::RenderTarget& target) const;
    void DrawDragged(sf::RenderTarget& target) const;
    float Pixels(float screenPixels) const;  // world pixels per window pixel

    EditorSetup setup;
    LevelDocument doc;
    LevelLook look;
    LevelChecks checks;
    ScratchData scratch;
    CheckResult checked;
    bool checkWanted = true;
    EditView view;
    sf::Font font;
    std::optional<std::size_t> selected;
    std::optional<std::size_t> selectedCorner;
    Grab grab;
    sf::Vector2f mouse{0.0f, 0.0f};
    bool snap = true;
    bool showHelp = false;
    bool showPictures = true;
    std::optional<Vec> reachFrom;   // the reach overlay's start; none: off
    mutable ReachCache reachCache;  // its arcs, played when first drawn
    bool reachFromSpawn = false;
    std::string message;
    std::optional<PlayResult> lastRun;  // the last run from the spawn
    std::string lastRunText;            // the source it was played on
    bool quitAsked = false;             // until answered: Ctrl+S, Ctrl+Q (or close again), Esc
    Recovery recovery;
    unsigned recoveryRevision = 0;  // the revision the recovery copy holds
    std::chrono::steady_clock::time_point recoveryWritten;
    std::optional<std::size_t> selectedLine;  // a line that makes no statement
    std::optional<std::size_t> editingLine;   // the line edited as text
    std::string editText;                     // UTF-8, as typed
    bool ctrlHeld = false;
    bool shiftHeld = false;
    std::vector<std::size_t> picked;  // the selection, sorted: `selected` alone or several
    std::vector<Statement> clipboard;
    Tool tool = Tool::None;
    std::optional<ValuesPanel> values;
    std::vector<std::string> propNames;  // the chapter kit's decorations
};

}  // namespace edit
