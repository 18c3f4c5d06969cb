// The editor's picture: the built level, the source's statements marked on
// it, the problems, the reach overlay, the side panel and the help screen.
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>

#include "level/movement.h"
#include "level/units.h"
#include "shell/globals.h"
#include "tools/edit/editor.h"
#include "tools/edit/outline.h"
#include "tools/edit/reach.h"

namespace edit {

namespace {

const sf::Color kOutline(255, 220, 60);
const sf::Color kSelected(255, 90, 200);
const sf::Color kPhysics(230, 40, 40);
const sf::Color kBounds(255, 255, 255);
const sf::Color kSpawn(170, 90, 255);
const sf::Color kGoal(255, 200, 0);
const sf::Color kFriend(60, 220, 90);
const sf::Color kHazard(255, 140, 0);
const sf::Color kCloud(240, 240, 255);
const sf::Color kShuttle(0, 230, 230);
const sf::Color kProp(150, 255, 150);
const sf::Color kProblem(255, 30, 30);

sf::Vector2f W(Vec p) {
    return {static_cast<float>(p.x) * kPixelsPerMetre, static_cast<float>(p.y) * kPixelsPerMetre};
}

void Line(sf::RenderTarget& t, Vec a, Vec b, float width, sf::Color c) {
    const sf::Vector2f pa = W(a);
    const sf::Vector2f pb = W(b);
    const float len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    sf::RectangleShape r({len, width});
    r.setOrigin(0.0f, width / 2.0f);
    r.setPosition(pa);
    r.setRotation(std::atan2(pb.y - pa.y, pb.x - pa.x) * 180.0f / 3.14159265f);
    r.setFillColor(c);
    t.draw(r);
}

// Many paths at once, each segment a quad of the given width: one draw.
void Paths(sf::RenderTarget& t, const std::vector<std::vector<Vec>>& paths, float width,
           sf::Color c) {
    sf::VertexArray quads(sf::Triangles);
    for (const auto& p : paths) {
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const sf::Vector2f a = W(p[i]);
            const sf::Vector2f b = W(p[i + 1]);
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            if (len <= 0.0f) {
                continue;
            }
            const sf::Vector2f n((a.y - b.y) / len * width / 2.0f,
                                 (b.x - a.x) / len * width / 2.0f);
            for (const sf::Vector2f& v : {a + n, b + n, b - n, a + n, b - n, a - n}) {
                quads.append({v, c});
            }
        }
    }
    t.draw(quads);
}

// A dashed line, dashes of `dash` world pixels.
void Dashed(sf::RenderTarget& t, Vec a, Vec b, float width, float dash, sf::Color c) {
    const double len = std::hypot(b.x - a.x, b.y - a.y) * kPixelsPerMetre;
    const int n = std::max(1, static_cast<int>(len / dash));
    for (int i = 0; i < n; i += 2) {
        const double t0 = static_cast<double>(i) / n;
        const double t1 = std::min(1.0, static_cast<double>(i + 1) / n);
        Line(t, {a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
             {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}, width, c);
    }
}

void Polyline(sf::RenderTarget& t, const std::vector<Vec>& p, float width, sf::Color c,
              bool closed) {
    for (std::size_t i = 0; i + 1 < p.size() + (closed ? 1 : 0); ++i) {
        Line(t, p[i], p[(i + 1) % p.size()], width, c);
    }
}

void Ring(sf::RenderTarget& t, Vec at, float radius, float width, sf::Color c,
          sf::Color fill = sf::Color::Transparent) {
    sf::CircleShape s(radius, 32);
    s.setOrigin(radius, radius);
    s.setPosition(W(at));
    s.setFillColor(fill);
    s.setOutlineThickness(width);
    s.setOutlineColor(c);
    t.draw(s);
}

void Handle(sf::RenderTarget& t, Vec at, float size, sf::Color c) {
    sf::RectangleShape r({size, size});
    r.setOrigin(size / 2.0f, size / 2.0f);
    r.setPosition(W(at));
    r.setFillColor(c);
    r.setOutlineColor(sf::Color::Black);
    r.setOutlineThickness(size / 6.0f);
    t.draw(r);
}

void Picture(sf::RenderTarget& t, const KitPicture& kit, Vec at) {
    if (kit.texture == nullptr) {
        return;
    }
    sf::Sprite s(*kit.texture);
    if (kit.frame.width > 0) {
        s.setTextureRect(kit.frame);
    }
    const sf::IntRect r = s.getTextureRect();
    s.setOrigin(r.width / 2.0f, r.height / 2.0f);
    s.setScale(kit.scale, kit.scale);
    s.setPosition(W(at));
    s.setColor(kit.tint);
    t.draw(s);
}

}  // namespace

float Editor::Pixels(float screenPixels) const {
    return screenPixels * kPixelsPerMetre / static_cast<float>(view.scale);
}

void Editor::Draw() {
    window.clear(showPictures ? look.background : sf::Color(40, 44, 52));
    window.setView(view.WorldView());
    if (showPictures) {
        DrawLook(window);
    }
    DrawGrid(window);
    DrawItems(window);
    DrawReach(window);
    DrawProblems(window);
    DrawDragged(window);
    window.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(view.size.x),
                                          static_cast<float>(view.size.y))));
    DrawPanel(window);
    DrawValues(window);
    if (showHelp) {
        DrawHelp(window);
    }
    window.display();
}

void Editor::DrawLook(sf::RenderTarget& t) const {
    for (const sf::Sprite& s : look.behind) {
        t.draw(s);
    }
    for (const sf::Sprite& s : look.front) {
        t.draw(s);
    }
}

void Editor::DrawGrid(sf::RenderTarget& t) const {
    // Metre lines, and tenths once they are far enough apart to see.
    const Vec a = view.ToWorld({0.0f, 0.0f});
    const Vec b = view.ToWorld({static_cast<float>(view.size.x), static_cast<float>(view.size.y)});
    sf::VertexArray lines(sf::Lines);
    const auto add = [&](double step, sf::Color c) {
        for (double x = std::floor(a.x / step) * step; x <= b.x; x += step) {
            lines.append({W({x, a.y}), c});
            lines.append({W({x, b.y}), c});
        }
        for (double y = std::floor(a.y / step) * step; y <= b.y; y += step) {
            lines.append({W({a.x, y}), c});
            lines.append({W({b.x, y}), c});
        }
    };
    if (snap && view.scale >= 60.0) {
        add(kGrid, sf::Color(255, 255, 255, 25));
    }
    if (view.scale >= 6.0) {
        add(1.0, sf::Color(255, 255, 255, snap ? 45 : 25));
    }
    t.draw(lines);
}

void Editor::DrawItems(sf::RenderTarget& t) const {
    const float thin = Pixels(1.5f);
    const float thick = Pixels(2.5f);
    const float handle = Pixels(9.0f);
    // The physics as the builder splits it, under the outlines they come from.
    for (const auto& piece : checked.pieces) {
        sf::ConvexShape fill(piece.size());
        for (std::size_t k = 0; k < piece.size(); ++k) {
            fill.setPoint(k, W(piece[k]));
        }
        fill.setFillColor(sf::Color(230, 40, 40, 50));
        t.draw(fill);
        // Wider than the outlines over them: where a piece follows an
        // outline, red shows on both sides of it.
        Polyline(t, piece, thick * 1.6f, kPhysics, true);
    }
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        const Statement s = Shown(i);
        const bool sel = IsPicked(i);
        const bool handles = selected && *selected == i;
        const sf::Color outline = sel ? kSelected : kOutline;
        switch (s.kind) {
            case Kind::Ground:
                Polyline(t, s.points, sel ? thick : thin * 1.2f, outline, true);
                if (handles) {
                    for (std::size_t k = 0; k < s.points.size(); ++k) {
                        Handle(t, s.points[k], handle,
                               selectedCorner && *selectedCorner == k ? sf::Color::White : outline);
                    }
                }
                break;
            case Kind::Box:
            case Kind::Frame:
            case Kind::Bounds: {
                const Vec a = s.points[0];
                const Vec b = s.points[1];
                const std::vector<Vec> c = RectCorners(s);
                const sf::Color colour =
                    sel ? kSelected : (s.kind == Kind::Bounds ? kBounds : kOutline);
                if (s.kind == Kind::Bounds) {
                    for (std::size_t k = 0; k < 4; ++k) {
                        Dashed(t, c[k], c[(k + 1) % 4], sel ? thick : thin * 1.2f, Pixels(8.0f),
                               colour);
                    }
                } else {
                    Polyline(t, c, sel ? thick : thin * 1.2f, colour, true);
                }
                if (s.kind == Kind::Frame) {
                    // The rock reaches out left, right and up from the cave's sides.
                    const double far = 3.0;
                    const double top = std::min(a.y, b.y);
                    for (const double x : {a.x, b.x}) {
                        Line(t, {x, top - far}, {x, std::max(a.y, b.y)}, thin, colour);
                    }
                    Line(t, {std::min(a.x, b.x) - far, top}, {std::max(a.x, b.x) + far, top}, thin,
                         colour);
                }
                if (handles) {
                    for (const Vec& p : c) {
                        Handle(t, p, handle, colour);
                    }
                }
                break;
            }
            case Kind::Spawn:
                Ring(t, s.points[0], kCoreRadius * kPixelsPerMetre, thick, sel ? kSelected : kSpawn,
                     sf::Color(170, 90, 255, 90));
                break;
            case Kind::Goal:
                Picture(t, look.goalPicture, s.points[0]);
                Ring(t, s.points[0], 0.6f * kPixelsPerMetre, thick, sel ? kSelected : kGoal);
                break;
            case Kind::Friend: {
                Picture(t, look.friendPicture, s.points[0]);
                Ring(t, s.points[0], 0.45f * kPixelsPerMetre, thick, sel ? kSelected : kFriend);
                sf::Text n(std::to_string(doc.FriendNumber(i)), font, 40);
                n.setScale(Pixels(0.5f), Pixels(0.5f));
                n.setFillColor(sf::Color::White);
                n.setOutlineColor(sf::Color::Black);
                n.setOutlineThickness(4.0f);
                n.setPosition(W({s.points[0].x + 0.35, s.points[0].y - 0.75}));
                t.draw(n);
                break;
            }
            case Kind::Spike:
                Picture(t, look.hazardPicture, s.points[0]);
                // It pops the creature within 1.6 m of its centre.
                Ring(t, s.points[0], 1.6f * kPixelsPerMetre, thin, sel ? kSelected : kHazard);
                break;
            case Kind::Cloud:
                Picture(t, look.cloudPicture, s.points[0]);
                Ring(t, s.points[0], 0.3f * kPixelsPerMetre, thick, sel ? kSelected : kCloud);
                break;
            case Kind::Rotater: {
                // The path it travels: its start, out to each end of its range.
                const Vec p = s.points[0];
                const sf::Color c = sel ? kSelected : kShuttle;
                Picture(t, look.rotaterPicture, p);
                Line(t, {p.x - s.range, p.y}, {p.x + s.range, p.y}, thick, c);
                for (const double side : {-1.0, 1.0}) {
                    Line(t, {p.x + side * s.range, p.y - 0.3}, {p.x + side * s.range, p.y + 0.3},
                         thick, c);
                    if (handles) {
                        Handle(t, {p.x + side * s.range, p.y}, handle, c);
                    }
                }
                Ring(t, p, 0.15f * kPixelsPerMetre, thick, c);
                break;
            }
            case Kind::Prop: {
                Ring(t, s.points[0], 0.2f * kPixelsPerMetre, thick, sel ? kSelected : kProp);
                sf::Text n(s.name, font, 28);
                n.setScale(Pixels(0.5f), Pixels(0.5f));
                n.setFillColor(kProp);
                n.setPosition(W({s.points[0].x + 0.25, s.points[0].y}));
                t.draw(n);
                break;
            }
            case Kind::Gravity:
            case Kind::NoDecor:
                break;
        }
    }
}

void Editor::DrawDragged(sf::RenderTarget& t) const {
    const Vec a = grab.startWorld;
    const Vec b = grab.end;
    const std::vector<Vec> band = {a, {b.x, a.y}, b, {a.x, b.y}};
    if (grab.what == Grab::What::Band && grab.moved) {
        for (std::size_t k = 0; k < 4; ++k) {
            Dashed(t, band[k], band[(k + 1) % 4], Pixels(1.5f), Pixels(6.0f), sf::Color::White);
        }
    } else if (grab.what == Grab::What::Draw && grab.moved) {
        if (tool == Tool::Split) {
            Line(t, a, b, Pixels(2.5f), kSelected);
        } else {
            Polyline(t, band, Pixels(2.5f), kSelected, true);
        }
    }
}

void Editor::DrawReach(sf::RenderTarget& t) const {
    if (!reachFrom) {
        return;
    }
    Vec from = *reachFrom;
    const int spawn = doc.Find(Kind::Spawn);
    if (reachFromSpawn && spawn >= 0) {
        from = doc.Items()[static_cast<std::size_t>(spawn)].s.points[0];
    }
    // Played on the level last checked: the arcs follow once a change is checked.
    // A check under way plays on the level scene: the arcs wait for it.
    const ReachView& r = reachCache.From(checked.level, from, !checks.Running());
    const float w = Pixels(1.5f);
    // The tight first: a forgiving arc along the same line shows over it.
    Paths(t, r.tight, Pixels(3.0f), kProblem);
    Paths(t, r.jumps, w, sf::Color(80, 200, 255, 200));
    Paths(t, r.stepOffs, w, sf::Color(255, 160, 60, 220));
    Paths(t, r.airJumps, w, sf::Color(200, 120, 255, 200));
    for (const Vec& p : r.landings) {
        Ring(t, p, Pixels(3.0f), w, sf::Color(255, 255, 255, 160));
    }
    Ring(t, from, kCoreRadius * kPixelsPerMetre, w, sf::Color(255, 255, 255, 120));
    if (r.played) {
        Ring(t, r.rest, kCoreRadius * kPixelsPerMetre, Pixels(2.0f), sf::Color::White);
    }
}

void Editor::DrawProblems(sf::RenderTarget& t) const {
    const float w = Pixels(3.0f);
    for (const Problem& p : checked.problems) {
        Vec at = p.at;
        bool placed = p.placed;
        if (!placed && p.sourceLine >= 0) {
            for (const Item& item : doc.Items()) {
                if (static_cast<int>(item.line) == p.sourceLine && !item.s.points.empty()) {
                    at = item.s.points[0];
                    placed = true;
                }
            }
        }
        if (!placed) {
            continue;
        }
        const double r = 0.5;
        Line(t, {at.x - r, at.y - r}, {at.x + r, at.y + r}, w, kProblem);
        Line(t, {at.x - r, at.y + r}, {at.x + r, at.y - r}, w, kProblem);
        Ring(t, at, 0.8f * kPixelsPerMetre, w, kProblem);
    }
}

namespace {

// Where the problem list lies, top right: text grows with a large window
// (full screen), as the help does.
struct PanelLayout {
    float k;
    float width;
    float left;  // of the text
    float rowHeight;
    std::size_t rows;  // problem rows that fit under the heading

    PanelLayout(sf::Vector2u size, std::size_t problems) {
        const float w = static_cast<float>(size.x);
        const float h = static_cast<float>(size.y);
        k = h >= 900.0f ? 1.4f : 1.0f;
        width = std::min(w * 0.5f, 440.0f * k);
        left = w - width;
        rowHeight = 18.0f * k;
        const std::size_t fit =
            static_cast<std::size_t>(std::max(0.0f, (h - 80.0f * k) / rowHeight));
        rows = std::min(problems, fit > 1 ? fit - 1 : 0);
    }
    float RowTop(std::size_t row) const { return 12.0f * k + rowHeight * static_cast<float>(row); }
};

}  // namespace

std::optional<std::size_t> Editor::ProblemAt(sf::Vector2f at) const {
    if (showHelp || checked.revision != doc.Revision()) {
        return std::nullopt;
    }
    const PanelLayout panel(view.size, checked.problems.size());
    if (at.x < panel.left - 8.0f || at.y < panel.RowTop(1)) {
        return std::nullopt;
    }
    const std::size_t row = static_cast<std::size_t>((at.y - panel.RowTop(1)) / panel.rowHeight);
    return row < panel.rows ? std::optional<std::size_t>(row) : std::nullopt;
}

void Editor::DrawPanel(sf::RenderTarget& t) const {
    const float width = static_cast<float>(view.size.x);
    const float height = static_cast<float>(view.size.y);
    const PanelLayout panel(view.size, checked.problems.size());
    const float k = panel.k;
    const auto px = [k](float v) { return v * k; };
    const auto size = [k](unsigned v) { return static_cast<unsigned>(static_cast<float>(v) * k); };
    const auto text = [&](const std::string& s, float x, float y, unsigned points, sf::Color c) {
        sf::Text line(sf::String::fromUtf8(s.begin(), s.end()), font, points);
        line.setPosition(std::round(x), std::round(y));
        line.setFillColor(c);
        t.draw(line);
    };
    // The problems, top right: every one, named as the designer reads them
    // ("01_06.txt:18:7: what"); a click selects the line it names.
    const bool current = checked.revision == doc.Revision() && !checks.Running();
    const std::string file = setup.source.filename().string();
    const std::optional<std::size_t> chosen = SelectedSourceLine();
    std::vector<std::pair<std::string, sf::Color>> lines;
    const sf::Color red(255, 130, 130);
    if (!current) {
        lines.push_back({"checking...", sf::Color::White});
    } else if (checked.problems.empty()) {
        lines.push_back({"no problems", sf::Color(120, 255, 120)});
    } else {
        const std::size_t n = checked.problems.size();
        lines.push_back({std::to_string(n) + (n == 1 ? " problem" : " problems") +
                             " (click one to select its line):",
                         sf::Color::White});
        for (std::size_t i = 0; i < panel.rows; ++i) {
            const Problem& p = checked.problems[i];
            const bool named = chosen && p.sourceLine == static_cast<int>(*chosen);
            lines.push_back({Located(p, file), named ? sf::Color(255, 120, 220) : red});
        }
        if (panel.rows < n) {
            lines.push_back({"... and " + std::to_string(n - panel.rows) + " more", red});
        }
    }
    sf::RectangleShape box(
        {panel.width, px(10.0f) + panel.rowHeight * static_cast<float>(lines.size())});
    box.setPosition(width - panel.width - 8.0f, 8.0f);
    box.setFillColor(sf::Color(0, 0, 0, 170));
    t.draw(box);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Cut to the panel's width, whole characters at a time.
        sf::String shown = sf::String::fromUtf8(lines[i].first.begin(), lines[i].first.end());
        sf::Text line(shown, font, size(13));
        while (shown.getSize() > 4 && line.getLocalBounds().width > panel.width - 14.0f) {
            shown.erase(shown.getSize() - 4, 4);
            line.setString(shown + "...");
        }
        line.setPosition(std::round(panel.left), std::round(panel.RowTop(i)));
        line.setFillColor(lines[i].second);
        t.draw(line);
    }
    // The status line, along the bottom.
    sf::RectangleShape bar({width, px(44.0f)});
    bar.setPosition(0.0f, height - px(44.0f));
    bar.setFillColor(sf::Color(0, 0, 0, 190));
    t.draw(bar);
    const Vec m = Snapped(MouseWorld());
    std::string status = file + (doc.Modified() ? " *" : "") + "   x " + FormatNumber(m.x) +
                         "  y " + FormatNumber(m.y) + (snap ? "   grid 0.1 m" : "   grid off");
    const int g = doc.Find(Kind::Gravity);
    status += "   gravity " +
              (g >= 0 ? FormatNumber(doc.Items()[static_cast<std::size_t>(g)].s.points[0].x) + " " +
                            FormatNumber(doc.Items()[static_cast<std::size_t>(g)].s.points[0].y)
                      : std::string("0 10"));
    if (doc.Find(Kind::NoDecor) >= 0) {
        status += "   nodecor";
    }
    if (reachFrom) {
        const ReachView& r = reachCache.Last();
        status += r.played ? "   reach overlay (played in " +
                                 std::to_string(static_cast<int>(r.milliseconds)) + " ms)"
                           : "   reach overlay";
    }
    status += "   F1 help";
    if (values) {
        status = values->group ? "move the selection by: " : "values: ";
        status += "Tab next, Enter applies (one undo step), Esc leaves them";
    }
    if (editingLine) {
        status = "line " + std::to_string(*editingLine + 1) +
                 " as text: Enter keeps it, Esc leaves it as it was";
        text(editText + "_", 8.0f, height - px(22.0f), size(14), sf::Color(140, 230, 255));
    } else {
        text(message, 8.0f, height - px(22.0f), size(14),
             quitAsked ? sf::Color(255, 150, 90) : sf::Color(255, 230, 140));
    }
    text(status, 8.0f, height - px(42.0f), size(14), sf::Color::White);
}

void Editor::DrawValues(sf::RenderTarget& t) const {
    if (!values) {
        return;
    }
    const float k = view.size.y >= 900 ? 1.4f : 1.0f;
    const unsigned size = static_cast<unsigned>(15.0f * k);
    const float row = 22.0f * k;
    const std::string heading = values->group ? std::to_string(picked.size()) + " selected: move by"
                                              : (selected ? Describe(*selected) : std::string());
    const std::size_t n = values->fields.size();
    const float top = 10.0f;
    sf::RectangleShape box({340.0f * k, row * static_cast<float>(n + 1) + 12.0f});
    box.setPosition(8.0f, top);
    box.setFillColor(sf::Color(0, 0, 0, 200));
    box.setOutlineColor(kSelected);
    box.setOutlineThickness(1.5f);
    t.draw(box);
    sf::Text head(sf::String::fromUtf8(heading.begin(), heading.end()), font, size);
    head.setPosition(16.0f, top + 4.0f);
    head.setFillColor(sf::Color(255, 220, 60));
    t.draw(head);
    for (std::size_t i = 0; i < n; ++i) {
        const float y = top + 4.0f + row * static_cast<float>(i + 1);
        const bool here = i == values->at;
        sf::Text name(values->fields[i].name, font, size);
        name.setPosition(16.0f, y);
        name.setFillColor(sf::Color(140, 220, 255));
        t.draw(name);
        if (here) {
            sf::RectangleShape mark({200.0f * k, row - 2.0f});
            mark.setPosition(100.0f * k, y);
            mark.setFillColor(values->fresh ? sf::Color(255, 90, 200, 120)
                                            : sf::Color(255, 255, 255, 40));
            t.draw(mark);
        }
        sf::Text value(values->fields[i].text + (here && !values->fresh ? "_" : ""), font, size);
        value.setPosition(104.0f * k, y);
        value.setFillColor(sf::Color::White);
        t.draw(value);
    }
}

void Editor::DrawHelp(sf::RenderTarget& t) const {
    const float width = static_cast<float>(view.size.x);
    const float height = static_cast<float>(view.size.y);
    sf::RectangleShape shade({width, height});
    shade.setFillColor(sf::Color(0, 0, 0, 215));
    t.draw(shade);
    const std::vector<HelpLine> lines = HelpLines();
    const std::size_t perColumn = (lines.size() + 1) / 2;
    const float rows = static_cast<float>(perColumn + 2);
    // Two columns, each as wide as its widest keys and texts; the text gets
    // smaller until both fit the window.
    struct Widths {
        float keys[2] = {0.0f, 0.0f};
        float what[2] = {0.0f, 0.0f};
    };
    const auto measure = [&](unsigned size) {
        Widths w;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t c = i < perColumn ? 0 : 1;
            w.keys[c] =
                std::max(w.keys[c], sf::Text(lines[i].keys, font, size).getLocalBounds().width);
            w.what[c] =
                std::max(w.what[c], sf::Text(lines[i].what, font, size).getLocalBounds().width);
        }
        return w;
    };
    unsigned size = static_cast<unsigned>(
        std::min(height >= 900.0f ? 20.0f : 14.0f, std::floor((height - 12.0f) / rows / 1.35f)));
    Widths w = measure(size);
    const auto gap = [&] { return static_cast<float>(size) * 1.5f; };
    const auto total = [&] { return w.keys[0] + w.what[0] + w.keys[1] + w.what[1] + 3.0f * gap(); };
    while (size > 8 && total() > width - 20.0f) {
        w = measure(--size);
    }
    const float step = static_cast<float>(size) * 1.35f;
    const float top = std::max(10.0f, (height - step * rows) / 2.0f);
    const float left = std::max(10.0f, (width - total()) / 2.0f);
    sf::Text title("glorble-edit: keys and mouse", font, size + 4);
    title.setPosition(left, top);
    title.setFillColor(sf::Color(255, 220, 60));
    t.draw(title);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t c = i < perColumn ? 0 : 1;
        const float x = left + (c == 0 ? 0.0f : w.keys[0] + w.what[0] + 2.0f * gap());
        const float y = top + step * static_cast<float>(2 + i % perColumn);
        sf::Text keys(lines[i].keys, font, size);
        keys.setPosition(std::round(x), std::round(y));
        keys.setFillColor(sf::Color(140, 220, 255));
        t.draw(keys);
        sf::Text what(lines[i].what, font, size);
        what.setPosition(std::round(x + w.keys[c] + gap()), std::round(y));
        what.setFillColor(sf::Color::White);
        t.draw(what);
    }
}

}  // namespace edit
