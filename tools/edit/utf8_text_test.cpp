/*
 * Checks the text conversion against byte strings written out by hand, and the erasing of
 * characters one to four bytes long.
 */
#include "tools/edit/utf8_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
};

// Valid UTF-8 unchanged; a byte that starts no character read as Latin-1,
// never swallowing the characters after it.
TEST(Utf8Text, EveryByteIsShownAndNoneSwallowsTheNext) {
    // In the broken sequences each byte is converted on its own: 0xE2 0x82 without its third byte
    // becomes 0xC3 0xA2 and 0xC2 0x82.
    const Case cases[] = {
        {"ascii", "friend 9 3", "friend 9 3"},
        {"utf-8 kept", "# caf\xc3\xa9 \xe2\x82\xac", "# caf\xc3\xa9 \xe2\x82\xac"},
        {"latin-1 e acute", "# caf\xe9 ok", "# caf\xc3\xa9 ok"},
        {"latin-1 before letters", "\xe9t\xe9", "\xc3\xa9t\xc3\xa9"},
        {"lead byte cut short", "a\xe2\x82", "a\xc3\xa2\xc2\x82"},
        {"overlong slash", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit::AsUtf8(c.bytes), c.shown) << c.name;
    }
}

TEST(Utf8Text, BackspaceTakesOneCharacterWhateverItsBytes) {
    std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82";  // a, é, €, a smile
    const std::string after[] = {"a\xc3\xa9\xe2\x82\xac", "a\xc3\xa9", "a", ""};
    // Each pass erases from what the last one left, so the order of the expected texts matters.
    for (const std::string& expected : after) {
        edit::EraseLastCharacter(text);
        EXPECT_EQ(text, expected);
    }
    // Erasing from empty text must leave it empty.
    edit::EraseLastCharacter(text);
    EXPECT_EQ(text, "");
}

}  // namespace
