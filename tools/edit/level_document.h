#pragma once

// A level source as the editor holds it: every line as it was read (comments,
// blank lines and spacing kept, so an untouched source saves the same bytes),
// the statements read from them, and the changes made, which can be undone and
// redone. A change rewrites only the lines it touches.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/edit/statement.h"

namespace edit {

struct Item {
    Statement s;
    std::size_t line = 0;  // 0-based
};

// A line that makes no statement (the builder refuses it).
struct LineProblem {
    std::size_t line = 0;  // 0-based
    std::string what;
};

class LevelDocument {
  public:
    void SetText(const std::string& text);  // clears the history
    std::string Text() const;
    // False with "PATH:LINE:COLUMN: not a text file" for a file holding a zero byte.
    bool Load(const std::string& path, std::string* error);
    bool Save(const std::string& path, std::string* error);
    // Whether the text differs from what was last loaded or saved.
    bool Modified() const { return Text() != savedText; }
    // The text as last loaded or saved.
    const std::string& SavedText() const { return savedText; }
    // Counts every change, undo and redo: what shows the document must be
    // redrawn and checked again when it moves.
    unsigned Revision() const { return revision; }

    const std::vector<Item>& Items() const { return items; }
    const std::vector<LineProblem>& Problems() const { return problems; }
    // The first statement of the kind, or -1.
    int Find(Kind kind) const;
    // 1 to 5 for the friends in order; 0 for anything else.
    int FriendNumber(std::size_t item) const;

    // The changes. Each one is one step to undo; a change that is refused (an
    // outline that would not stay simple, a second spawn, ...) changes
    // nothing and returns false.
    // Adds after the last statement of its kind (or at the end); the new
    // statement's index goes to *index.
    bool Add(const Statement& s, std::size_t* index = nullptr);
    // The kind stays, but for ground: a box may become an outline and back.
    bool Change(std::size_t item, const Statement& s);
    bool Move(std::size_t item, Vec by);
    bool Delete(std::size_t item);
    // Many at once, one step: moves every one with a place (gravity stays);
    // deletes them all; adds them all, the new ones' indices going to *added.
    bool MoveAll(const std::vector<std::size_t>& which, Vec by);
    bool DeleteAll(std::vector<std::size_t> which);
    bool AddAll(const std::vector<Statement>& statements, std::vector<std::size_t>* added);
    // Several of the changes here as one undo step: `changes` makes them;
    // when it returns false, or changes nothing, nothing is kept.
    bool Together(const std::function<bool()>& changes);
    // A statement of a kind held once: changes it, or adds it when missing.
    bool Set(const Statement& s);
    // Outline corners of a ground statement: a new corner before `corner`
    // (corners.size() appends), moved or removed.
    bool InsertCorner(std::size_t item, std::size_t corner, Vec p);
    bool MoveCorner(std::size_t item, std::size_t corner, Vec p);
    bool RemoveCorner(std::size_t item, std::size_t corner);
    // The whole text at once (a level started over from the template).
    bool Replace(const std::string& text);
    // A line as text: its words and comment as typed (one line, no newline);
    // any line, whether it makes a statement or not.
    bool SetLine(std::size_t line, const std::string& text);
    // Removes the line's statement (a comment on it stays), whether the line
    // makes a statement or not.
    bool DeleteLine(std::size_t line);
    std::size_t LineCount() const { return lines.size(); }
    const std::string& Line(std::size_t line) const { return lines[line]; }

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undoStack.empty(); }
    bool CanRedo() const { return !redoStack.empty(); }

  private:
    struct Snapshot {
        std::vector<std::string> lines;
        bool endsWithNewline = true;
    };
    void Parse();
    void Commit(std::vector<std::string> next);
    std::string Rewritten(std::size_t line, const Statement& s) const;

    std::vector<std::string> lines;  // without their '\n'
    bool endsWithNewline = true;
    std::vector<Item> items;
    std::vector<LineProblem> problems;
    std::vector<Snapshot> undoStack;
    std::vector<Snapshot> redoStack;
    std::string savedText;
    unsigned revision = 0;
};

// Whether the statement can stand in a level: a simple outline, a rectangle
// with an area, a range that is not negative, a scale above zero.
bool IsValid(const Statement& s);

// A small level that builds and plays: floor, walls, spawn, goal, five friends.
const char* NewLevelTemplate();

}  // namespace edit
