/*
 * Decodes one character: the lead byte fixes its length and the smallest code it may stand for,
 * then continuation bytes add six bits apiece.
 */
#include "shell/utf8.h"

Utf8Character Utf8CharacterAt(const std::string& text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t n = 0;
    unsigned min = 0;
    if (lead < 0x80) {
        return {1, lead};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return {};
    }
    if (at + n > text.size()) {
        return {};
    }
    // The mask leaves the lead's payload bits, 0x1F when n is 2: C3 A9 starts as 3, then (3 << 6)
    // | 0x29 gives 0xE9.
    unsigned code = lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char byte = static_cast<unsigned char>(text[at + k]);
        if (!Utf8Continues(byte)) {
            return {};
        }
        code = (code << 6) | (byte & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {};
    }
    return {n, code};
}
