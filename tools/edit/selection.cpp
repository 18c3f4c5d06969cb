// The selection: what a click, a band, Tab or a problem picks, and how the
// news line names it.
#include "tools/edit/desk.h"

#include <algorithm>
#include <cmath>

#include "tools/edit/outline.h"

namespace edit {

namespace {}  // namespace

// The index is checked against the present item count, so one left over from a longer document
// gives null. The pointer leads into the document's items: fetch it again after an edit.
const Statement* Desk::Selected() const {
    return selected && *selected < doc.Items().size() ? &doc.Items()[*selected].s : nullptr;
}

// The statement as it looks during a drag. The document keeps the old points meanwhile; a group is
// shifted on a copy by `grab.by`, and a single grabbed item is replaced by its preview.
Statement Desk::Shown(std::size_t item) const {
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

// Clears the corner, the line and the picked list together, so callers that want a line or several
// items set them after this call.
void Desk::Select(std::optional<std::size_t> item) {
    selected = item;
    selectedCorner.reset();
    selectedLine.reset();
    picked.clear();
    if (item) {
        picked.push_back(*item);
    }
}

void Desk::Pick(std::vector<std::size_t> items) {
    // `IsPicked` searches by halves and needs this order. Duplicates come from a band added to
    // items already picked: 4, 2, 4 becomes 2, 4.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    Select(items.size() == 1 ? std::optional<std::size_t>(items[0]) : std::nullopt);
    // Set after `Select`, which empties the list. With several items `selected` stays empty and
    // only `picked` holds them; with one or none the message is left to the caller.
    picked = items;
    if (items.size() > 1) {
        message = std::to_string(items.size()) +
                  " selected: drag or arrows move them, E moves them by numbers typed, Ctrl+C "
                  "copies, Delete removes them";
    }
}

bool Desk::IsPicked(std::size_t item) const {
    return std::binary_search(picked.begin(), picked.end(), item);
}

std::optional<std::size_t> Desk::SelectedSourceLine() const {
    if (Selected() != nullptr) {
        return doc.Items()[*selected].line;
    }
    return selectedLine;
}

void Desk::SelectLine(std::size_t line) {
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        if (doc.Items()[i].line == line) {
            Select(i);
            message = Describe(i);
            return;
        }
    }
    // Reached when no statement starts on this line. The old selection goes first, since `Select`
    // also resets `selectedLine`; a line past the end leaves nothing selected.
    Select(std::nullopt);
    if (line < doc.LineCount()) {
        selectedLine = line;
        message = DescribeLine(line);
    }
}

void Desk::SelectProblem(std::size_t problem) {
    if (problem >= checked.problems.size()) {
        return;
    }
    const Problem& p = checked.problems[problem];
    if (p.sourceLine >= 0 && static_cast<std::size_t>(p.sourceLine) < doc.LineCount()) {
        SelectLine(static_cast<std::size_t>(p.sourceLine));
        // `SelectLine` has just put its description in `message`, which is kept in brackets behind
        // the problem. A problem without a usable line changes only the message.
        message = Located(p, setup.source.filename().string()) + "   (" + message + ")";
    } else {
        message = Located(p, setup.source.filename().string());
    }
}

void Desk::StepSelection(bool back) {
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
    // With nothing selected, stepping starts at the last stop going back and at the first going
    // forward.
    std::size_t next = back ? stops.back() : stops.front();
    if (now) {
        if (back) {
            // With stops 2, 5 and 9, going back from 5 gives 2 and forward gives 9; back from 2
            // and forward from 9 wrap round. A line between stops works too: from 7 they give 5
            // and 9.
            const auto it = std::lower_bound(stops.begin(), stops.end(), *now);
            next = it == stops.begin() ? stops.back() : *(it - 1);
        } else {
            const auto it = std::upper_bound(stops.begin(), stops.end(), *now);
            next = it == stops.end() ? stops.front() : *it;
        }
    }
    SelectLine(next);
}

void Desk::BandSelect(Vec a, Vec b, bool add) {
    const Vec lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    std::vector<std::size_t> next = add ? picked : std::vector<std::size_t>{};
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        const Statement& s = doc.Items()[i].s;
        // A statement without points must be skipped here, or the test below would count it as
        // inside.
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
    // `Pick` writes a message only for several items, so one and none are reported here.
    if (picked.size() == 1) {
        message = Describe(picked[0]);
    } else if (picked.empty()) {
        message = "nothing lies wholly within the band";
    }
}

std::string Desk::DescribeLine(std::size_t line) const {
    std::string what = "makes no statement";
    for (const LineProblem& problem : doc.Problems()) {
        // When a line has several problems, the last one listed is named. Lines count from 0
        // inside and from 1 in the text.
        if (problem.line == line) {
            what = problem.what;
        }
    }
    return "line " + std::to_string(line + 1) + " (" + what + "): " + doc.Line(line) +
           "   Enter edits it, Delete removes it";
}

std::string Desk::Describe(std::size_t item) const {
    const Statement& s = doc.Items()[item].s;
    std::string text = KindName(s.kind);
    if (s.kind == Kind::Friend) {
        text += " " + std::to_string(doc.FriendNumber(item));
    }
    return text + " (line " + std::to_string(doc.Items()[item].line + 1) +
           "): " + FormatStatement(s);
}

std::optional<std::size_t> Desk::ItemAt(Vec p) const {
    // Pixels turned into level units, so the reach stays the same on screen at every zoom.
    const double reach = kPickPixels / view.scale;
    // Small things first: they lie on top of the ground around them.
    std::optional<std::size_t> best;
    // The lowest rank wins and distance decides only within a rank: 1 for small things, 2 for
    // edges, 3 for interiors, 4 for the bounds' border, 100 for a miss. A friend 0.4 away inside a
    // ground polygon has rank 1 against 3 and is picked, though the ground's edge may be nearer.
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
                // Only a box is hit by its interior; a frame or the bounds must be clicked near
                // the border, so things within them stay within reach.
                const bool inside = s.kind == Kind::Box && PointInPolygon(p, c);
                rank = d < reach ? (s.kind == Kind::Bounds ? 4 : 2) : (inside ? 3 : 100);
                break;
            }
            case Kind::Rotater:
                // The whole span it covers along x can be clicked, `range` to each side of its
                // point.
                d = DistanceToSegment(p, {s.points[0].x - s.range, s.points[0].y},
                                      {s.points[0].x + s.range, s.points[0].y});
                d = std::min(d, Distance(p, s.points[0]));
                rank = d < std::max(reach, 0.5) ? 1 : 100;
                break;
            case Kind::Gravity:
            case Kind::NoDecor:
                break;
            default:
                // Everything else is taken by its first point, so it must have one. The 0.5 keeps
                // it easy to hit when zoomed in far.
                d = Distance(p, s.points[0]);
                rank = d < std::max(reach, 0.5) ? 1 : 100;
                break;
        }
        // The test for 100 keeps misses from competing by distance. At equal rank and distance the
        // earlier item stays.
        if (rank < bestRank || (rank == bestRank && rank < 100 && d < bestDistance)) {
            best = i;
            bestRank = rank;
            bestDistance = d;
        }
    }
    return bestRank < 100 ? best : std::nullopt;
}

void Desk::SelectAll() {
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < doc.Items().size(); ++i) {
        // These three are left out, so a move or delete of everything does not touch them.
        const Kind k = doc.Items()[i].s.kind;
        if (k != Kind::Gravity && k != Kind::NoDecor && k != Kind::Bounds) {
            all.push_back(i);
        }
    }
    Pick(all);
}

}  // namespace edit
