/*
 * Turns mouse and key events into selections, view changes and edits of the desk's document.
 * MousePressed decides what a drag will do and records it in desk.grab, MouseMoved updates that
 * grab's preview, offset or end point, and MouseReleased clears the grab and hands the result to
 * the document, which may refuse it. The document therefore stays unchanged while a drag is under
 * way, and each preview can be worked out afresh from it. Panning and zooming act on the view at
 * once, and a Ctrl press on a selected ground adds its corner without waiting for the release.
 */
#include "tools/edit/editing_mode.h"

#include <algorithm>
#include <cmath>

#include "tools/edit/commands.h"
#include "tools/edit/outline.h"

namespace edit {

namespace {

// The rectangle with corner k (as RectCorners numbers them) moved to p.
Statement WithRectCorner(Statement s, std::size_t k, Vec p) {
    // Corners 0 to 3 are (a.x, a.y), (b.x, a.y), (b.x, b.y) and (a.x, b.y), so k = 1 sets b.x and
    // a.y and leaves the opposite corner 3 fixed. Nothing is sorted: a corner dragged past its
    // opposite leaves a to the right of b or below it.
    Vec& a = s.points[0];
    Vec& b = s.points[1];
    (k == 0 || k == 3 ? a.x : b.x) = p.x;
    (k == 0 || k == 1 ? a.y : b.y) = p.y;
    return s;
}

}  // namespace

void EditingMode::Key(const sf::Event::KeyEvent& key) {
    const CommandKey* row = RowFor(key, Mode::Editing);
    if (row != nullptr && row->handler != nullptr) {
        row->handler(*this, key.shift);
    }
}

void EditingMode::Wheel(sf::Vector2f at, float delta) {
    // A power makes equal turns cancel: delta 1 multiplies the scale by 1.2 and delta -1 divides
    // it by 1.2, short of the scale limits.
    desk.view.ZoomAt(at, std::pow(1.2, delta));
}

void EditingMode::DrawScreen(sf::RenderTarget& target) const {
    desk.DrawBar(target, "", desk.message, sf::Color(255, 230, 140));
    if (showHelp) {
        desk.DrawHelp(target);
    }
}

bool EditingMode::GrabHandle(Vec at) {
    const Statement* s = desk.Selected();
    if (s == nullptr) {
        return false;
    }
    // Pixels to metres, so a handle is equally easy to hit at every zoom.
    const double reach = kPickPixels / desk.view.scale;
    Grab& grab = desk.grab;
    const std::size_t selected = *desk.selected;
    if (s->kind == Kind::Ground) {
        if (desk.ctrlHeld) {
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
            // Edge k runs from corner k to the next, so the new corner goes in at k + 1. On the
            // closing edge of a four-corner outline that is index 4, the end of the list.
            if (desk.doc.InsertCorner(selected, edge + 1, desk.Snapped(at))) {
                desk.selectedCorner = edge + 1;
                desk.message = "corner added: " + desk.Describe(selected);
                desk.AfterChange();
            } else {
                desk.message = "a corner there would make the outline cross itself";
            }
            // Taken even when refused, or the press would go on to change the selection.
            return true;
        }
        for (std::size_t k = 0; k < s->points.size(); ++k) {
            if (Distance(at, s->points[k]) < reach) {
                grab.what = Grab::What::Corner;
                grab.item = selected;
                grab.corner = k;
                grab.preview = *s;
                desk.selectedCorner = k;
                return true;
            }
        }
    }
    if (IsRectangle(s->kind)) {
        const std::vector<Vec> c = RectCorners(*s);
        for (std::size_t k = 0; k < 4; ++k) {
            if (Distance(at, c[k]) < reach) {
                grab.what = Grab::What::RectCorner;
                grab.item = selected;
                grab.corner = k;
                grab.preview = *s;
                return true;
            }
        }
    }
    if (s->kind == Kind::Rotater) {
        for (const double side : {-1.0, 1.0}) {
            // The two ends lie level with the centre, where DrawRotater puts their handles.
            if (Distance(at, {s->points[0].x + side * s->range, s->points[0].y}) < reach) {
                grab.what = Grab::What::Range;
                grab.item = selected;
                grab.preview = *s;
                return true;
            }
        }
    }
    return false;
}

void EditingMode::ShiftClick(std::optional<std::size_t> hit, Vec at) {
    // Shift: a click adds to the selection or takes out, a drag on nothing
    // adds what its band holds.
    if (!hit) {
        desk.grab.what = Grab::What::Band;
        desk.grab.end = at;
        return;
    }
    std::vector<std::size_t> next = desk.picked;
    const auto it = std::find(next.begin(), next.end(), *hit);
    if (it == next.end()) {
        next.push_back(*hit);
    } else {
        next.erase(it);
    }
    desk.Pick(next);
    if (desk.picked.size() == 1) {
        desk.message = desk.Describe(desk.picked[0]);
    }
}

void EditingMode::MousePressed(const sf::Event::MouseButtonEvent& button) {
    Grab& grab = desk.grab;
    grab = Grab{};
    grab.startScreen = desk.mouse;
    grab.startWorld = desk.MouseWorld();
    if (button.button != sf::Mouse::Left) {
        grab.what = Grab::What::Pan;
        return;
    }
    // The order of the tests from here on is the priority: the problem list, a drawing tool, the
    // selection's handles, Shift, then items. Handles come before items so that a corner lying
    // over another statement can still be dragged.
    const std::optional<std::size_t> problem = showHelp ? std::nullopt : desk.ProblemAt(desk.mouse);
    if (problem) {
        desk.SelectProblem(*problem);
        return;
    }
    const Vec at = desk.MouseWorld();
    if (desk.tool != Tool::None) {
        grab.what = Grab::What::Draw;
        grab.startWorld = desk.Snapped(at);
        grab.end = grab.startWorld;
        return;
    }
    if (GrabHandle(at)) {
        return;
    }
    const std::optional<std::size_t> hit = desk.ItemAt(at);
    if (desk.shiftHeld) {
        ShiftClick(hit, at);
        return;
    }
    // A press on a member of the group must not select that member alone, or the group could never
    // be dragged.
    if (hit && desk.Group() && desk.IsPicked(*hit)) {
        grab.what = Grab::What::Group;
        return;
    }
    if (hit != desk.selected || desk.Group()) {
        desk.Select(hit);
    }
    if (hit) {
        grab.what = Grab::What::Item;
        grab.item = *hit;
        grab.preview = desk.doc.Items()[*hit].s;
    } else {
        grab.what = Grab::What::Band;
        grab.end = at;
    }
    desk.message = hit ? desk.Describe(*hit) : "";
}

void EditingMode::MouseMoved(sf::Vector2f at) {
    Grab& grab = desk.grab;
    EditView& view = desk.view;
    const sf::Vector2f before = desk.mouse;
    // Editor stores the new position only after this call, so desk.mouse still held the old one
    // for the pan step. It is set here because MouseWorld is asked for below.
    desk.mouse = at;
    if (grab.what == Grab::What::None) {
        return;
    }
    if (!grab.moved && std::hypot(at.x - grab.startScreen.x, at.y - grab.startScreen.y) < 3.0f) {
        return;  // a click, not a drag yet
    }
    // Stays set for the rest of the drag, so coming back near the start does not turn it into a
    // click again.
    grab.moved = true;
    if (grab.what == Grab::What::Pan) {
        // The centre moves against the mouse: 10 pixels to the right at scale 20 shifts it 0.5 m
        // left, and the world follows the pointer.
        view.centre = {view.centre.x - (at.x - before.x) / view.scale,
                       view.centre.y - (at.y - before.y) / view.scale};
        return;
    }
    const Vec w = desk.MouseWorld();
    if (grab.what == Grab::What::Band || grab.what == Grab::What::Draw) {
        grab.end = grab.what == Grab::What::Draw ? desk.Snapped(w) : w;
        return;
    }
    if (grab.what == Grab::What::Group) {
        // The offset is snapped, not the positions, so members off the grid keep their distance
        // from it and from each other.
        grab.by = desk.Snapped({w.x - grab.startWorld.x, w.y - grab.startWorld.y});
        return;
    }
    const Statement& original = desk.doc.Items()[grab.item].s;
    switch (grab.what) {
        case Grab::What::Item: {
            // The first point lands on the grid; the rest keep their places to it.
            const Vec first = original.points.empty() ? Vec{} : original.points[0];
            // With a 0.1 m grid, a first point at x = 1.23 dragged by 0.5 aims at 1.73 and lands
            // on 1.7, so all points move by 0.47. Starting from the original each time keeps the
            // rounding from adding up.
            const Vec target = desk.Snapped(
                {first.x + w.x - grab.startWorld.x, first.y + w.y - grab.startWorld.y});
            const Vec by = {target.x - first.x, target.y - first.y};
            grab.preview = original;
            for (Vec& p : grab.preview.points) {
                p = {p.x + by.x, p.y + by.y};
            }
            break;
        }
        case Grab::What::Corner:
            grab.preview = original;
            grab.preview.points[grab.corner] = desk.Snapped(w);
            break;
        case Grab::What::RectCorner:
            grab.preview = WithRectCorner(original, grab.corner, desk.Snapped(w));
            break;
        case Grab::What::Range:
            grab.preview = original;
            // The range is a distance from the centre, so either end sets both, and dragging one
            // across the centre still gives a positive value.
            grab.preview.range = std::fabs(desk.Snapped(w).x - original.points[0].x);
            break;
        default:
            break;
    }
}

void EditingMode::MouseReleased() {
    const Grab done = desk.grab;
    // Cleared before the result is applied, so the returns below cannot leave a drag behind.
    desk.grab = Grab{};
    if (done.what == Grab::What::None || done.what == Grab::What::Pan || !done.moved) {
        return;
    }
    switch (done.what) {
        case Grab::What::Band:
            desk.BandSelect(done.startWorld, done.end, desk.shiftHeld);
            return;
        case Grab::What::Draw:
            desk.FinishDrawing(done.startWorld, done.end);
            return;
        case Grab::What::Group:
            if (desk.doc.MoveAll(desk.picked, done.by)) {
                desk.message = std::to_string(desk.picked.size()) + " moved by " +
                               FormatNumber(done.by.x) + ", " + FormatNumber(done.by.y);
                desk.AfterChange();
            }
            return;
        default:
            break;
    }
    // Item, corner, rectangle corner and range drags end here. A false result with a preview equal
    // to the item means nothing changed and passes silently; otherwise the document refused the
    // preview and the message says so.
    if (desk.doc.Change(done.item, done.preview)) {
        desk.message = desk.Describe(done.item);
        desk.AfterChange();
    } else if (!(done.preview == desk.doc.Items()[done.item].s)) {
        desk.message = done.what == Grab::What::Corner
                           ? "refused: the outline would cross itself"
                           : "refused: " + FormatStatement(done.preview);
    }
}

}  // namespace edit
