#pragma once

// Ground cut in two along a line, and two pieces of ground that touch joined
// into one: refused, with the reason, where a piece would be one the level
// builder rejects.
#include <string>
#include <vector>

#include "tools/edit/level_document.h"
#include "tools/edit/statement.h"

namespace edit {

// The outline of a ground or box statement (a box's four corners).
std::vector<Vec> OutlineOf(const Statement& s);
// Whether the statement is ground the editor can split and join: ground, box.
bool IsSplittable(Kind kind);
// The outline as a statement: a box where it is an upright rectangle and
// `boxes` allows it, else a ground outline.
Statement GroundFrom(const std::vector<Vec>& outline, bool boxes);

// Cuts the outline along the line through `from` and `to`, across the one
// stretch of ground the segment between them touches (it need not reach the
// far edge). The crossings are rounded to the millimetre the sources write.
bool SplitOutline(const std::vector<Vec>& outline, Vec from, Vec to, std::vector<Vec>* first,
                  std::vector<Vec>* second, std::string* why);

// Joins two outlines that share (part of) an edge without overlapping; the
// corners left in a straight line are dropped.
bool JoinOutlines(const std::vector<Vec>& a, const std::vector<Vec>& b, std::vector<Vec>* joined,
                  std::string* why);

// The same on a document, each one undo step: a split keeps the first piece
// on the statement's line and adds the second; a join writes the joined
// ground on the first's line and removes the second.
bool SplitGround(LevelDocument& doc, std::size_t item, Vec from, Vec to, std::string* why);
bool JoinGround(LevelDocument& doc, std::size_t a, std::size_t b, std::string* why);

}  // namespace edit
