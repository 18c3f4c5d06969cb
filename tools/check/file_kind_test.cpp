// What glorble-check takes a file for before reading it as a level.
#include "tools/check/file_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds KindOfFile whole contents from an in-memory table, so no file is opened, and compares the
// kind it returns for each row.
TEST(FileKind, SourcesAndNonTextAreToldFromLevels) {
    using namespace std::string_literals;
    // The s suffix on the two NotText rows keeps their zero bytes: built from a plain literal, the
    // string would end before the first one, and both rows would come back as Level.
    const struct {
        const char* name;
        std::string contents;
        FileKind kind;
    } cases[] = {
        {"a built level", "background 1 2 3\nspawn 1 1\ncollectible 2 2\n", FileKind::Level},
        {"a hand-made level starting as a source may", "spawn 1 1\nlevel 0 0 1 0 1 1 0 1\n",
         FileKind::Level},
        {"a source", "bounds 0 0 10 10\nfriend 1 1\n", FileKind::Source},
        {"a source past its comments and blank lines", "# my level\n\n  box 0 0 1 1\n",
         FileKind::Source},
        {"a source starting with a word both share, after a comment", "# mine\nspawn 1 1\n",
         FileKind::Source},
        {"a PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, FileKind::NotText},
        {"a zero byte late in a level", "background 1 2 3\n\0"s, FileKind::NotText},
        {"notes: words no reader knows are the level reader's to report", "hello there\n",
         FileKind::Level},
        {"empty", "", FileKind::Level},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports each failing row, told apart by
    // its name.
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfFile(c.contents), c.kind) << c.name;
    }
}

}  // namespace
