#pragma once

// The reader of a player's own binding file, which is read over a shipped one.
// Unlike the shipped files (read silently by the game's fixed rules) it is
// read line by line and checked: a player's mistake must never cost a control.
//
// One statement per line: the word "action", an action name the shipped file
// binds, then key names. Blank lines and lines whose first word begins with
// "#" or "//" are skipped, wherever they stand. An action that a line binds
// with at least one known key gets the line's keys in place of the shipped
// ones (further lines for it add keys); every other action keeps its keys.
#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using KeyNameTable = std::map<std::string, std::int32_t>;
using ActionTable = std::map<std::string, std::vector<std::int32_t>>;

// Reads `in` over `actions` (what the shipped file bound). Each word or line
// that cannot be used is named on `problems`, when given, as
// "glorble: NAME:LINE: what" with the nearest name where one is near. A file
// holding binary data changes nothing and is named once.
void ReadOwnBindings(std::istream& in, const std::string& name, const KeyNameTable& keyNames,
                     ActionTable& actions, std::ostream* problems);
