#pragma once

// Reading UTF-8 a character at a time: for texts people wrote (a level
// pack's title, a designer's source line), which may not be UTF-8 at all.
#include <cstddef>
#include <string>

struct Utf8Character {
    std::size_t length = 0;  // in bytes; 0: no well-formed character there
    unsigned code = 0;       // its code point
};

// The character at `at` (< text.size()): no overlong forms, no surrogates,
// nothing past U+10FFFF.
Utf8Character Utf8CharacterAt(const std::string& text, std::size_t at);

// A byte that continues a character rather than starting one.
inline bool Utf8Continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
