#pragma once

// What a file handed to glorble-check holds, told before it is read as a
// level: a level source or a picture read as records would give a screen of
// errors (or raw bytes) rather than the one line that says what it is.

#include <string>

enum class FileKind {
    Level,    // a level file, or words no reader knows: checked as a level
    Source,   // a level source ("friend 9 3", "# comments"): to be built first
    NotText,  // a picture, a program: a zero byte
};

FileKind KindOfFile(const std::string& contents);
