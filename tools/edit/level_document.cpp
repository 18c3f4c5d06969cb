/*
 * Holds a level's text as a list of lines and, beside it, the statements read from them, which
 * Parse rebuilds whenever the lines change. A single edit checks its input, alters a copy of the
 * lines and hands that to Commit, which keeps the old lines for undo, drops the redo list, parses
 * again and raises the revision. Move and the corner edits build a new statement and go through
 * Change; the bulk edits run single edits inside Together, which folds their steps into one. Item
 * indices come from the latest Parse, so adding or removing a statement shifts the ones after it.
 */
#include "tools/edit/level_document.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/edit/outline.h"

namespace edit {

namespace {

// The carriage return counts as a blank, so with CRLF line ends it lands in the tail and survives
// a rewrite. '\n' is not listed because lines are stored without it.
constexpr const char* kBlanks = " \t\r\v\f";

// A line's parts: blanks before the statement, the statement, and what
// follows it (blanks, a comment, a carriage return), kept on rewrites.
struct LineParts {
    std::string lead;
    std::string body;
    std::string tail;
};

// Cuts at the first '#', then trims blanks off the code before it. "  spawn 1 2  # go" gives the
// lead "  ", the body "spawn 1 2" and the tail "  # go". The three parts joined always give the
// line back.
LineParts Split(const std::string& line) {
    LineParts parts;
    const std::size_t hash = line.find('#');
    const std::string code = line.substr(0, hash);
    const std::size_t first = code.find_first_not_of(kBlanks);
    // With no statement the blanks go to the lead and the comment to the tail. The empty body is
    // what Parse and DeleteLine test for.
    if (first == std::string::npos) {
        parts.lead = code;
        parts.tail = hash == std::string::npos ? "" : line.substr(hash);
        return parts;
    }
    const std::size_t last = code.find_last_not_of(kBlanks);
    parts.lead = code.substr(0, first);
    parts.body = code.substr(first, last + 1 - first);
    // The code is a prefix of the line, so an index found in it fits the line too.
    parts.tail = line.substr(last + 1);
    return parts;
}

}  // namespace

// Add and Change both ask this before they touch the lines, so the edits that go through them
// cannot write a bad shape. SetLine and Replace take text as it comes and do not ask.
bool IsValid(const Statement& s) {
    if (IsRectangle(s.kind)) {
        // The count is tested first, so both corners exist when they are read. The corners may
        // come in either order, as only the distance counts: (0,1) and (5,1) are 5 apart in x but
        // 0 in y, and fail.
        return s.points.size() == 2 && std::fabs(s.points[0].x - s.points[1].x) >= 0.05 &&
               std::fabs(s.points[0].y - s.points[1].y) >= 0.05;
    }
    switch (s.kind) {
        case Kind::Ground:
            return IsSimple(s.points);
        case Kind::Rotater:
            return s.points.size() == 1 && s.range >= 0.0;
        case Kind::Prop:
            return s.points.size() == 1 && !s.name.empty() && s.scale > 0.0;
        case Kind::NoDecor:
            return s.points.empty();
        default:
            return s.points.size() == 1;
    }
}

// Starts a new history with this text as the saved state. Replace is the way to swap the whole
// text and still be able to undo it.
void LevelDocument::SetText(const std::string& text) {
    lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            start = text.size();
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Tells "a" from "a\n", which both give the single line "a". Empty text gives no lines and
    // counts as ended, so a first line added to it gets its newline.
    endsWithNewline = text.empty() || text.back() == '\n';
    undoStack.clear();
    redoStack.clear();
    savedText = text;
    Parse();
    ++revision;
}

std::string LevelDocument::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // A newline goes between lines in any case, but after the last one only when the text read
        // had one.
        if (i + 1 < lines.size() || endsWithNewline) {
            text += '\n';
        }
    }
    return text;
}

bool LevelDocument::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    // The text is read and checked in full before SetText, so a failed load leaves the document
    // and its history as they were.
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    // No text holds a zero byte: a picture or a program opened by mistake.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        const std::size_t lineStart = text.rfind('\n', zero);
        const std::size_t column = lineStart == std::string::npos ? zero + 1 : zero - lineStart;
        const auto line =
            std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n') + 1;
        *error = path + ":" + std::to_string(line) + ":" + std::to_string(column) +
                 ": not a text file (a picture or a program?)";
        return false;
    }
    SetText(text);
    return true;
}

bool LevelDocument::Save(const std::string& path, std::string* error) {
    const std::string text = Text();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
        *error = "cannot write " + path;
        return false;
    }
    // Only a write that was flushed counts as saved, so Modified stays as it was after a failure.
    // The history is kept, and undoing past a save makes the document modified again.
    savedText = text;
    return true;
}

// Walks the lines from the top, so the items stand in line order, which Add and FriendNumber rely
// on. Blank and comment lines land in neither list; a line that cannot be read becomes a problem
// and keeps its text.
void LevelDocument::Parse() {
    items.clear();
    problems.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineParts parts = Split(lines[i]);
        if (parts.body.empty()) {
            continue;
        }
        Item item;
        item.line = i;
        StatementProblem problem;
        if (ParseStatement(parts.body, &item.s, &problem)) {
            items.push_back(item);
        } else {
            problems.push_back({i, problem.what});
        }
    }
}

int LevelDocument::Find(Kind kind) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].s.kind == kind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Counted afresh from the items on each call, so deleting an earlier friend lowers the numbers of
// the later ones.
int LevelDocument::FriendNumber(std::size_t item) const {
    if (item >= items.size() || items[item].s.kind != Kind::Friend) {
        return 0;
    }
    int n = 0;
    for (std::size_t i = 0; i <= item; ++i) {
        n += items[i].s.kind == Kind::Friend ? 1 : 0;
    }
    return n;
}

std::string LevelDocument::Rewritten(std::size_t line, const Statement& s) const {
    const LineParts parts = Split(lines[line]);
    return parts.lead + FormatStatement(s) + parts.tail;
}

// The snapshot must be taken before the lines are replaced. Callers refuse an edit that changes
// nothing before they get here, as every call adds an undo step.
void LevelDocument::Commit(std::vector<std::string> next) {
    undoStack.push_back({lines, endsWithNewline});
    redoStack.clear();
    lines = std::move(next);
    Parse();
    ++revision;
}

bool LevelDocument::Add(const Statement& s, std::size_t* index) {
    if (!IsValid(s) || (IsSingle(s.kind) && Find(s.kind) >= 0)) {
        return false;
    }
    std::size_t at = lines.size();
    for (const Item& item : items) {
        if (item.s.kind == s.kind) {
            at = item.line + 1;
        }
    }
    std::vector<std::string> next = lines;
    next.insert(next.begin() + static_cast<std::ptrdiff_t>(at), FormatStatement(s));
    Commit(std::move(next));
    if (index != nullptr) {
        // The new item is found by its line, since its index depends on how many of the lines
        // above make statements.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].line == at) {
                *index = i;
            }
        }
    }
    return true;
}

// Rewrites one line in place, so line numbers stay the same. A statement equal to the present one
// is refused, which keeps empty steps out of the history.
bool LevelDocument::Change(std::size_t item, const Statement& s) {
    const auto ground = [](Kind k) { return k == Kind::Ground || k == Kind::Box; };
    if (item >= items.size() || !IsValid(s) || s == items[item].s ||
        (s.kind != items[item].s.kind && !(ground(s.kind) && ground(items[item].s.kind)))) {
        return false;
    }
    std::vector<std::string> next = lines;
    next[items[item].line] = Rewritten(items[item].line, s);
    Commit(std::move(next));
    return true;
}

bool LevelDocument::Move(std::size_t item, Vec by) {
    if (item >= items.size() || items[item].s.kind == Kind::Gravity) {
        return false;
    }
    Statement s = items[item].s;
    for (Vec& p : s.points) {
        p = {p.x + by.x, p.y + by.y};
    }
    return Change(item, s);
}

// Lets the inner edits commit as usual, then folds their snapshots. With 2 steps on the stack and
// three edits, it grows to 5, is cut back to 2 and gets `before` as the third.
bool LevelDocument::Together(const std::function<bool()>& changes) {
    const std::size_t depth = undoStack.size();
    const Snapshot before{lines, endsWithNewline};
    // The first inner commit clears the redo list, so it is copied here in case the group has to
    // be rolled back.
    const std::vector<Snapshot> redo = redoStack;
    const bool kept = changes() && undoStack.size() > depth;
    if (undoStack.size() > depth) {
        undoStack.erase(undoStack.begin() + static_cast<std::ptrdiff_t>(depth), undoStack.end());
        if (kept) {
            undoStack.push_back(before);
        } else {
            lines = before.lines;
            endsWithNewline = before.endsWithNewline;
            redoStack = redo;
            Parse();
            // A rollback raises the revision too, because the inner edits had already moved it and
            // a viewer may have drawn them.
            ++revision;
        }
    }
    return kept;
}

bool LevelDocument::MoveAll(const std::vector<std::size_t>& which, Vec by) {
    return Together([&] {
        for (const std::size_t item : which) {
            if (item >= items.size()) {
                return false;
            }
            // Statements that have no place are passed over instead of failing the group: Move
            // refuses gravity, and one without points would come out unchanged and be refused by
            // Change.
            if (items[item].s.kind != Kind::Gravity && !items[item].s.points.empty() &&
                !Move(item, by)) {
                return false;
            }
        }
        return true;
    });
}

bool LevelDocument::DeleteAll(std::vector<std::size_t> which) {
    // The last first: deleting a line leaves the earlier statements' indices.
    std::sort(which.begin(), which.end());
    // A repeated index would delete twice, the second time hitting the statement that had moved up
    // into its place. Unique drops only neighbouring equals, so it needs the sort above.
    which.erase(std::unique(which.begin(), which.end()), which.end());
    return Together([&] {
        for (auto it = which.rbegin(); it != which.rend(); ++it) {
            if (!Delete(*it)) {
                return false;
            }
        }
        return true;
    });
}

bool LevelDocument::AddAll(const std::vector<Statement>& statements,
                           std::vector<std::size_t>* added) {
    // Lines are tracked rather than item indices, and turned into indices once all are in. `added`
    // therefore comes out in document order, not in the order of `statements`.
    std::vector<std::size_t> newLines;
    const bool done = Together([&] {
        for (const Statement& s : statements) {
            std::size_t index = 0;
            if (!Add(s, &index)) {
                return false;
            }
            // Lines after the new one moved down by one.
            const std::size_t line = items[index].line;
            for (std::size_t& l : newLines) {
                l += l >= line ? 1 : 0;
            }
            newLines.push_back(line);
        }
        return true;
    });
    if (done && added != nullptr) {
        added->clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (std::find(newLines.begin(), newLines.end(), items[i].line) != newLines.end()) {
                added->push_back(i);
            }
        }
    }
    return done;
}

bool LevelDocument::Delete(std::size_t item) {
    return item < items.size() && DeleteLine(items[item].line);
}

// A line without a comment is taken out and the later lines move up. With one, "friend 16.5 1.4 #
// second" becomes "# second", and the line count stays.
bool LevelDocument::DeleteLine(std::size_t line) {
    if (line >= lines.size()) {
        return false;
    }
    const LineParts parts = Split(lines[line]);
    if (parts.body.empty()) {
        return false;  // nothing but a comment or blanks
    }
    std::vector<std::string> next = lines;
    if (parts.tail.find('#') != std::string::npos) {
        // The comment stays: it may say more than this statement.
        next[line] = parts.lead + parts.tail.substr(parts.tail.find('#'));
    } else {
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(line));
    }
    Commit(std::move(next));
    return true;
}

bool LevelDocument::SetLine(std::size_t line, const std::string& text) {
    // A newline inside the text would make one entry stand for two lines and throw off the line
    // numbers.
    if (line >= lines.size() || text.find('\n') != std::string::npos || lines[line] == text) {
        return false;
    }
    std::vector<std::string> next = lines;
    next[line] = text;
    Commit(std::move(next));
    return true;
}

bool LevelDocument::Set(const Statement& s) {
    const int at = Find(s.kind);
    return at < 0 ? Add(s) : Change(static_cast<std::size_t>(at), s);
}

// The limit is inclusive, as inserting before one past the last corner appends. Whether the new
// outline is still simple is left to Change.
bool LevelDocument::InsertCorner(std::size_t item, std::size_t corner, Vec p) {
    if (item >= items.size() || items[item].s.kind != Kind::Ground ||
        corner > items[item].s.points.size()) {
        return false;
    }
    Statement s = items[item].s;
    s.points.insert(s.points.begin() + static_cast<std::ptrdiff_t>(corner), p);
    return Change(item, s);
}

bool LevelDocument::MoveCorner(std::size_t item, std::size_t corner, Vec p) {
    if (item >= items.size() || items[item].s.kind != Kind::Ground ||
        corner >= items[item].s.points.size()) {
        return false;
    }
    Statement s = items[item].s;
    s.points[corner] = p;
    return Change(item, s);
}

bool LevelDocument::RemoveCorner(std::size_t item, std::size_t corner) {
    if (item >= items.size() || items[item].s.kind != Kind::Ground ||
        corner >= items[item].s.points.size()) {
        return false;
    }
    Statement s = items[item].s;
    s.points.erase(s.points.begin() + static_cast<std::ptrdiff_t>(corner));
    return Change(item, s);
}

bool LevelDocument::Replace(const std::string& text) {
    LevelDocument next;
    next.SetText(text);
    if (next.Text() == Text()) {
        return false;
    }
    Commit(next.lines);
    // Set after Commit, whose snapshot must still hold the old value for undo.
    endsWithNewline = next.endsWithNewline;
    return true;
}

bool LevelDocument::Undo() {
    if (undoStack.empty()) {
        return false;
    }
    // The present state goes to the redo list before it is overwritten. Redo is the mirror image,
    // so a step can be walked back and forth without loss.
    redoStack.push_back({lines, endsWithNewline});
    lines = std::move(undoStack.back().lines);
    endsWithNewline = undoStack.back().endsWithNewline;
    undoStack.pop_back();
    Parse();
    ++revision;
    return true;
}

bool LevelDocument::Redo() {
    if (redoStack.empty()) {
        return false;
    }
    undoStack.push_back({lines, endsWithNewline});
    lines = std::move(redoStack.back().lines);
    endsWithNewline = redoStack.back().endsWithNewline;
    redoStack.pop_back();
    Parse();
    ++revision;
    return true;
}

// The floor box begins at y 3.5 and both walls end there, with inner faces at x 0 and 32. Spawn,
// friends and goal stand between them at y 3 or 3.1.
const char* NewLevelTemplate() {
    return "# A new level: walk right along the floor past the five friends to the goal.\n"
           "bounds -1 -9 32 8\n"
           "spawn 4.8 3.1\n"
           "goal 28.5 3\n"
           "\n"
           "box -16 3.5 48 20\n"
           "box -16 -24 0 3.5\n"
           "box 32 -24 48 3.5\n"
           "\n"
           "friend 9 3\n"
           "friend 13 3\n"
           "friend 17 3\n"
           "friend 21 3\n"
           "friend 25 3\n";
}

}  // namespace edit
