#pragma once

// Players' own binding files. Installed, the shipped ones can only be changed
// by root: a file named as a shipped one ("level.input", "menu.input") in
// $XDG_CONFIG_HOME/glorble/ (by default ~/.config/glorble/) is read over it:
// the actions it binds get its keys, the others keep the shipped ones
// (input/own_binding_reader.h). The game only reads these files; it writes none.
#include <iostream>
#include <string>

#include "input/own_binding_reader.h"

// The game turns this on; tools and tests read the shipped files.
void UseOwnBindings(bool on);

// Where the player's own binding files live; "" when neither XDG_CONFIG_HOME
// (an absolute path) nor HOME is set.
std::string OwnBindingsFolder(const char* xdgConfigHome, const char* home);

// The file to read for the shipped binding file `path`: the player's own of
// the same name when it is there and can be read, else `path`. One that is
// there but cannot be read is named on `complaints`, once per run and file.
std::string BindingFileFor(const std::string& path, std::ostream& complaints = std::cerr);

// Reads the player's own file `own` over `actions`, which the shipped file
// filled. What it cannot use is named on `problems` once per run and file.
void ReadOwnBindingsOver(const std::string& own, const KeyNameTable& keyNames, ActionTable& actions,
                         std::ostream& problems = std::cerr);
