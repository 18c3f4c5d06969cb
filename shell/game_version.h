#pragma once

// The game's version: what `glorble --version` prints, what the package is
// numbered with (packaging/CMakeLists.txt reads it from here) and what a level
// pack records, since a pack plays only on the version it was made with.
constexpr const char* kGameVersion = "1.0";
