/*
 * Picks statements out of a document and moves copies of them; the document itself is never
 * changed, as each function returns new statements.
 */
#include "tools/edit/clipboard.h"

#include <algorithm>

namespace edit {

std::vector<Statement> Copied(const LevelDocument& doc, const std::vector<std::size_t>& which,
                              std::string* left) {
    std::vector<Statement> copied;
    left->clear();
    for (const std::size_t i : which) {
        // An index past the end is skipped without a word in *left.
        if (i >= doc.Items().size()) {
            continue;
        }
        const Statement& s = doc.Items()[i].s;
        if (IsSingle(s.kind) || s.points.empty()) {
            *left += std::string(left->empty() ? "" : ", ") + KindName(s.kind);
        } else {
            copied.push_back(s);
        }
    }
    return copied;
}

std::vector<Statement> Shifted(std::vector<Statement> statements, Vec by) {
    for (Statement& s : statements) {
        for (Vec& p : s.points) {
            p = {p.x + by.x, p.y + by.y};
        }
    }
    return statements;
}

std::vector<Statement> PlacedAt(const std::vector<Statement>& statements, Vec at) {
    bool any = false;
    Vec least;
    for (const Statement& s : statements) {
        for (const Vec& p : s.points) {
            // The first point starts the minimum. Points (3, 5) and (4, 2) give (3, 2), a corner
            // where no point need lie.
            least = any ? Vec{std::min(least.x, p.x), std::min(least.y, p.y)} : p;
            any = true;
        }
    }
    return Shifted(statements, {at.x - least.x, at.y - least.y});
}

}  // namespace edit
