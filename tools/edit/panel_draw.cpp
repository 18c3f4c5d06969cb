// The editor's panels over the level: the problem list (top right), the bar
// along the bottom and the help screen.
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>

#include "tools/edit/commands.h"
#include "tools/edit/desk.h"
#include "tools/edit/utf8_text.h"

namespace edit {

// The result holds whole characters instead of bytes, so DrawPanel can shorten it without cutting
// one in half.
sf::String ForScreen(const std::string& bytes) {
    const std::string text = AsUtf8(bytes);
    return sf::String::fromUtf8(text.begin(), text.end());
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

    // ProblemAt and DrawPanel both build this from the window size and the problem count, so a
    // click is matched against the rows as drawn. The scale k is set first because the other sizes
    // depend on it.
    PanelLayout(sf::Vector2u size, std::size_t problems) {
        const float w = static_cast<float>(size.x);
        const float h = static_cast<float>(size.y);
        k = TextScale(size);
        width = std::min(w * 0.5f, 440.0f * k);
        left = w - width;
        rowHeight = 18.0f * k;
        // The max keeps a very low window from turning a negative number into an unsigned one. At
        // k = 1 and height 800, (800 - 80) / 18 gives 40 rows; one goes to the heading, leaving 39
        // for problems. The test for fit > 1 keeps that subtraction from wrapping round.
        const std::size_t fit =
            static_cast<std::size_t>(std::max(0.0f, (h - 80.0f * k) / rowHeight));
        rows = std::min(problems, fit > 1 ? fit - 1 : 0);
    }
    float RowTop(std::size_t row) const { return 12.0f * k + rowHeight * static_cast<float>(row); }
};

}  // namespace

std::optional<std::size_t> Desk::ProblemAt(sf::Vector2f at) const {
    // Problems found for another revision may name lines that have since moved, so no row can be
    // picked until a check of this revision is in.
    if (checked.revision != doc.Revision()) {
        return std::nullopt;
    }
    const PanelLayout panel(view.size, checked.problems.size());
    // Row 0 is the heading, so problems start at RowTop(1); turning away anything above it also
    // keeps the subtraction below from going negative. The 8 matches the left edge of the box in
    // DrawPanel.
    if (at.x < panel.left - 8.0f || at.y < panel.RowTop(1)) {
        return std::nullopt;
    }
    // At k = 1 the problem rows start at 30 and are 18 high: y = 70 gives 40 / 18, cut to 2, the
    // third problem. The row that counts the problems left out falls on panel.rows and is turned
    // away.
    const std::size_t row = static_cast<std::size_t>((at.y - panel.RowTop(1)) / panel.rowHeight);
    return row < panel.rows ? std::optional<std::size_t>(row) : std::nullopt;
}

void Desk::DrawPanel(sf::RenderTarget& t) const {
    const float width = static_cast<float>(view.size.x);
    const PanelLayout panel(view.size, checked.problems.size());
    const float k = panel.k;
    const auto px = [k](float v) { return v * k; };
    const auto size = [k](unsigned v) { return static_cast<unsigned>(static_cast<float>(v) * k); };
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

        // The problems must directly follow the heading, with the other notes after them, because
        // ProblemAt counts its rows from there.
        for (std::size_t i = 0; i < panel.rows; ++i) {
            const Problem& p = checked.problems[i];
            const bool named = chosen && p.sourceLine == static_cast<int>(*chosen);
            lines.push_back({Located(p, file), named ? sf::Color(255, 120, 220) : red});
        }
        if (panel.rows < n) {
            lines.push_back({"... and " + std::to_string(n - panel.rows) + " more", red});
        }
        if (stale) {
            lines.push_back({"stale: drawn grey, the last level the builder made", kStaleGrey});
        } else if (checked.level.empty()) {
            lines.push_back(
                {"no level drawn: the builder has made none of this source", kStaleGrey});
        }
    }
    sf::RectangleShape box(
        {panel.width, px(10.0f) + panel.rowHeight * static_cast<float>(lines.size())});
    box.setPosition(width - panel.width - 8.0f, 8.0f);
    box.setFillColor(sf::Color(0, 0, 0, 170));
    t.draw(box);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Cut to the panel's width, whole characters at a time.
        sf::String shown = ForScreen(lines[i].first);
        sf::Text line(shown, font, size(13));
        // The dots are never put into shown itself, so each pass takes four more characters off
        // the text and measures again with the dots added. Eight characters become four and dots;
        // the size test keeps at least one.
        while (shown.getSize() > 4 && line.getLocalBounds().width > panel.width - 14.0f) {
            shown.erase(shown.getSize() - 4, 4);
            line.setString(shown + "...");
        }
        line.setPosition(std::round(panel.left), std::round(panel.RowTop(i)));
        line.setFillColor(lines[i].second);
        t.draw(line);
    }
}

void Desk::DrawBar(sf::RenderTarget& t, const std::string& given, const std::string& news,
                   sf::Color newsColour) const {
    const float width = static_cast<float>(view.size.x);
    const float height = static_cast<float>(view.size.y);
    const float k = TextScale(view.size);
    const auto px = [k](float v) { return v * k; };
    const unsigned size = static_cast<unsigned>(14.0f * k);
    const auto text = [&](const std::string& s, float y, sf::Color c) {
        sf::Text line(ForScreen(s), font, size);
        line.setPosition(8.0f, std::round(y));
        line.setFillColor(c);
        t.draw(line);
    };
    sf::RectangleShape bar({width, px(44.0f)});
    bar.setPosition(0.0f, height - px(44.0f));
    bar.setFillColor(sf::Color(0, 0, 0, 190));
    t.draw(bar);
    std::string status = given;
    // A caller's text replaces the whole status line; an empty one, as QuitQuestion passes, lets
    // the bar describe the document and the mouse.
    if (status.empty()) {
        const Vec m = Snapped(MouseWorld());
        status = setup.source.filename().string() + (doc.Modified() ? " *" : "") + "   x " +
                 FormatNumber(m.x) + "  y " + FormatNumber(m.y) +
                 (snap ? "   grid 0.1 m" : "   grid off");
        // Find gives an index, or a negative number when there is no such statement. The cast to
        // unsigned happens only after that test, and without the statement the bar shows 0 10.
        const int g = doc.Find(Kind::Gravity);
        status +=
            "   gravity " +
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
    }
    text(news, height - px(22.0f), newsColour);
    text(status, height - px(42.0f), sf::Color::White);
}

void Desk::DrawHelp(sf::RenderTarget& t) const {
    const float width = static_cast<float>(view.size.x);
    const float height = static_cast<float>(view.size.y);
    sf::RectangleShape shade({width, height});
    shade.setFillColor(sf::Color(0, 0, 0, 215));
    t.draw(shade);
    const std::vector<HelpLine> lines = HelpLines();
    // Rounded up, so an odd count puts the extra line in the first column: 31 lines make 16 and
    // 15. The two rows added below are the title and an empty one under it.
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
    // The largest size whose rows fit the height, capped at 20 or 14. With 17 rows in a height of
    // 300, 288 / 17 / 1.35 is about 12.5, so the size is 12.
    unsigned size = static_cast<unsigned>(
        std::min(height >= 900.0f ? 20.0f : 14.0f, std::floor((height - 12.0f) / rows / 1.35f)));
    Widths w = measure(size);
    // Both lambdas read size and w by reference, so total() follows each smaller size the loop
    // below tries. The three gaps are one between keys and text in each column and one between the
    // columns.
    const auto gap = [&] { return static_cast<float>(size) * 1.5f; };
    const auto total = [&] { return w.keys[0] + w.what[0] + w.keys[1] + w.what[1] + 3.0f * gap(); };
    // Stops at size 8 even when the columns are still too wide for the window.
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
