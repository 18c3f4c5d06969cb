// The editor's picture of the level: the level as built, the source's
// statements marked on it, the problems placed on it and the reach overlay.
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
#include "tools/edit/desk.h"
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
const sf::Color kObstacle(255, 140, 0);
const sf::Color kCloud(240, 240, 255);
const sf::Color kRotater(0, 230, 230);
const sf::Color kProp(150, 255, 150);
const sf::Color kProblem(255, 30, 30);

// Metres to world pixels, the units of the view that WorldView sets up. The helpers below take
// places in metres but widths and sizes in world pixels.
sf::Vector2f W(Vec p) {
    return {static_cast<float>(p.x) * kPixelsPerMetre, static_cast<float>(p.y) * kPixelsPerMetre};
}

void Line(sf::RenderTarget& t, Vec a, Vec b, float width, sf::Color c) {
    const sf::Vector2f pa = W(a);
    const sf::Vector2f pb = W(b);
    const float len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    sf::RectangleShape r({len, width});
    // With the origin halfway down the left side, the strip turns about point a and lies centred
    // on the line from a to b. SFML takes the angle in degrees.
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
            // A repeated point has no direction, and the division below would yield NaN corners.
            if (len <= 0.0f) {
                continue;
            }
            // The normal, scaled to half the width. From (0, 0) to (100, 0) at width 4 it is (0,
            // 2), so the quad spans y from -2 to 2 and is laid down as two triangles.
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
    // The line is cut into n equal pieces and every second one is drawn. At 100 world pixels with
    // dash 8, n is 12 and six dashes of about 8.3 appear. The minimum of 1 draws a line shorter
    // than a dash as one solid piece.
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
    // Closing adds one segment, from the last point back to the first: four points give four
    // segments instead of three. An empty list never enters the loop, so the modulo cannot divide
    // by zero.
    for (std::size_t i = 0; i + 1 < p.size() + (closed ? 1 : 0); ++i) {
        Line(t, p[i], p[(i + 1) % p.size()], width, c);
    }
}

void Ring(sf::RenderTarget& t, Vec at, float radius, float width, sf::Color c,
          sf::Color fill = sf::Color::Transparent) {
    sf::CircleShape s(radius, 32);
    // SFML places a circle by the corner of its box; this moves the reference to the centre. The
    // outline grows outward, so the radius is the ring's inner edge.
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
    // A frame of zero width stands for the whole texture, which the sprite shows by default.
    if (kit.frame.width > 0) {
        s.setTextureRect(kit.frame);
    }
    const sf::IntRect r = s.getTextureRect();
    // The origin counts in unscaled texture pixels, so the picture stays centred at any kit.scale.
    s.setOrigin(r.width / 2.0f, r.height / 2.0f);
    s.setScale(kit.scale, kit.scale);
    s.setPosition(W(at));
    s.setColor(kit.tint);
    t.draw(s);
}

}  // namespace

// Cancels the zoom for things that should keep their size in the window. At scale 20 one window
// pixel is 5 world pixels, at scale 200 it is 0.5.
float Desk::Pixels(float screenPixels) const {
    return screenPixels * kPixelsPerMetre / static_cast<float>(view.scale);
}

// Later layers cover earlier ones: the grid lies over the built level, the statements over the
// grid, and problems and the drag band over both. The view is switched between the world and the
// panel, so a new layer must be drawn on the right side of that switch.
void Desk::Draw(sf::RenderTarget& t) const {
    t.clear(showPictures ? look.background : sf::Color(40, 44, 52));
    t.setView(view.WorldView());
    if (showPictures) {
        DrawLook(t);
    }
    DrawGrid(t);
    DrawItems(t);
    DrawReach(t);
    DrawProblems(t);
    DrawDragged(t);
    // From here one unit is one window pixel, so the panel neither pans nor zooms with the level.
    t.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(view.size.x),
                                     static_cast<float>(view.size.y))));
    DrawPanel(t);
}

void Desk::DrawLook(sf::RenderTarget& t) const {
    for (const sf::Sprite& s : look.behind) {
        t.draw(s);
    }
    for (const sf::Sprite& s : look.front) {
        t.draw(s);
    }
}

void Desk::DrawGrid(sf::RenderTarget& t) const {
    // Metre lines, and tenths once they are far enough apart to see.
    const Vec a = view.ToWorld({0.0f, 0.0f});
    // The window's two opposite corners in metres bound the lines, so the work depends on what is
    // visible and not on the level's size.
    const Vec b = view.ToWorld({static_cast<float>(view.size.x), static_cast<float>(view.size.y)});
    sf::VertexArray lines(sf::Lines);
    const auto add = [&](double step, sf::Color c) {
        // Starts on the multiple of step at or before the left edge, which ties the lines to the
        // world: with a.x = 3.7 and step 1 they stand at 3, 4, 5 and so on however the view is
        // panned.
        for (double x = std::floor(a.x / step) * step; x <= b.x; x += step) {
            lines.append({W({x, a.y}), c});
            lines.append({W({x, b.y}), c});
        }
        for (double y = std::floor(a.y / step) * step; y <= b.y; y += step) {
            lines.append({W({a.x, y}), c});
            lines.append({W({b.x, y}), c});
        }
    };
    // At scale 60, lines a tenth of a metre apart are 6 pixels apart, the same closeness at which
    // the metre lines stop below. Drawn first, they lie under the metre lines.
    if (snap && view.scale >= 60.0) {
        add(kGrid, sf::Color(255, 255, 255, 25));
    }
    if (view.scale >= 6.0) {
        add(1.0, sf::Color(255, 255, 255, snap ? 45 : 25));
    }
    t.draw(lines);
}

namespace {

// The line widths of the statements drawn, in world pixels for this zoom.
struct Pens {
    float thin;
    float thick;
    float handle;  // a handle's size
    float dash;    // the bounds' dashes
};

void DrawGround(sf::RenderTarget& t, const Statement& s, const Pens& pen, bool sel, bool handles,
                std::optional<std::size_t> corner) {
    const sf::Color outline = sel ? kSelected : kOutline;
    Polyline(t, s.points, sel ? pen.thick : pen.thin * 1.2f, outline, true);
    // The handles test sits in the loop condition, so without handles the loop ends at once. The
    // white one marks the selected corner.
    for (std::size_t k = 0; handles && k < s.points.size(); ++k) {
        Handle(t, s.points[k], pen.handle, corner && *corner == k ? sf::Color::White : outline);
    }
}

// A box, a frame (a cave in rock) or the bounds.
void DrawRectangle(sf::RenderTarget& t, const Statement& s, const Pens& pen, bool sel,
                   bool handles) {
    const Vec a = s.points[0];
    const Vec b = s.points[1];
    const std::vector<Vec> c = RectCorners(s);
    const sf::Color colour = sel ? kSelected : (s.kind == Kind::Bounds ? kBounds : kOutline);
    const float width = sel ? pen.thick : pen.thin * 1.2f;
    if (s.kind == Kind::Bounds) {
        for (std::size_t k = 0; k < 4; ++k) {
            Dashed(t, c[k], c[(k + 1) % 4], width, pen.dash, colour);
        }
    } else {
        Polyline(t, c, width, colour, true);
    }
    if (s.kind == Kind::Frame) {
        // The rock reaches out left, right and up from the cave's sides.
        const double far = 3.0;
        // y grows downward, so the smaller one is the top. The points may come in either order,
        // hence min and max here and below.
        const double top = std::min(a.y, b.y);
        // For a cave from (2, 5) to (6, 8) the side lines run from y = 2 down to 8, and the line
        // along the top runs from x = -1 to 9.
        for (const double x : {a.x, b.x}) {
            Line(t, {x, top - far}, {x, std::max(a.y, b.y)}, pen.thin, colour);
        }
        Line(t, {std::min(a.x, b.x) - far, top}, {std::max(a.x, b.x) + far, top}, pen.thin, colour);
    }
    for (std::size_t k = 0; handles && k < c.size(); ++k) {
        Handle(t, c[k], pen.handle, colour);
    }
}

void DrawRotater(sf::RenderTarget& t, const Statement& s, const KitPicture& picture,
                 const Pens& pen, bool sel, bool handles) {
    // The path it travels: its start, out to each end of its range.
    const Vec p = s.points[0];
    const sf::Color c = sel ? kSelected : kRotater;
    Picture(t, picture, p);
    // The range counts to each side, so the path is twice as long as the range. GrabHandle looks
    // for the ends at these same places, and the two must agree or a drawn handle could not be
    // grabbed.
    Line(t, {p.x - s.range, p.y}, {p.x + s.range, p.y}, pen.thick, c);
    for (const double side : {-1.0, 1.0}) {
        Line(t, {p.x + side * s.range, p.y - 0.3}, {p.x + side * s.range, p.y + 0.3}, pen.thick, c);
        if (handles) {
            Handle(t, {p.x + side * s.range, p.y}, pen.handle, c);
        }
    }
    Ring(t, p, 0.15f * kPixelsPerMetre, pen.thick, c);
}

}  // namespace

void Desk::DrawPhysics(sf::RenderTarget& t) const {
    // The physics as the builder splits it, under the outlines they come from;
    // grey while they are those of the last good build.
    for (const auto& piece : checked.pieces) {
        // ConvexShape fills correctly only when its points form a convex outline, so this relies
        // on the pieces being convex.
        sf::ConvexShape fill(piece.size());
        for (std::size_t k = 0; k < piece.size(); ++k) {
            fill.setPoint(k, W(piece[k]));
        }
        fill.setFillColor(stale ? sf::Color(150, 150, 150, 40) : sf::Color(230, 40, 40, 50));
        // The fill is translucent, so pieces that overlap show as a stronger patch.
        t.draw(fill);
        // Wider than the outlines over them: where a piece follows an
        // outline, red shows on both sides of it.
        Polyline(t, piece, Pixels(2.5f) * 1.6f, stale ? kStaleGrey : kPhysics, true);
    }
}

void Desk::DrawLabel(sf::RenderTarget& t, const std::string& text, unsigned size, Vec at,
                     sf::Color colour, bool outlined) const {
    sf::Text label(text, font, size);
    // Text is rendered at twice its shown size and scaled down: size 40 comes out about 20 window
    // pixels high at every zoom. The outline of 4 shrinks with it to 2.
    label.setScale(Pixels(0.5f), Pixels(0.5f));
    label.setFillColor(colour);
    if (outlined) {
        label.setOutlineColor(sf::Color::Black);
        label.setOutlineThickness(4.0f);
    }
    label.setPosition(W(at));
    t.draw(label);
}

void Desk::DrawItems(sf::RenderTarget& t) const {
    const Pens pen{Pixels(1.5f), Pixels(2.5f), Pixels(9.0f), Pixels(8.0f)};
    // Drawn before any statement, because the outlines have to lie over the physics.
    DrawPhysics(t);
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        const Statement s = Shown(i);
        const bool sel = IsPicked(i);
        // Every picked statement takes the selection colour, but only the one in selected gets
        // handles, since GrabHandle works on that one alone.
        const bool handles = selected && *selected == i;
        // A statement without points must not be indexed. The kinds that use this fallback at the
        // origin would be drawn there.
        const Vec at = s.points.empty() ? Vec{} : s.points[0];
        const auto colour = [sel](sf::Color own) { return sel ? kSelected : own; };
        switch (s.kind) {
            case Kind::Ground:
                DrawGround(t, s, pen, sel, handles, selectedCorner);
                break;
            case Kind::Box:
            case Kind::Frame:
            case Kind::Bounds:
                DrawRectangle(t, s, pen, sel, handles);
                break;
            case Kind::Spawn:
                // Radii are given in metres and grow with the zoom, to compare with the level
                // around them; the pen widths stay constant in the window.
                Ring(t, at, kCoreRadius * kPixelsPerMetre, pen.thick, colour(kSpawn),
                     sf::Color(170, 90, 255, 90));
                break;
            case Kind::Goal:
                Picture(t, look.goalPicture, at);
                Ring(t, at, 0.6f * kPixelsPerMetre, pen.thick, colour(kGoal));
                break;
            case Kind::Friend:
                Picture(t, look.friendPicture, at);
                Ring(t, at, 0.45f * kPixelsPerMetre, pen.thick, colour(kFriend));
                DrawLabel(t, std::to_string(doc.FriendNumber(i)), 40, {at.x + 0.35, at.y - 0.75},
                          sf::Color::White, true);
                break;
            case Kind::Obstacle:
                Picture(t, look.obstaclePicture, at);
                // It pops the creature within 1.6 m of its centre.
                Ring(t, at, 1.6f * kPixelsPerMetre, pen.thin, colour(kObstacle));
                break;
            case Kind::Cloud:
                Picture(t, look.cloudPicture, at);
                Ring(t, at, 0.3f * kPixelsPerMetre, pen.thick, colour(kCloud));
                break;
            case Kind::Rotater:
                DrawRotater(t, s, look.rotaterPicture, pen, sel, handles);
                break;
            case Kind::Prop:
                Ring(t, at, 0.2f * kPixelsPerMetre, pen.thick, colour(kProp));
                DrawLabel(t, s.name, 28, {at.x + 0.25, at.y}, kProp, false);
                break;
            case Kind::Gravity:
            case Kind::NoDecor:
                break;
        }
    }
}

void Desk::DrawDragged(sf::RenderTarget& t) const {
    const Vec a = grab.startWorld;
    const Vec b = grab.end;
    // Goes round the rectangle in order, so each corner joins the next. It holds whichever way the
    // drag went.
    const std::vector<Vec> band = {a, {b.x, a.y}, b, {a.x, b.y}};
    // Waiting for moved keeps a plain click from flashing a band or a shape.
    if (grab.what == Grab::What::Band && grab.moved) {
        for (std::size_t k = 0; k < 4; ++k) {
            Dashed(t, band[k], band[(k + 1) % 4], Pixels(1.5f), Pixels(6.0f), sf::Color::White);
        }
    } else if (grab.what == Grab::What::Draw && grab.moved) {
        // A split is defined by the line from start to end, so it is previewed as that line and
        // not as a rectangle.
        if (tool == Tool::Split) {
            Line(t, a, b, Pixels(2.5f), kSelected);
        } else {
            Polyline(t, band, Pixels(2.5f), kSelected, true);
        }
    }
}

void Desk::DrawReach(sf::RenderTarget& t) const {
    if (!reachFrom) {
        return;
    }
    Vec from = *reachFrom;
    const int spawn = doc.Find(Kind::Spawn);
    // The spawn's place is read anew at each draw, so the overlay follows when it moves. It comes
    // from the document and not from the drag's preview, so the arcs wait for the release. Without
    // a spawn the stored point is used.
    if (reachFromSpawn && spawn >= 0) {
        from = doc.Items()[static_cast<std::size_t>(spawn)].s.points[0];
    }
    // Played on the level last checked: the arcs follow once a change is checked.
    // A check under way plays on the level scene: the arcs wait for it.
    const ReachView& r = reachCache.From(checked.level, from, !checks.Running());
    const float w = Pixels(1.5f);
    // The tight first: a forgiving arc along the same line shows over it.
    Paths(t, r.tight, Pixels(3.0f), kProblem);
    // At half the width of the tight arcs, these leave a red edge of 0.75 pixels on each side
    // where the two coincide.
    Paths(t, r.jumps, w, sf::Color(80, 200, 255, 200));
    Paths(t, r.stepOffs, w, sf::Color(255, 160, 60, 220));
    Paths(t, r.airJumps, w, sf::Color(200, 120, 255, 200));
    // Landings are points, so their rings keep a fixed size in the window, while the rings for the
    // start and the rest have the core's true radius.
    for (const Vec& p : r.landings) {
        Ring(t, p, Pixels(3.0f), w, sf::Color(255, 255, 255, 160));
    }
    Ring(t, from, kCoreRadius * kPixelsPerMetre, w, sf::Color(255, 255, 255, 120));
    if (r.played) {
        Ring(t, r.rest, kCoreRadius * kPixelsPerMetre, Pixels(2.0f), sf::Color::White);
    }
}

void Desk::DrawProblems(sf::RenderTarget& t) const {
    const float w = Pixels(3.0f);
    for (const Problem& p : checked.problems) {
        Vec at = p.at;
        bool placed = p.placed;
        // A problem without a place of its own borrows the first point of the statement on its
        // source line. A negative line means there is none to look for, and if several items share
        // the line the last one with points decides.
        if (!placed && p.sourceLine >= 0) {
            for (const Item& item : doc.Items()) {
                if (static_cast<int>(item.line) == p.sourceLine && !item.s.points.empty()) {
                    at = item.s.points[0];
                    placed = true;
                }
            }
        }
        // Without a place, for instance when the line's statement has no points, there is nowhere
        // to put a cross.
        if (!placed) {
            continue;
        }
        // The arms reach about 0.71 m from the centre, which keeps the cross inside the 0.8 m
        // ring.
        const double r = 0.5;
        Line(t, {at.x - r, at.y - r}, {at.x + r, at.y + r}, w, kProblem);
        Line(t, {at.x - r, at.y + r}, {at.x + r, at.y - r}, w, kProblem);
        Ring(t, at, 0.8f * kPixelsPerMetre, w, kProblem);
    }
}

}  // namespace edit
