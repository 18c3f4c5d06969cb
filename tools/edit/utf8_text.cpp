/*
 * Turns bytes that may not be UTF-8 into valid UTF-8, and shortens such text by a whole character:
 * the trailing continuation bytes go first, then the byte that leads them.
 */
#include "tools/edit/utf8_text.h"

#include "shell/utf8.h"

namespace edit {

std::string AsUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = Utf8CharacterAt(bytes, at).length;
        if (n > 0) {
            text.append(bytes, at, n);
            at += n;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(bytes[at++]);
        // Two bytes hold the value: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return text;
}

void EraseLastCharacter(std::string& text) {
    while (!text.empty() && Utf8Continues(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

}  // namespace edit
