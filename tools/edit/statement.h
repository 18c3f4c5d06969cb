#pragma once

// One statement of a level source ("friend 9 3.0", "ground 14,3.5 14,2 ..."):
// read from a line's words and written back in the source's own style.
#include <string>
#include <vector>

namespace edit {

struct Vec {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec& o) const { return !(*this == o); }
};

enum class Kind {
    Spawn,
    Goal,
    Bounds,
    Friend,
    Ground,
    Box,
    Frame,
    Obstacle,
    Cloud,
    Rotater,
    Gravity,
    Prop,
    NoDecor,
};

// The statement's keyword ("rotater").
const char* KindName(Kind kind);
// What the statement takes, as the sources' table (tools/levelbuild/
// statements.txt) writes it: "X Y RANGE", "" for nothing.
const char* KindShape(Kind kind);
// Every kind, in the order of the enum.
std::vector<Kind> AllKinds();
// Statements a level holds at most once.
bool IsSingle(Kind kind);
// Statements given by two corners (x1 y1 x2 y2).
bool IsRectangle(Kind kind);

struct Statement {
    Kind kind = Kind::Spawn;
    // Ground: its corners in order; rectangles: the two corners as written;
    // gravity: (gx, gy); everything else with a place: that place. NoDecor: none.
    std::vector<Vec> points;
    double range = 0.0;  // rotater, metres each way
    std::string name;    // prop: the kit picture
    double scale = 1.0;  // prop
    bool hasScale = false;

    bool operator==(const Statement& o) const {
        return kind == o.kind && points == o.points && range == o.range && name == o.name &&
               scale == o.scale && hasScale == o.hasScale;
    }
};

// What is wrong with a line's words, in the level builder's own words, and
// the 1-based column (in characters) of the word at fault in the text read.
struct StatementProblem {
    std::string what;
    int column = 1;
};

// Reads the statement part of a line (comment already cut off, not blank).
// False with the problem when the words make no statement: every problem the
// builder finds in a line alone, bar what only the builder knows (the names
// of its kit's pictures).
bool ParseStatement(const std::string& text, Statement* out, StatementProblem* problem);
// The statement as the sources write it: "box -16 3.5 62 20".
std::string FormatStatement(const Statement& s);
// A number as the sources write it: shortest of at most three decimals, no "-0".
std::string FormatNumber(double v);

}  // namespace edit
