#pragma once

// What every mode of the editor works on: the document drawn over the level
// as last built, the view of it, the selection, the problems the checks
// found, the reach overlay and the line of news along the bottom. The modes
// (editing_mode.h and the others) decide what a key or a click does to it.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/edit/edit_view.h"
#include "tools/edit/level_checks.h"
#include "tools/edit/level_document.h"
#include "tools/edit/level_look.h"
#include "tools/edit/reach.h"
#include "tools/edit/scratch_data.h"
#include "tools/edit/test_play.h"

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

// What a mouse press took hold of.
struct Grab {
    // Band: a rubber band; Group: the selection moved; Draw: a box, a frame
    // or the line to split along, drawn out.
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

// The grey of what is stale: the last good build while the source has errors.
inline const sf::Color kStaleGrey(150, 150, 150);
// Within this many window pixels of a point, a click takes it.
constexpr float kPickPixels = 10.0f;
// Text grows with a large window (full screen): the bar, the panels, the help.
inline float TextScale(sf::Vector2u size) {
    return size.y >= 900 ? 1.4f : 1.0f;
}

// Text as the designer reads it, whatever the bytes of the source (a
// Latin-1 line shows its characters, not a box that eats the next ones).
sf::String ForScreen(const std::string& bytes);

// What the next left drag draws (armed by its key).
enum class Tool { None, Box, Frame, Split };

class Desk {
  public:
    explicit Desk(EditorSetup setup);
    // The scratch data, the kit's props and the level as built, the view on
    // its bounds; the working directory becomes the scratch data.
    bool Prepare(std::string* error);

    // After every change of the document: checked again, the selection kept
    // within it.
    void AfterChange();
    // Starts the checks the document wants; true when a result came in.
    bool PollChecks();
    // The check plays its reach on the level scene, which test play, the
    // replay's measure and the pack need: one under way stops, and starts
    // again at the next poll.
    void StopChecksForAWhile();
    void UpdateTitle();
    // The keys held, read from the keyboard itself: after test play or
    // another window had the keys, their releases never came here.
    void ReadModifiers();

    // The selection (selection.cpp).
    void Select(std::optional<std::size_t> item);
    void Pick(std::vector<std::size_t> items);
    bool IsPicked(std::size_t item) const;
    bool Group() const { return picked.size() > 1; }
    const Statement* Selected() const;
    // The source line selected: the statement's, or a line that makes none.
    std::optional<std::size_t> SelectedSourceLine() const;
    void SelectLine(std::size_t line);
    void SelectProblem(std::size_t problem);
    void StepSelection(bool back);
    void SelectAll();
    void BandSelect(Vec a, Vec b, bool add);
    std::optional<std::size_t> ItemAt(Vec p) const;
    std::string Describe(std::size_t item) const;
    std::string DescribeLine(std::size_t line) const;
    // The statement as drawn: the drag's preview while one is under way.
    Statement Shown(std::size_t item) const;

    // Changes of the document (desk_edits.cpp).
    void AddAtMouse(Kind kind);
    void Nudge(Vec by);
    void ChangeValue(double by);
    void CycleGravity();
    void CycleProp();
    void PlaceBounds();
    void ToggleNoDecor();
    void InsertCorner();
    void DeleteSelection();
    void UndoOrRedo(bool undo);
    void StartOver();
    bool Copy();  // false when nothing could be copied
    void Cut();
    void Paste(bool atMouse);
    void Arm(Tool next);
    void FinishDrawing(Vec from, Vec to);
    void Join();
    void ShowAll();

    // The level built for test play in the scratch data.
    bool Build(const std::string& text, std::string* error);
    std::string Name() const { return setup.source.stem().string(); }
    std::string LevelPath() const;  // "0C/0C_0L.lvl" in the data folder
    Vec MouseWorld() const;
    Vec Snapped(Vec p) const;

    // The picture under every mode: the level, the statements, the problems
    // (editor_draw.cpp) and the problem list (panel_draw.cpp).
    void Draw(sf::RenderTarget& target) const;
    // The panels (panel_draw.cpp).
    void DrawHelp(sf::RenderTarget& target) const;
    // The problem listed in the panel at a window point, if any.
    std::optional<std::size_t> ProblemAt(sf::Vector2f at) const;
    // The bottom bar: `status` above, `news` below in its colour.
    void DrawBar(sf::RenderTarget& target, const std::string& status, const std::string& news,
                 sf::Color newsColour) const;
    float Pixels(float screenPixels) const;  // world pixels per window pixel

    EditorSetup setup;
    LevelDocument doc;
    LevelLook look;
    LevelChecks checks;
    ScratchData scratch;
    CheckResult checked;
    // The level drawn is the last one the builder made: while the source
    // has errors it refuses, and what it made before is shown, marked stale.
    bool stale = false;
    bool checkWanted = true;
    EditView view;
    sf::Font font;
    std::optional<std::size_t> selected;
    std::optional<std::size_t> selectedCorner;
    std::optional<std::size_t> selectedLine;  // a line that makes no statement
    std::vector<std::size_t> picked;          // the selection, sorted: `selected` alone or several
    Grab grab;
    Tool tool = Tool::None;
    sf::Vector2f mouse{0.0f, 0.0f};
    bool snap = true;
    bool showPictures = true;
    std::optional<Vec> reachFrom;   // the reach overlay's start; none: off
    mutable ReachCache reachCache;  // its arcs, played when first drawn
    bool reachFromSpawn = false;
    std::string message;
    std::optional<PlayResult> lastRun;  // the last run from the spawn
    std::string lastRunText;            // the source it was played on
    bool ctrlHeld = false;
    bool shiftHeld = false;
    std::vector<Statement> clipboard;
    std::vector<std::string> propNames;  // the chapter kit's decorations

  private:
    // Changes the builder refuses, recovered from an earlier session: the
    // source as saved is the last good build, drawn stale until it takes them.
    void KeepSavedBuild();
    void DrawLook(sf::RenderTarget& target) const;
    void DrawGrid(sf::RenderTarget& target) const;
    void DrawItems(sf::RenderTarget& target) const;
    void DrawPhysics(sf::RenderTarget& target) const;
    // Text on the level (a friend's number, a prop's name), as big at any zoom.
    void DrawLabel(sf::RenderTarget& target, const std::string& text, unsigned size, Vec at,
                   sf::Color colour, bool outlined) const;
    void DrawReach(sf::RenderTarget& target) const;
    void DrawProblems(sf::RenderTarget& target) const;
    void DrawDragged(sf::RenderTarget& target) const;
    void DrawPanel(sf::RenderTarget& target) const;
};

}  // namespace edit
