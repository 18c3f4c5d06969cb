#include "tools/edit/utf8_text.h"

namespace edit {

namespace {

bool Continues(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at `at`, or 0.
std::size_t CharacterAt(const std::string& s, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    std::size_t n = 0;
    unsigned min = 0;
    if (lead < 0x80) {
        return 1;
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
        return 0;
    }
    if (at + n > s.size()) {
        return 0;
    }
    unsigned code = lead & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char byte = static_cast<unsigned char>(s[at + k]);
        if (!Continues(byte)) {
            return 0;
        }
        code = (code << 6) | (byte & 0x3Fu);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    const bool valid = code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? n : 0;
}

}  // namespace

std::string AsUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = CharacterAt(bytes, at);
        if (n > 0) {
            text.append(bytes, at, n);
            at += n;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(bytes[at++]);
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return text;
}

void EraseLastCharacter(std::string& text) {
    while (!text.empty() && Continues(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

}  // namespace edit
