#pragma once

// Text as the designer reads it, whatever its bytes: a source saved in
// Latin-1 shows its "é" as one character instead of a box that eats the
// characters after it, and is edited a character at a time.
#include <string>

namespace edit {

// Valid UTF-8 as it is; every other byte read as the Latin-1 character of
// that value, written in UTF-8.
std::string AsUtf8(const std::string& bytes);

// The last character taken off (of UTF-8 text): all of its bytes.
void EraseLastCharacter(std::string& text);

}  // namespace edit
