#pragma once

// What copy and paste carry: statements with a place, moved as one.
#include <string>
#include <vector>

#include "tools/edit/level_document.h"

namespace edit {

// The statements to copy; those a level holds once (spawn, goal, bounds,
// gravity) and those without a place stay behind, their names in *left.
std::vector<Statement> Copied(const LevelDocument& doc, const std::vector<std::size_t>& which,
                              std::string* left);
// Every point moved by `by`.
std::vector<Statement> Shifted(std::vector<Statement> statements, Vec by);
// Moved so that their top left (the least x and the least y of all their
// points) lies at `at`.
std::vector<Statement> PlacedAt(const std::vector<Statement>& statements, Vec at);

}  // namespace edit
