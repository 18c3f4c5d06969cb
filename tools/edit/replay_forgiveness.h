#pragma once

// The forgiveness of a replay just written, for the designer: each jump press
// and held span moved 3 updates earlier and later (glorble-forgive's
// measure), the runs played here one after another on the level scene, from
// the data folder the editor works in. No check may play meanwhile.
#include <filesystem>
#include <string>

#include "level/forgiving.h"

namespace edit {

// "7 of 9 presses forgive ±3 updates (tight: 285, 410); 12 of 12 held
// spans", or what kept it from being measured; `shift`: the updates each
// press and span edge is moved (the shipped levels' floor unless told).
std::string ForgivenessOf(const std::filesystem::path& replay, int shift = kForgivingShift);

}  // namespace edit
