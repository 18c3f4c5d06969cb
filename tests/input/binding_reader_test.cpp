// The binding-file reader: which keys each action ends up with for a given
// file text, including the odd corners of its word-by-word rules.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Window/Keyboard.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/input_bindings.h"
#include "shell/globals.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Bound = std::map<std::string, std::vector<std::int32_t>>;

// Key codes as 32-bit integers, the type the action table holds, so the expected lists below
// compare with it directly.
constexpr std::int32_t kSpace = sf::Keyboard::Space;
constexpr std::int32_t kEsc = sf::Keyboard::Escape;
constexpr std::int32_t kW = sf::Keyboard::W;
constexpr std::int32_t kUp = sf::Keyboard::Up;
constexpr std::int32_t kLeft = sf::Keyboard::Left;
// The code a word in a key list gets when it names no key. It takes a place in the list rather
// than being dropped, so it has to appear in the expected lists too.
constexpr std::int32_t kUnknown = kUnknownKey;

// One file text and the whole action table it must give. The table is compared complete, so an
// action or key too many fails a row just as a missing one does.
struct ReaderCase {
    // Becomes part of the test's name, so it has to be unique among the rows and made of letters
    // and digits only.
    const char* name;
    std::string text;
    Bound expected;
};

// A comment word "#" followed by the given number of characters.
std::string Comment(std::size_t lengthAfterHash) {
    // The space counts as the first of the characters, hence one dash fewer: Comment(1000) is the
    // hash, a space and 999 dashes. The length must be at least 1, as 0 would wrap round to a huge
    // count.
    return "# " + std::string(lengthAfterHash - 1, '-');
}

// Inside a key list a line end is only a blank: in OnlyActionEndsAList the w on a line of its own
// still joins jump's keys, and the word "action" is what closes the list. Comments are recognised
// only where no list is open, so "# press left to jump" after a key list adds five codes: unknown,
// unknown, left, unknown, unknown.
const ReaderCase kReaderCases[] = {
    {"EmptyFile", "", {}},
    {"OnlyWhitespace", " \n\t\n", {}},
    {"OnlyComments", "# one\n// two three\n#\n", {}},
    {"OneStatement", "action exit esc", {{"exit", {kEsc}}}},
    {"LineEndAfterTheLastKey", "action exit esc\n", {{"exit", {kEsc}}}},
    {"BlanksAfterTheLastKey", "action exit esc \t \n\n", {{"exit", {kEsc}}}},
    {"SeveralKeysInOrder", "action jump space up w\n", {{"jump", {kSpace, kUp, kW}}}},
    {"TwoStatementsForOneAction", "action jump space\naction jump w\n", {{"jump", {kSpace, kW}}}},
    {"DuplicatesAreKept", "action jump w w", {{"jump", {kW, kW}}}},
    {"CapitalsAndFunctionKeysAreUnknown",
     "action jump SPACE Esc f1",
     {{"jump", {kUnknown, kUnknown, kUnknown}}}},
    {"OnlyActionEndsAList",
     "action jump space\nw\naction exit esc",
     {{"jump", {kSpace, kW}}, {"exit", {kEsc}}}},
    {"ACommentBetweenStatementsIsReadAsKeys",
     "action jump space\n# press left to jump\naction exit esc\n",
     {{"jump", {kSpace, kUnknown, kUnknown, kLeft, kUnknown, kUnknown}}, {"exit", {kEsc}}}},
    {"AStatementWithoutKeysBindsNothing", "action jump\naction exit esc", {{"exit", {kEsc}}}},
    {"AnActionNameAtTheEndBindsNothing", "action exit esc\naction jump", {{"exit", {kEsc}}}},
    {"ActionAloneBindsNothing", "action", {}},
    {"AnyLongWordOpensTheFirstStatement",
     "bind jump space action exit esc",
     {{"jump", {kSpace}}, {"exit", {kEsc}}}},
    {"SingleCharacterWordsAreSkipped", "x y action exit esc", {{"exit", {kEsc}}}},
    {"SingleHashStartsAComment", "# action jump space\naction exit esc", {{"exit", {kEsc}}}},
    {"HashGluedToAWordStartsAComment", "#action jump space\naction exit esc", {{"exit", {kEsc}}}},
    {"DoubleSlashStartsAComment", "// action jump space\naction exit esc", {{"exit", {kEsc}}}},
    {"SingleSlashIsAWordOfItsOwn", "/ action jump space\n", {{"jump", {kSpace}}}},
    {"ACommentUpTo1024CharactersIsSkippedWhole",
     Comment(1000) + " action jump space\naction exit esc",
     {{"exit", {kEsc}}}},
    // Skipping ends 1024 characters after the comment word: here inside "ab",
    // leaving "b" (skipped) and a statement "jump space" without keys...
    {"SkippingEnds1024CharactersAfterTheHash", Comment(1023) + "ab jump space", {}},
    // ...and here right before "ab", which then opens a statement.
    {"WordsAfterThe1024SkippedCharactersAreRead",
     Comment(1024) + "ab jump space",
     {{"jump", {kSpace}}}},
    {"EveryNamedKey",
     "action all a z 0 9 tab space enter esc lshift rshift lctrl rctrl lalt ralt ` = - delete \\ "
     "left right up down , . [ ]",
     {{"all", {sf::Keyboard::A,         sf::Keyboard::Z,        sf::Keyboard::Num0,
               sf::Keyboard::Num9,      sf::Keyboard::Tab,      sf::Keyboard::Space,
               sf::Keyboard::Enter,     sf::Keyboard::Escape,   sf::Keyboard::LShift,
               sf::Keyboard::RShift,    sf::Keyboard::LControl, sf::Keyboard::RControl,
               sf::Keyboard::LAlt,      sf::Keyboard::RAlt,     sf::Keyboard::Tilde,
               sf::Keyboard::Equal,     sf::Keyboard::Hyphen,   sf::Keyboard::Delete,
               sf::Keyboard::Backslash, sf::Keyboard::Left,     sf::Keyboard::Right,
               sf::Keyboard::Up,        sf::Keyboard::Down,     sf::Keyboard::Comma,
               sf::Keyboard::Period,    sf::Keyboard::LBracket, sf::Keyboard::RBracket}}}},
    {"NamesThatAreNotKeys",
     "action none ; ' / backspace f12 numpad0 home lsystem mouse",
     {{"none", std::vector<std::int32_t>(9, kUnknown)}}},
};

// Holds no state: the test body makes a new table for each row, so no row sees another's keys.
class BindingReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(BindingReaderTest, BoundKeys) {
    InputBindings bindings;
    // Load fills the names by itself, as the missing-file test below shows. Read is called
    // directly here, so they are filled by hand first.
    bindings.FillKeyNames();
    std::istringstream in(GetParam().text);
    bindings.Read(in);
    // Comparing the maps checks the order and the repeats within each key list as well, which
    // DuplicatesAreKept and SeveralKeysInOrder depend on.
    EXPECT_EQ(bindings.actions, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, BindingReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(KeyNamesTest, FiftyNineNamesNoneOfThemUnknown) {
    InputBindings bindings;
    bindings.FillKeyNames();
    // The count fits 26 letters, 10 digits and the 23 other names spelled out in the EveryNamedKey
    // row.
    EXPECT_EQ(bindings.keyNames.size(), 59u);
    // A set drops repeats, so two names sharing one code would leave it smaller than the table.
    std::set<std::int32_t> codes;
    for (const auto& [name, code] : bindings.keyNames) {
        // A name with the unknown code could not be told from a word that names no key.
        EXPECT_NE(code, kUnknown) << name;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 59u);  // every name its own key
}

// Loads through files rather than a stream. The paths given to Load are relative and are found in
// the scratch folder, which holds copies of the two shipped binding files.
class LoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path& dir = scratch.path;
        fs::create_directories(dir / "Game");
        // The working directory is already the scratch folder at this point, so GLORBLE_SOURCE_DIR
        // has to be an absolute path. If the source is missing, copy_file throws and the test
        // fails here.
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "data/Game/menu.input",
                      dir / "Game/menu.input");
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "data/Game/level.input",
                      dir / "Game/level.input");
    }
    ScratchFolder scratch{"bindings"};  // the working directory meanwhile
};

// The game's own files bind every action its scenes ask for; loading the level
// file over the menu's (no Clear between) keeps both sets.
TEST_F(LoadTest, MenuThenLevelWithoutClearKeepsBoth) {
    InputBindings bindings;
    bindings.Load("Game/menu.input");
    bindings.Load("Game/level.input");
    // Thirteen names. With the size check after the loop they are the whole table, so an action
    // added to either shipped file has to be added here and counted.
    for (const char* action : {"Back", "Left", "Right", "OK", "Down", "Up", "jump", "exit",
                               "confirm", "moveLeft", "moveRight", "moveUp", "moveDown"}) {
        const auto bound = bindings.actions.find(action);
        // An assertion that stops the test, because the next lines go through the iterator and
        // must not do so at the end of the map.
        ASSERT_NE(bound, bindings.actions.end()) << action;
        EXPECT_FALSE(bound->second.empty()) << action;
        for (const std::int32_t code : bound->second) {
            // A misspelt key in a shipped file would turn up here as the unknown code.
            EXPECT_NE(code, kUnknown) << action;
        }
    }
    EXPECT_EQ(bindings.actions.size(), 13u);
}

TEST_F(LoadTest, LoadingTwiceBindsEveryKeyTwice) {
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before Load opens it.
    std::ofstream("twice.input") << "action exit esc\n";
    InputBindings bindings;
    bindings.Load("twice.input");
    // The second load adds to the list already there, just as a second statement for the same
    // action does.
    bindings.Load("twice.input");
    EXPECT_EQ(bindings.actions, (Bound{{"exit", {kEsc, kEsc}}}));
}

TEST_F(LoadTest, AMissingFileKeepsTheTableAndStillFillsTheNames) {
    std::ofstream("exit.input") << "action exit esc\n";
    InputBindings bindings;
    bindings.Load("exit.input");
    // Emptied by hand so that the 59 names counted below can only come from the load that finds no
    // file.
    bindings.keyNames.clear();
    bindings.Load("Game/no-such.input");
    EXPECT_EQ(bindings.actions, (Bound{{"exit", {kEsc}}}));
    EXPECT_EQ(bindings.keyNames.size(), 59u);
}

TEST_F(LoadTest, ClearEmptiesBothTablesAndTheNextLoadRefillsThem) {
    InputBindings bindings;
    bindings.Load("Game/level.input");
    bindings.Clear();
    EXPECT_TRUE(bindings.actions.empty());
    EXPECT_TRUE(bindings.keyNames.empty());
    bindings.Load("Game/menu.input");
    // Only the level file binds "jump", so finding it here would mean that Clear had left
    // something behind.
    EXPECT_EQ(bindings.actions.count("jump"), 0u);
    EXPECT_EQ(bindings.actions.count("OK"), 1u);
    EXPECT_EQ(bindings.keyNames.size(), 59u);
}

}  // namespace
