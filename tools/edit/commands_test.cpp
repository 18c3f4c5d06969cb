/*
 * Holds the command table to account against itself, the help built from it and the key lookup, so
 * a clash or a gap in it fails here and not under a designer's hand. The tests walk the rows of
 * Commands(), so a new row is covered without a change to them. A failure names its row by
 * KeyLabel, the same text that is looked for in the help lines.
 */
#include "tools/edit/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using edit::Command;
using edit::CommandKey;
using edit::ShiftWith;

// Splits the keys of a help line at each comma and space, so that a label is matched whole:
// "Ctrl+A, Z" gives "Ctrl+A" and "Z", and "A" is not found in it.
std::set<std::string> KeysOf(const edit::HelpLine& line) {
    std::set<std::string> keys;
    std::string rest = line.keys;
    for (std::size_t at = rest.find(", "); at != std::string::npos; at = rest.find(", ")) {
        keys.insert(rest.substr(0, at));
        rest.erase(0, at + 2);
    }
    keys.insert(rest);
    return keys;
}

TEST(Commands, EveryCommandHasAKeyOrMouseActionNamedInTheHelp) {
    const std::vector<edit::HelpLine> help = edit::HelpLines();
    // Counts through the enum by number: Help must stay its first value and MouseProblem its last,
    // or commands outside the two go unchecked.
    for (int c = static_cast<int>(Command::Help); c <= static_cast<int>(Command::MouseProblem);
         ++c) {
        bool found = false;
        for (const CommandKey& row : edit::Commands()) {
            if (static_cast<int>(row.command) != c) {
                continue;
            }
            found = true;
            // Its key, named from the key the handler reads, on the line
            // that says what it does.
            bool shown = false;
            for (const edit::HelpLine& line : help) {
                shown = shown || (line.what == row.help && KeysOf(line).count(KeyLabel(row)) == 1);
            }
            EXPECT_TRUE(shown) << KeyLabel(row) << ": " << row.help;
        }
        EXPECT_TRUE(found) << "command " << c << " has no row in the table";
    }
}

TEST(Commands, NoTwoCommandsShareAKey) {
    const auto& table = edit::Commands();
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            const CommandKey& a = table[i];
            const CommandKey& b = table[j];
            // Mouse rows all have Unknown for a key and would seem to clash. The same key in
            // another mode, or with Ctrl, is another command.
            if (a.key == sf::Keyboard::Unknown || a.key != b.key || a.mode != b.mode ||
                a.ctrl != b.ctrl) {
                continue;
            }
            const bool overlap =
                a.shift == ShiftWith::Any || b.shift == ShiftWith::Any || a.shift == b.shift;
            EXPECT_FALSE(overlap) << KeyLabel(a) << " runs two commands: " << a.help << " / "
                                  << b.help;
        }
    }
}

TEST(Commands, EachKeyRunsItsOwnCommandAndNoOther) {
    for (const CommandKey& row : edit::Commands()) {
        if (row.key == sf::Keyboard::Unknown) {
            continue;
        }
        for (const bool shift : {false, true}) {
            sf::Event::KeyEvent key{};
            key.code = row.key;
            key.control = row.ctrl;
            key.shift = shift;
            // A Yes row is wanted only with Shift held, a No row only without it, an Any row both
            // times. The unwanted case is not asserted, as another row may own it.
            const bool wanted =
                row.shift == ShiftWith::Any || (row.shift == ShiftWith::Yes) == shift;
            const std::optional<Command> got = edit::CommandFor(key, row.mode);
            if (wanted) {
                ASSERT_TRUE(got.has_value()) << KeyLabel(row);
                EXPECT_EQ(*got, row.command) << KeyLabel(row);
            }
        }
    }
}

// Editing's keys run the handler beside their row; the other modes read
// their own keys, and the mouse rows are the mouse code's: a key that does
// nothing, or a handler no mode would call, is a fault of the table.
TEST(Commands, EveryEditingKeyHasItsHandlerAndNoOtherRowHasOne) {
    for (const CommandKey& row : edit::Commands()) {
        const bool editingKey = row.mode == edit::Mode::Editing && row.key != sf::Keyboard::Unknown;
        EXPECT_EQ(row.handler != nullptr, editingKey) << KeyLabel(row) << ": " << row.help;
    }
}

}  // namespace
