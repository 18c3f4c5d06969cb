#include "tools/edit/editor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <SFML/System/Sleep.hpp>
#include <SFML/System/Utf.hpp>

#include "level/level_pack.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "tools/edit/clipboard.h"
#include "tools/edit/outline.h"
#include "tools/edit/outline_cut.h"
#include "tools/edit/reach.h"
#include "tools/edit/replay_forgiveness.h"
#include "tools/edit/run_command.h"

namespace edit {

namespace fs = std::filesystem;

namespace {

// Within this many window pixels of a point, a click takes it.
constexpr float kPickPixels = 10.0f;
// How often unsaved changes are copied for recovery: what a crash can lose.
constexpr std::chrono::seconds kAutosaveInterval{3};
// An idle editor looks for events this often, and draws at least this often.
const sf::Time kIdleWait = sf::milliseconds(10);
constexpr std::chrono::milliseconds kRedrawInterval{500};
// Gravity settings V steps through: the default and the chapters' own.
const Vec kGravities[] = {{0.0, 10.0}, {0.0, 6.0}, {0.0, 15.0}};

Vec Sub(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}

double Dist(Vec a, Vec b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The rectangle with corner k (as RectCorners numbers them) moved to p.
Statement WithRectCorner(Statement s, std::size_t k, Vec p) {
    Vec& a = s.points[0];
    Vec& b = s.points[1];
    (k == 0 || k == 3 ? a.x : b.x) = p.x;
    (k == 0 || k == 1 ? a.y : b.y) = p.y;
    return s;
}

}  // namespace

Editor::Editor(EditorSetup s)
    : setup(std::move(s)),
      checks(setup.python, setup.builder, setup.scratch / "check", setup.scratch / "data"),
      scratch(setup.scratch, setup.gameData),
      recovery(setup.scratch, setup.source) {}

std::string Editor::LevelPath() const {
    return Name().substr(0, 2) + "/" + Name() + ".lvl";
}

bool Editor::Open(std::string* error) {
    if (fs::exists(setup.source)) {
        if (!doc.Load(setup.source.string(), error)) {
            return false;
        }
    } else {
        doc.SetText("");
        doc.Replace(NewLevelTemplate());
        message = "new level from the template: Ctrl+S writes " + setup.source.string();
    }
    OfferRecovery();
    if (!scratch.Prepare(Name(), error)) {
        return false;
    }
    const fs::path props = setup.scratch / "props.txt";
    if (RunCommand({setup.python, setup.builder, "--props", Name().substr(0, 2)}, props, props) ==
        0) {
        std::istringstream names(ReadText(props));
        for (std::string name; names >> name;) {
            propNames.push_back(name);
        }
    }
    // The game reads everything from the working directory: the scratch data.
    fs::current_path(scratch.Data());
    // The level as built from this source, so that it shows as the game draws it.
    window.setTitle("glorble-edit: building " + Name());
    std::string buildError;
    if (BuildForPlay(doc.Text(), &buildError)) {
        look.Load(LevelPath());
    } else {
        message = "the build failed: " + buildError.substr(0, buildError.find('\n'));
    }
    view = FitView({-10, -10}, {10, 10}, window.getSize());
    const int bounds = doc.Find(Kind::Bounds);
    if (bounds >= 0) {
        const Statement& b = doc.Items()[static_cast<std::size_t>(bounds)].s;
        view = FitView(b.points[0], b.points[1], window.getSize());
    }
    return true;
}

int Editor::Run() {
    std::string error;
    if (!Open(&error)) {
        std::fprintf(stderr, "glorble-edit: %s\n", error.c_str());
        return 1;
    }
    if (!font.loadFromFile(setup.font)) {
        std::fprintf(stderr, "glorble-edit: cannot read the font %s\n", setup.font.c_str());
        return 1;
    }
    // The picture changes only with an event or a check's result: an idle
    // editor waits for them instead of drawing the same frame again and
    // again. Now and then it draws anyway, for a window uncovered meanwhile.
    auto drawn = std::chrono::steady_clock::now();
    bool changed = true;
    while (appState.running && window.isOpen()) {
        for (sf::Event event; window.pollEvent(event);) {
            HandleEvent(event);
            changed = true;
        }
        changed = PollChecks() || changed;
        Autosave();
        const auto now = std::chrono::steady_clock::now();
        if (changed || now - drawn >= kRedrawInterval) {
            Draw();
            drawn = now;
            changed = false;
        } else {
            sf::sleep(kIdleWait);
        }
    }
    checks.Cancel();
    return 0;
}

void Editor::OfferRecovery() {
    const std::optional<std::string> copy = recovery.Read();
    if (!copy) {
        return;
    }
    if (*copy == doc.Text()) {
        recovery.Remove();
        return;
    }
    // One undoable change: Ctrl+Z shows the source as it was saved.
    doc.Replace(*copy);
    recoveryRevision = doc.Revision();
    recoveryWritten = std::chrono::steady_clock::now();
    message =
        "recovered the unsaved changes of an earlier session: Ctrl+S keeps them, Ctrl+Z "
        "shows the source as saved";
}

void Editor::Autosave() {
    if (!doc.Modified()) {
        if (recoveryRevision != 0) {
            recovery.Remove();
            recoveryRevision = 0;
        }
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (doc.Revision() == recoveryRevision || now - recoveryWritten < kAutosaveInterval) {
        return;
    }
    if (recovery.Write(doc.Text())) {
        recoveryRevision = doc.Revision();
        recoveryWritten = now;
    }
}

bool Editor::SaveSource() {
    std::error_code ec;
    fs::create_directories(setup.source.parent_path(), ec);  // a new level's folder
    std::string error;
    const bool saved = doc.Save(setup.source.string(), &error);
    message = saved ? "saved " + setup.source.string() : error;
    if (saved) {
        recovery.Remove();
        recoveryRevision = 0;
    }
    UpdateTitle();
    return saved;
}

void Editor::AskToQuit() {
    if (!doc.Modified()) {
        Leave(false);
    } else if (quitAsked) {
        Leave(true);
    } else {
        quitAsked = true;
        showHelp = false;
        message =
            "unsaved changes: Ctrl+S saves and quits, Ctrl+Q (or closing again) quits "
            "without saving, Esc goes on editing";
    }
}

void Editor::Leave(bool discard) {
    if (discard || !doc.Modified()) {
        recovery.Remove();
    }
    Quit();
}

bool Editor::PollChecks() {
    if (checkWanted && !checks.Running()) {
        checks.Start(doc.Text(), Name(), doc.Revision(), setup.source.string());
        checkWanted = false;
    }
    CheckResult result;
    if (!checks.Take(&result)) {
        return false;
    }
    checked = std::move(result);
    std::istringstream level(checked.level);
    look.TakeKit(level);
    UpdateTitle();
    return true;
}

void Editor::UpdateTitle() {
    std::string title = "glorble-edit: " + setup.source.filename().string();
    if (doc.Modified()) {
        title += " *";
    }
    if (checks.Running() || checkWanted || checked.revision != doc.Revision()) {
        title += " - checking";
    } else if (checked.problems.empty()) {
        title += " - clean";
    } else {
        const std::size_t n = checked.problems.size();
        title += " - " + std::to_string(n) + (n == 1 ? " problem" : " problems");
    }
    window.setTitle(title);
}

void Editor::AfterChange() {
    checkWanted = true;
    if (selected && *selected >= doc.Items().size()) {
        selected.reset();
    }
    if (selectedLine && *selectedLine >= doc.LineCount()) {
        selectedLine.reset();
    }
    if (selectedCorner && (!Selected() || *selectedCorner >= Selected()->points.size())) {
        selectedCorner.reset();
    }
    picked.erase(std::remove_if(picked.begin(), picked.end(),
                                [&](std::size_t i) { return i >= doc.Items().size(); }),
                 picked.end());
    UpdateTitle();
}

Vec Editor::MouseWorld() const {
    return view.ToWorld(mouse);
}

Vec Editor::Snapped(Vec p) const {
    return snap ? Snap(p) : p;
}

const Statement* Editor::Selected() const {
    return selected && *selected < doc.Items().size() ? &doc.Items()[*selected].s : nullptr;
}

Statement Editor::Shown(std::size_t item) const {
    if (grab.what == Grab::What::Group && IsPicked(item)) {
        Statement s = doc.Items()[item].s;
        if (s.kind != Kind::Gravity) {
            for (Vec& p : s.points) {
                p = {p.x + grab.by.x, p.y + grab.by.y};
            }
        }
        return s;
    }
    const bool dragging = grab.what == Grab::What::Item || grab.what == Grab::What::Corner ||
                          grab.what == Grab::What::RectCorner || grab.what == Grab::What::Range;
    return dragging && grab.item == item ? grab.preview : doc.Items()[item].s;
}

void Editor::Select(std::optional<std::size_t> item) {
    selected = item;
    selectedCorner.reset();
    selectedLine.reset();
    picked.clear();
    if (item) {
        picked.push_back(*item);
    }
}

void Editor::Pick(std::vector<std::size_t> items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    Select(items.size() == 1 ? std::optional<std::size_t>(items[0]) : std::nullopt);
    picked = items;
    if (items.size() > 1) {
        message = std::to_string(items.size()) +
                  " selected: drag or arrows move them, E moves them by numbers typed, Ctrl+C "
                  "copies, Delete removes them";
    }
}

bool Editor::IsPicked(std::size_t item) const {
    return std::binary_search(picked.begin(), picked.end(), item);
}

std::optional<std::size_t> Editor::SelectedSourceLine() const {
    if (Selected() != nullptr) {
        return doc.Items()[*selected].line;
    }
    return selectedLine;
}

void Editor::SelectLine(std::size_t line) {
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        if (doc.Items()[i].line == line) {
            Select(i);
            message = Describe(i);
            return;
        }
    }
    Select(std::nullopt);
    if (line < doc.LineCount()) {
        selectedLine = line;
        message = DescribeLine(line);
    }
}

void Editor::SelectProblem(std::size_t problem) {
    if (problem >= checked.problems.size()) {
        return;
    }
    const Problem& p = checked.problems[problem];
    if (p.sourceLine >= 0 && static_cast<std::size_t>(p.sourceLine) < doc.LineCount()) {
        SelectLine(static_cast<std::size_t>(p.sourceLine));
        message = Located(p, setup.source.filename().string()) + "   (" + message + ")";
    } else {
        message = Located(p, setup.source.filename().string());
    }
}

void Editor::StepSelection(bool back) {
    // Every statement and every line the editor cannot read, in source order.
    std::vector<std::size_t> stops;
    for (const Item& item : doc.Items()) {
        stops.push_back(item.line);
    }
    for (const LineProblem& problem : doc.Problems()) {
        stops.push_back(problem.line);
    }
    if (stops.empty()) {
        return;
    }
    std::sort(stops.begin(), stops.end());
    const std::optional<std::size_t> now = SelectedSourceLine();
    std::size_t next = back ? stops.back() : stops.front();
    if (now) {
        if (back) {
            const auto it = std::lower_bound(stops.begin(), stops.end(), *now);
            next = it == stops.begin() ? stops.back() : *(it - 1);
        } else {
            const auto it = std::upper_bound(stops.begin(), stops.end(), *now);
            next = it == stops.end() ? stops.front() : *it;
        }
    }
    SelectLine(next);
}

void Editor::StartTextEdit() {
    const std::optional<std::size_t> line = SelectedSourceLine();
    if (!line || *line >= doc.LineCount()) {
        message = "select a statement or a line first (Tab, or click a problem)";
        return;
    }
    editingLine = line;
    editText = doc.Line(*line);
}

void Editor::TextEditKey(const sf::Event::KeyEvent& key) {
    const std::size_t line = *editingLine;
    const std::optional<Command> command = CommandFor(key, Mode::Typing);
    if (!command) {
        return;
    }
    switch (*command) {
        case Command::Keep:
            editingLine.reset();
            if (doc.SetLine(line, editText)) {
                AfterChange();
                SelectLine(line);
            }
            break;
        case Command::Cancel:
            editingLine.reset();
            message = "the line is left as it was";
            break;
        case Command::Erase:
            // One character: its UTF-8 continuation bytes with it.
            while (!editText.empty() &&
                   (static_cast<unsigned char>(editText.back()) & 0xC0) == 0x80) {
                editText.pop_back();
            }
            if (!editText.empty()) {
                editText.pop_back();
            }
            break;
        default:
            break;
    }
}

std::string Editor::DescribeLine(std::size_t line) const {
    std::string what = "makes no statement";
    for (const LineProblem& problem : doc.Problems()) {
        if (problem.line == line) {
            what = problem.what;
        }
    }
    return "line " + std::to_string(line + 1) + " (" + what + "): " + doc.Line(line) +
           "   Enter edits it, Delete removes it";
}

std::string Editor::Describe(std::size_t item) const {
    const Statement& s = doc.Items()[item].s;
    std::string text = KindName(s.kind);
    if (s.kind == Kind::Friend) {
        text += " " + std::to_string(doc.FriendNumber(item));
    }
    return text + " (line " + std::to_string(doc.Items()[item].line + 1) +
           "): " + FormatStatement(s);
}

std::optional<std::size_t> Editor::ItemAt(Vec p) const {
    const double reach = kPickPixels / view.scale;
    // Small things first: they lie on top of the ground around them.
    std::optional<std::size_t> best;
    int bestRank = 100;
    double bestDistance = 1e9;
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        const Statement& s = doc.Items()[i].s;
        int rank = 100;
        double d = 1e9;
        switch (s.kind) {
            case Kind::Ground:
                for (std::size_t k = 0; k < s.points.size(); ++k) {
                    d = std::min(
                        d, DistanceToSegment(p, s.points[k], s.points[(k + 1) % s.points.size()]));
                }
                rank = PointInPolygon(p, s.points) ? 3 : (d < reach ? 2 : 100);
                break;
            case Kind::Box:
            case Kind::Frame:
            case Kind::Bounds: {
                const std::vector<Vec> c = RectCorners(s);
                for (std::size_t k = 0; k < 4; ++k) {
                    d = std::min(d, DistanceToSegment(p, c[k], c[(k + 1) % 4]));
                }
                const bool inside = s.kind == Kind::Box && PointInPolygon(p, c);
                rank = d < reach ? (s.kind == Kind::Bounds ? 4 : 2) : (inside ? 3 : 100);
                break;
            }
            case Kind::Rotater:
                d = DistanceToSegment(p, {s.points[0].x - s.range, s.points[0].y},
                                      {s.points[0].x + s.range, s.points[0].y});
                d = std::min(d, Dist(p, s.points[0]));
                rank = d < std::max(reach, 0.5) ? 1 : 100;
                break;
            case Kind::Gravity:
            case Kind::NoDecor:
                break;
            default:
                d = Dist(p, s.points[0]);
                rank = d < std::max(reach, 0.5) ? 1 : 100;
                break;
        }
        if (rank < bestRank || (rank == bestRank && rank < 100 && d < bestDistance)) {
            best = i;
            bestRank = rank;
            bestDistance = d;
        }
    }
    return bestRank < 100 ? best : std::nullopt;
}

void Editor::HandleEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::Closed:
            AskToQuit();
            break;
        case sf::Event::TextEntered:
            // Typed into a line edited as text; control characters are keys.
            if (values && values->opening) {
                values->opening = false;
                if (event.text.unicode == 'e' || event.text.unicode == 'E') {
                    break;
                }
            }
            if ((editingLine || values) && event.text.unicode >= 32 && event.text.unicode != 127) {
                std::string bytes;
                sf::Utf8::encode(event.text.unicode, std::back_inserter(bytes));
                if (editingLine) {
                    editText += bytes;
                } else {
                    std::string& text = values->fields[values->at].text;
                    text = (values->fresh ? "" : text) + bytes;
                    values->fresh = false;
                }
            }
            break;
        case sf::Event::Resized:
            view.size = {event.size.width, event.size.height};
            break;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            // Held from the events, not the keyboard's state: the window's
            // events are all that counts (and all that a test can send).
            if (event.key.code == sf::Keyboard::LControl ||
                event.key.code == sf::Keyboard::RControl) {
                ctrlHeld = event.type == sf::Event::KeyPressed;
            }
            if (event.key.code == sf::Keyboard::LShift || event.key.code == sf::Keyboard::RShift) {
                shiftHeld = event.type == sf::Event::KeyPressed;
            }
            if (event.type == sf::Event::KeyPressed) {
                HandleKey(event.key);
            }
            break;
        case sf::Event::MouseButtonPressed:
            mouse = {static_cast<float>(event.mouseButton.x),
                     static_cast<float>(event.mouseButton.y)};
            MousePressed(event.mouseButton);
            break;
        case sf::Event::MouseMoved:
            MouseMoved(
                {static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)});
            break;
        case sf::Event::MouseButtonReleased:
            mouse = {static_cast<float>(event.mouseButton.x),
                     static_cast<float>(event.mouseButton.y)};
            MouseReleased();
            break;
        case sf::Event::MouseWheelScrolled:
            view.ZoomAt({static_cast<float>(event.mouseWheelScroll.x),
                         static_cast<float>(event.mouseWheelScroll.y)},
                        std::pow(1.2, event.mouseWheelScroll.delta));
            break;
        default:
            break;
    }
}

void Editor::MousePressed(const sf::Event::MouseButtonEvent& button) {
    if (values) {
        // The values typed belong to the selection the click may change.
        values.reset();
        message = "the values are left as they were";
    }
    grab = Grab{};
    grab.startScreen = mouse;
    grab.startWorld = MouseWorld();
    if (button.button != sf::Mouse::Left) {
        grab.what = Grab::What::Pan;
        return;
    }
    if (const std::optional<std::size_t> problem = ProblemAt(mouse)) {
        SelectProblem(*problem);
        return;
    }
    const Vec at = MouseWorld();
    const double reach = kPickPixels / view.scale;
    if (tool != Tool::None) {
        grab.what = Grab::What::Draw;
        grab.startWorld = Snapped(at);
        grab.end = grab.startWorld;
        return;
    }
    // The selection's handles first: corners, rectangle corners, range ends.
    if (const Statement* s = Selected()) {
        if (s->kind == Kind::Ground) {
            if (ctrlHeld) {
                // A new corner on the nearest edge.
                std::size_t edge = 0;
                double d = 1e9;
                for (std::size_t k = 0; k < s->points.size(); ++k) {
                    const double e =
                        DistanceToSegment(at, s->points[k], s->points[(k + 1) % s->points.size()]);
                    if (e < d) {
                        d = e;
                        edge = k;
                    }
                }
                if (doc.InsertCorner(*selected, edge + 1, Snapped(at))) {
                    selectedCorner = edge + 1;
                    message = "corner added: " + Describe(*selected);
                    AfterChange();
                } else {
                    message = "a corner there would make the outline cross itself";
                }
                return;
            }
            for (std::size_t k = 0; k < s->points.size(); ++k) {
                if (Dist(at, s->points[k]) < reach) {
                    grab.what = Grab::What::Corner;
                    grab.item = *selected;
                    grab.corner = k;
                    grab.preview = *s;
                    selectedCorner = k;
                    return;
                }
            }
        }
        if (IsRectangle(s->kind)) {
            const std::vector<Vec> c = RectCorners(*s);
            for (std::size_t k = 0; k < 4; ++k) {
                if (Dist(at, c[k]) < reach) {
                    grab.what = Grab::What::RectCorner;
                    grab.item = *selected;
                    grab.corner = k;
                    grab.preview = *s;
                    return;
                }
            }
        }
        if (s->kind == Kind::Rotater) {
            for (const double side : {-1.0, 1.0}) {
                if (Dist(at, {s->points[0].x + side * s->range, s->points[0].y}) < reach) {
                    grab.what = Grab::What::Range;
                    grab.item = *selected;
                    grab.preview = *s;
                    return;
                }
            }
        }
    }
    const std::optional<std::size_t> hit = ItemAt(at);
    if (shiftHeld) {
        // Shift: a click adds to the selection or takes out, a drag on
        // nothing adds what its band holds.
        if (hit) {
            std::vector<std::size_t> next = picked;
            const auto it = std::find(next.begin(), next.end(), *hit);
            if (it == next.end()) {
                next.push_back(*hit);
            } else {
                next.erase(it);
            }
            Pick(next);
            if (picked.size() == 1) {
                message = Describe(picked[0]);
            }
        } else {
            grab.what = Grab::What::Band;
            grab.end = at;
        }
        return;
    }
    if (hit && Group() && IsPicked(*hit)) {
        grab.what = Grab::What::Group;
        return;
    }
    if (hit != selected || Group()) {
        Select(hit);
    }
    if (!hit) {
        grab.what = Grab::What::Band;
        grab.end = at;
    }
    if (hit) {
        grab.what = Grab::What::Item;
        grab.item = *hit;
        grab.preview = doc.Items()[*hit].s;
    }
    message = hit ? Describe(*hit) : "";
}

void Editor::MouseMoved(sf::Vector2f at) {
    const sf::Vector2f before = mouse;
    mouse = at;
    if (grab.what == Grab::What::None) {
        return;
    }
    if (!grab.moved && std::hypot(at.x - grab.startScreen.x, at.y - grab.startScreen.y) < 3.0f) {
        return;  // a click, not a drag yet
    }
    grab.moved = true;
    if (grab.what == Grab::What::Pan) {
        view.centre = {view.centre.x - (at.x - before.x) / view.scale,
                       view.centre.y - (at.y - before.y) / view.scale};
        return;
    }
    const Vec w = MouseWorld();
    if (grab.what == Grab::What::Band || grab.what == Grab::What::Draw) {
        grab.end = grab.what == Grab::What::Draw ? Snapped(w) : w;
        return;
    }
    if (grab.what == Grab::What::Group) {
        grab.by = Snapped({w.x - grab.startWorld.x, w.y - grab.startWorld.y});
        return;
    }
    const Statement& original = doc.Items()[grab.item].s;
    switch (grab.what) {
        case Grab::What::Item: {
            // The first point lands on the grid; the rest keep their places to it.
            const Vec first = original.points.empty() ? Vec{} : original.points[0];
            const Vec target =
                Snapped({first.x + w.x - grab.startWorld.x, first.y + w.y - grab.startWorld.y});
            const Vec by = Sub(target, first);
            grab.preview = original;
            for (Vec& p : grab.preview.points) {
                p = {p.x + by.x, p.y + by.y};
            }
            break;
        }
        case Grab::What::Corner:
            grab.preview = original;
            grab.preview.points[grab.corner] = Snapped(w);
            break;
        case Grab::What::RectCorner:
            grab.preview = WithRectCorner(original, grab.corner, Snapped(w));
            break;
        case Grab::What::Range:
            grab.preview = original;
            grab.preview.range = std::fabs(Snapped(w).x - original.points[0].x);
            break;
        default:
            break;
    }
}

void Editor::MouseReleased() {
    const Grab done = grab;
    grab = Grab{};
    if (done.what == Grab::What::None || done.what == Grab::What::Pan || !done.moved) {
        return;
    }
    if (done.what == Grab::What::Band) {
        BandSelect(done.startWorld, done.end, shiftHeld);
        return;
    }
    if (done.what == Grab::What::Draw) {
        FinishDrawing(done.startWorld, done.end);
        return;
    }
    if (done.what == Grab::What::Group) {
        if (doc.MoveAll(picked, done.by)) {
            message = std::to_string(picked.size()) + " moved by " + FormatNumber(done.by.x) +
                      ", " + FormatNumber(done.by.y);
            AfterChange();
        }
        return;
    }
    if (doc.Change(done.item, done.preview)) {
        message = Describe(done.item);
        AfterChange();
    } else if (!(done.preview == doc.Items()[done.item].s)) {
        message = done.what == Grab::What::Corner ? "refused: the outline would cross itself"
                                                  : "refused: " + FormatStatement(done.preview);
    }
}

void Editor::AddAtMouse(Kind kind) {
    const Vec at = Snapped(MouseWorld());
    Statement s;
    s.kind = kind;
    switch (kind) {
        case Kind::Box:
        case Kind::Frame:
            s.points = {{at.x - 1.0, at.y - 0.5}, {at.x + 1.0, at.y + 0.5}};
            if (kind == Kind::Frame) {
                s.points = {{at.x - 4.0, at.y - 3.0}, {at.x + 4.0, at.y + 3.0}};
            }
            break;
        case Kind::Ground:
            s.points = {{at.x - 1.0, at.y + 1.0},
                        {at.x - 1.0, at.y - 1.0},
                        {at.x + 1.0, at.y - 1.0},
                        {at.x + 1.0, at.y + 1.0}};
            break;
        case Kind::Rotater:
            s.points = {at};
            s.range = 2.0;
            break;
        case Kind::Prop:
            if (propNames.empty()) {
                message = "the chapter's kit has no props";
                return;
            }
            s.points = {at};
            s.name = propNames.front();
            break;
        default:
            s.points = {at};
            break;
    }
    std::size_t index = 0;
    if (IsSingle(kind)) {
        if (doc.Set(s)) {
            Select(static_cast<std::size_t>(doc.Find(kind)));
            AfterChange();
        }
    } else if (doc.Add(s, &index)) {
        Select(index);
        AfterChange();
    }
    if (selected) {
        message = "added " + Describe(*selected);
    }
}

void Editor::Nudge(Vec by) {
    if (Group()) {
        if (doc.MoveAll(picked, by)) {
            message = std::to_string(picked.size()) + " moved";
            AfterChange();
        }
        return;
    }
    if (!selected) {
        view.centre = {view.centre.x + by.x * 5.0, view.centre.y + by.y * 5.0};
        return;
    }
    bool changed = false;
    if (selectedCorner && Selected()->kind == Kind::Ground) {
        const Vec p = Selected()->points[*selectedCorner];
        changed = doc.MoveCorner(*selected, *selectedCorner, Snapped({p.x + by.x, p.y + by.y}));
    } else {
        changed = doc.Move(*selected, by);
    }
    if (changed) {
        message = Describe(*selected);
        AfterChange();
    }
}

void Editor::ChangeValue(double by) {
    const Statement* s = Selected();
    if (s == nullptr) {
        return;
    }
    Statement next = *s;
    if (s->kind == Kind::Rotater) {
        next.range = std::max(0.0, Snap(next.range + by));
    } else if (s->kind == Kind::Prop) {
        next.scale = std::max(0.1, Snap(next.scale + by));
        next.hasScale = true;
    } else {
        return;
    }
    if (doc.Change(*selected, next)) {
        message = Describe(*selected);
        AfterChange();
    }
}

void Editor::CycleProp() {
    const Statement* s = Selected();
    if (s == nullptr || s->kind != Kind::Prop || propNames.empty()) {
        return;
    }
    Statement next = *s;
    const auto it = std::find(propNames.begin(), propNames.end(), s->name);
    next.name = it == propNames.end() || it + 1 == propNames.end() ? propNames.front() : *(it + 1);
    if (doc.Change(*selected, next)) {
        message = Describe(*selected);
        AfterChange();
    }
}

void Editor::PlaceBounds() {
    const int at = doc.Find(Kind::Bounds);
    if (at >= 0) {
        Select(static_cast<std::size_t>(at));
        message = Describe(*selected);
        return;
    }
    const Vec m = Snapped(MouseWorld());
    Statement s;
    s.kind = Kind::Bounds;
    s.points = {{m.x - 10.0, m.y - 6.0}, {m.x + 10.0, m.y + 6.0}};
    if (doc.Set(s)) {
        Select(static_cast<std::size_t>(doc.Find(Kind::Bounds)));
        message = "added " + Describe(*selected);
        AfterChange();
    }
}

void Editor::CycleGravity() {
    const int at = doc.Find(Kind::Gravity);
    Vec now = kGravities[0];
    if (at >= 0) {
        now = doc.Items()[static_cast<std::size_t>(at)].s.points[0];
    }
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(kGravities); ++i) {
        if (kGravities[i] == now) {
            next = (i + 1) % std::size(kGravities);
        }
    }
    Statement s;
    s.kind = Kind::Gravity;
    s.points = {kGravities[next]};
    if (doc.Set(s)) {
        message = "gravity " + FormatNumber(s.points[0].x) + " " + FormatNumber(s.points[0].y);
        AfterChange();
    }
}

void Editor::HandleKey(const sf::Event::KeyEvent& key) {
    if (editingLine) {
        TextEditKey(key);
        return;
    }
    if (values) {
        ValuesKey(key);
        return;
    }
    const std::optional<Command> command = CommandFor(key, Mode::Editing);
    if (!command) {
        return;
    }
    // A question to quit stands until it is answered: keys between change nothing.
    if (quitAsked && *command == Command::Back) {
        quitAsked = false;
        message = "going on editing";
        return;
    }
    Run(*command, key.shift);
}

void Editor::Run(Command command, bool shift) {
    const double step = shift ? 1.0 : kGrid;
    switch (command) {
        case Command::Save:
            if (SaveSource() && quitAsked) {
                Leave(false);
            }
            break;
        case Command::Undo:
        case Command::Redo: {
            const bool undo = command == Command::Undo;
            if (undo ? doc.Undo() : doc.Redo()) {
                // The statements may be others now: nothing stays selected.
                Select(std::nullopt);
                message = undo ? "undone (Ctrl+Y redoes)" : "redone (Ctrl+Z undoes)";
                AfterChange();
            } else {
                message = undo ? "nothing to undo" : "nothing to redo";
            }
            break;
        }
        case Command::Template:
            if (doc.Replace(NewLevelTemplate())) {
                Select(std::nullopt);
                message = "the template; Ctrl+Z brings the level back";
                AfterChange();
            }
            break;
        case Command::Quit:
            AskToQuit();
            break;
        case Command::Help:
            showHelp = !showHelp;
            break;
        case Command::Back:
            showHelp = false;
            if (tool != Tool::None) {
                Arm(Tool::None);
            } else {
                Select(std::nullopt);
            }
            break;
        case Command::SelectAll: {
            std::vector<std::size_t> all;
            for (std::size_t i = 0; i < doc.Items().size(); ++i) {
                const Kind k = doc.Items()[i].s.kind;
                if (k != Kind::Gravity && k != Kind::NoDecor && k != Kind::Bounds) {
                    all.push_back(i);
                }
            }
            Pick(all);
            break;
        }
        case Command::Copy:
            Copy();
            break;
        case Command::Cut: {
            // What was copied goes: the spawn, goal and bounds stay.
            std::vector<std::size_t> cut;
            for (const std::size_t i : picked) {
                const Statement& s = doc.Items()[i].s;
                if (!IsSingle(s.kind) && !s.points.empty()) {
                    cut.push_back(i);
                }
            }
            if (Copy() && doc.DeleteAll(cut)) {
                Select(std::nullopt);
                message += "; cut (Ctrl+Z brings them back)";
                AfterChange();
            }
            break;
        }
        case Command::Paste:
            Paste(true);
            break;
        case Command::Duplicate:
            if (Copy()) {
                Paste(false);
            }
            break;
        case Command::EditValues:
            OpenValues();
            break;
        case Command::DrawBox:
            Arm(Tool::Box);
            break;
        case Command::DrawFrame:
            Arm(Tool::Frame);
            break;
        case Command::SplitOutline:
            if (Selected() != nullptr && IsSplittable(Selected()->kind)) {
                Arm(Tool::Split);
            } else {
                message = "select one piece of ground (an outline or a box) to split first";
            }
            break;
        case Command::JoinOutlines:
            Join();
            break;
        case Command::FullScreen:
            ToggleFullScreen(appState);
            view.size = window.getSize();
            UpdateTitle();
            break;
        case Command::NudgeLeft:
            Nudge({-step, 0.0});
            break;
        case Command::NudgeRight:
            Nudge({step, 0.0});
            break;
        case Command::NudgeUp:
            Nudge({0.0, -step});
            break;
        case Command::NudgeDown:
            Nudge({0.0, step});
            break;
        case Command::SelectNext:
        case Command::SelectPrevious:
            StepSelection(command == Command::SelectPrevious);
            break;
        case Command::EditLine:
            StartTextEdit();
            break;
        case Command::Delete:
            DeleteSelection();
            break;
        case Command::InsertCorner:
            if (selected && selectedCorner) {
                const std::vector<Vec>& p = Selected()->points;
                const Vec a = p[*selectedCorner];
                const Vec b = p[(*selectedCorner + 1) % p.size()];
                if (doc.InsertCorner(*selected, *selectedCorner + 1,
                                     Snapped({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}))) {
                    selectedCorner = *selectedCorner + 1;
                    AfterChange();
                }
            }
            break;
        case Command::AddFriend:
            AddAtMouse(Kind::Friend);
            break;
        case Command::AddHazard:
            AddAtMouse(Kind::Spike);
            break;
        case Command::AddCloud:
            AddAtMouse(Kind::Cloud);
            break;
        case Command::AddShuttle:
            AddAtMouse(Kind::Rotater);
            break;
        case Command::AddBox:
            AddAtMouse(Kind::Box);
            break;
        case Command::AddGround:
            AddAtMouse(Kind::Ground);
            break;
        case Command::AddFrame:
            AddAtMouse(Kind::Frame);
            break;
        case Command::AddProp:
            AddAtMouse(Kind::Prop);
            break;
        case Command::PutSpawn:
            AddAtMouse(Kind::Spawn);
            break;
        case Command::PutGoal:
            AddAtMouse(Kind::Goal);
            break;
        case Command::ValueUp:
            ChangeValue(step);
            break;
        case Command::ValueDown:
            ChangeValue(-step);
            break;
        case Command::Gravity:
            CycleGravity();
            break;
        case Command::NextProp:
            CycleProp();
            break;
        case Command::ShowBounds:
            PlaceBounds();
            break;
        case Command::NoDecor: {
            const int at = doc.Find(Kind::NoDecor);
            Statement s;
            s.kind = Kind::NoDecor;
            if (at >= 0 ? doc.Delete(static_cast<std::size_t>(at)) : doc.Add(s)) {
                message = at >= 0 ? "the builder scatters decorations" : "nodecor";
                AfterChange();
            }
            break;
        }
        case Command::Snap:
            snap = !snap;
            message = snap ? "snapping to 0.1 m" : "snapping off";
            break;
        case Command::Pictures:
            showPictures = !showPictures;
            break;
        case Command::Reach:
        case Command::ReachFromMouse:
            if (reachFrom && command == Command::Reach) {
                reachFrom.reset();
            } else {
                reachFromSpawn = command == Command::Reach;
                reachFrom = Snapped(MouseWorld());
            }
            break;
        case Command::Play:
        case Command::PlayFromMouse:
            TestPlay(command == Command::PlayFromMouse);
            break;
        case Command::WriteReplay:
            WriteReplay();
            break;
        case Command::MakePack:
            MakePack();
            break;
        case Command::ShowAll: {
            const int bounds = doc.Find(Kind::Bounds);
            if (bounds >= 0) {
                const Statement& b = doc.Items()[static_cast<std::size_t>(bounds)].s;
                view = FitView(b.points[0], b.points[1], window.getSize());
            }
            break;
        }
        case Command::ZoomIn:
        case Command::ZoomOut:
            view.ZoomAt({view.size.x / 2.0f, view.size.y / 2.0f},
                        command == Command::ZoomIn ? 1.25 : 0.8);
            break;
        default:
            break;  // typing, test play and the mouse read theirs elsewhere
    }
}

void Editor::DeleteSelection() {
    if (Group()) {
        const std::size_t n = picked.size();
        if (doc.DeleteAll(picked)) {
            Select(std::nullopt);
            message = std::to_string(n) + " deleted (Ctrl+Z brings them back)";
            AfterChange();
        }
        return;
    }
    const std::optional<std::size_t> line = SelectedSourceLine();
    if (selected && selectedCorner) {
        if (doc.RemoveCorner(*selected, *selectedCorner)) {
            selectedCorner.reset();
            message = "corner removed: " + Describe(*selected);
            AfterChange();
        } else {
            message = "refused: an outline keeps three corners and never crosses itself";
        }
    } else if (line && doc.DeleteLine(*line)) {
        Select(std::nullopt);
        message = "line " + std::to_string(*line + 1) + " deleted (Ctrl+Z brings it back)";
        AfterChange();
    }
}

void Editor::BandSelect(Vec a, Vec b, bool add) {
    const Vec lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    std::vector<std::size_t> next = add ? picked : std::vector<std::size_t>{};
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        const Statement& s = doc.Items()[i].s;
        if (s.points.empty() || s.kind == Kind::Gravity || s.kind == Kind::Bounds) {
            continue;
        }
        // Whole statements only: every corner within the band.
        bool inside = true;
        for (const Vec& p : s.points) {
            inside = inside && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        }
        if (inside) {
            next.push_back(i);
        }
    }
    Pick(next);
    if (picked.size() == 1) {
        message = Describe(picked[0]);
    } else if (picked.empty()) {
        message = "nothing lies wholly within the band";
    }
}

bool Editor::Copy() {
    std::string left;
    std::vector<Statement> copied = Copied(doc, picked, &left);
    if (copied.empty()) {
        message = left.empty() ? "select something to copy first"
                               : "a level holds its " + left + " once: not copied";
        return false;
    }
    clipboard = std::move(copied);
    message = std::to_string(clipboard.size()) + " copied";
    if (!left.empty()) {
        message += " (not the " + left + ": a level holds it once)";
    }
    return true;
}

void Editor::Paste(bool atMouse) {
    if (clipboard.empty()) {
        message = "nothing copied yet (Ctrl+C)";
        return;
    }
    // At the mouse, the copies' top left on it; a duplicate in place, to be
    // dragged or moved by an offset typed (E).
    const std::vector<Statement> placed =
        atMouse ? PlacedAt(clipboard, Snapped(MouseWorld())) : clipboard;
    std::vector<std::size_t> added;
    if (doc.AddAll(placed, &added)) {
        Pick(added);
        message = std::to_string(added.size()) +
                  (atMouse ? " pasted at the mouse" : " duplicated in place") +
                  ": drag them, or E moves them by an offset typed";
        AfterChange();
    }
}

void Editor::Arm(Tool next) {
    tool = next;
    switch (next) {
        case Tool::Box:
            message = "drag out the box from corner to corner (Esc: none)";
            break;
        case Tool::Frame:
            message = "drag out the frame (the cave) from corner to corner (Esc: none)";
            break;
        case Tool::Split:
            message = "drag a line across the selected ground to split it (Esc: no split)";
            break;
        case Tool::None:
            message = "";
            break;
    }
}

void Editor::FinishDrawing(Vec from, Vec to) {
    const Tool drawn = tool;
    tool = Tool::None;
    if (drawn == Tool::Split) {
        std::string why;
        if (selected && SplitGround(doc, *selected, from, to, &why)) {
            message = "split in two (Ctrl+Z joins them again)";
            Select(std::nullopt);
            AfterChange();
        } else {
            message = "no split: " + why;
        }
        return;
    }
    Statement s;
    s.kind = drawn == Tool::Frame ? Kind::Frame : Kind::Box;
    s.points = {{std::min(from.x, to.x), std::min(from.y, to.y)},
                {std::max(from.x, to.x), std::max(from.y, to.y)}};
    std::size_t index = 0;
    if (doc.Add(s, &index)) {
        Select(index);
        message = "added " + Describe(index);
        AfterChange();
    } else {
        message = "no " + std::string(KindName(s.kind)) + ": it needs a width and a height";
    }
}

void Editor::Join() {
    if (picked.size() != 2) {
        message = "select the two pieces of ground to join (Shift+click the second)";
        return;
    }
    std::string why;
    if (JoinGround(doc, picked[0], picked[1], &why)) {
        Select(picked[0]);
        message = "joined: " + Describe(*selected);
        AfterChange();
    } else {
        message = "no join: " + why;
    }
}

void Editor::OpenValues() {
    ValuesPanel panel;
    panel.group = Group();
    if (panel.group) {
        panel.fields = OffsetFields();
    } else if (const Statement* s = Selected()) {
        panel.fields = FieldsOf(*s);
    }
    if (panel.fields.empty()) {
        message = "select something with a place first";
        return;
    }
    values = panel;
}

void Editor::ValuesKey(const sf::Event::KeyEvent& key) {
    const std::optional<Command> command = CommandFor(key, Mode::Typing);
    if (!command) {
        return;
    }
    ValuesPanel& panel = *values;
    panel.opening = false;
    const std::size_t n = panel.fields.size();
    switch (*command) {
        case Command::Keep:
            ApplyValues();
            break;
        case Command::Cancel:
            values.reset();
            message = "the values are left as they were";
            break;
        case Command::NextField:
        case Command::PreviousField:
            panel.at = (panel.at + (*command == Command::NextField ? 1 : n - 1)) % n;
            panel.fresh = true;
            break;
        case Command::Erase: {
            std::string& text = panel.fields[panel.at].text;
            if (panel.fresh) {
                text.clear();
            } else if (!text.empty()) {
                text.pop_back();
            }
            panel.fresh = false;
            break;
        }
        default:
            break;
    }
}

void Editor::ApplyValues() {
    std::string why;
    if (values->group) {
        Vec by;
        if (!OffsetOf(values->fields, &by, &why)) {
            message = "refused: " + why;
            return;
        }
        values.reset();
        if (doc.MoveAll(picked, by)) {
            message = std::to_string(picked.size()) + " moved by " + FormatNumber(by.x) + ", " +
                      FormatNumber(by.y);
            AfterChange();
        }
        return;
    }
    const Statement* s = Selected();
    Statement next;
    if (s == nullptr) {
        values.reset();
        return;
    }
    if (!WithFields(*s, values->fields, &next, &why)) {
        message = "refused: " + why;
        return;
    }
    if (next == *s) {
        values.reset();
        message = "unchanged";
    } else if (doc.Change(*selected, next)) {
        values.reset();
        message = Describe(*selected);
        AfterChange();
    } else {
        const char* reason = next.kind == Kind::Ground    ? "the outline would cross itself"
                             : next.kind == Kind::Rotater ? "a range below 0"
                             : next.kind == Kind::Prop    ? "a scale of 0 or less"
                                                          : "no width or no height";
        message = "refused: " + FormatStatement(next) + ": " + reason;
    }
}

bool Editor::BuildForPlay(const std::string& text, std::string* error) {
    return BuildSource(setup.python, setup.builder, scratch, Name(), text, setup.source.string(),
                       error);
}

void Editor::TestPlay(bool fromMouse) {
    // A check under way plays its reach on the level scene: it stops, and
    // starts again after the run.
    if (checks.Running()) {
        checks.Cancel();
        checkWanted = true;
    }
    window.setTitle("glorble-edit: building " + Name());
    std::string error;
    if (!BuildForPlay(doc.Text(), &error)) {
        message = "the build failed: " + error.substr(0, error.find('\n'));
        UpdateTitle();
        return;
    }
    // From the mouse: a copy of the level as built with its spawn moved, in
    // a folder of its own, so that the level, its scratch data and any
    // replay keep the spawn the source gives.
    std::string played = LevelPath();
    if (fromMouse) {
        played = "mouse/" + LevelPath();
        const Vec at = Snapped(MouseWorld());
        std::istringstream built(ReadText(LevelPath()));
        std::error_code ec;
        fs::create_directories(fs::path(played).parent_path(), ec);
        std::ofstream out(played, std::ios::binary | std::ios::trunc);
        for (std::string line; std::getline(built, line);) {
            out << (line.rfind("spawn ", 0) == 0
                        ? "spawn " + FormatNumber(at.x) + " " + FormatNumber(at.y)
                        : line)
                << '\n';
        }
    }
    window.setTitle("glorble-edit: test play " + Name());
    PlayResult run = PlayLevel(played);
    if (fromMouse) {
        std::error_code ec;
        fs::remove_all("mouse", ec);
    }
    if (!appState.running) {
        return;
    }
    const replay::Outcome& o = run.outcome;
    message = std::string(fromMouse ? "run from the mouse: " : "run: ") +
              (o.goalUpdate >= 0 ? "goal reached" : "no goal") + ", friends " +
              std::to_string(o.friends) + ", deaths " + std::to_string(o.deaths) + ", " +
              std::to_string(o.updates) + " updates";
    if (run.restarts > 0) {
        message += " (the last of " + std::to_string(run.restarts + 1) + " starts)";
    }
    if (!fromMouse && run.ended && o.doneUpdate >= 0) {
        lastRun = run;
        lastRunText = doc.Text();
        message += " - W writes it as the replay";
    }
    // The pictures now show the level as built.
    look.Load(LevelPath());
    view.size = window.getSize();
    UpdateTitle();
    if (run.closed) {
        AskToQuit();  // the window's close, pressed while playing
    }
}

void Editor::WriteReplay() {
    if (!lastRun) {
        message = "no finished run from the spawn to write: play one with P";
        return;
    }
    if (lastRunText != doc.Text() || doc.Modified()) {
        message = "the level changed since the run (or is not saved): save and play again";
        return;
    }
    const fs::path path = ReplayPathFor(setup.source);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path);
    if (!out) {
        message = "cannot write " + path.string();
        return;
    }
    out << "# Recorded in glorble-edit: a run that ";
    out << (lastRun->outcome.friends == 5
                ? "collects all five friends"
                : "collects " + std::to_string(lastRun->outcome.friends) + " friends")
        << " and reaches the goal.\n";
    replay::Write(out, lastRun->script);
    out.close();
    // How it forgives a person's timing, played on the level scene: a check
    // under way stops, and starts again after.
    if (checks.Running()) {
        checks.Cancel();
        checkWanted = true;
    }
    window.setTitle("glorble-edit: measuring how " + Name() + "'s replay forgives");
    message = "wrote " + path.string() + ": " + ForgivenessOf(path);
    UpdateTitle();
}

void Editor::MakePack() {
    if (doc.Modified() || !fs::exists(setup.source)) {
        message = "save the source first (Ctrl+S): the pack is made from it";
        return;
    }
    // The check plays the reach on the level scene: the editor's own check stops.
    checks.Cancel();
    checkWanted = true;
    window.setTitle("glorble-edit: packing " + Name());
    const fs::path out = setup.packFolder / (Name() + kLevelPackExtension);
    const PackMade made = MakePackOf(setup, out);
    message = made.written ? "wrote " + out.string() : "not packed";
    for (const std::string& line : made.lines) {
        message += (&line == &made.lines.front() ? ": " : " / ") + line;
    }
    UpdateTitle();
}

PackMade MakePackOf(const EditorSetup& setup, const fs::path& out) {
    return MakeLevelPack({setup.source, out, setup.gameData, setup.scratch, setup.python,
                          setup.builder, setup.replayTool});
}

}  // namespace edit
