#pragma once

// The name a mistyped word most likely meant, for "did you mean" hints.
#include <string>
#include <vector>

// The candidate closest to `word`: the same name in other capitals, else one
// that the word begins with or that begins with the word ("spacebar" and
// "space", "escape" and "esc"), else one at most two edits away (a letter
// added, dropped, changed or two swapped) where that is under half the word.
// "" when none is near enough.
std::string NearestName(const std::string& word, const std::vector<std::string>& candidates);
