/*
 * Checks that a level document keeps its text byte for byte, and that edits change just the
 * expected text. Most edits are rows in two tables run against kSource: one lists commands with
 * the whole text they should give, the other commands that must be refused. A loop over each table
 * applies every row to a fresh document and checks text and history. Further tests cover shipped
 * levels, unreadable lines, the template, and the number and outline helpers the editor builds on.
 */
#include "tools/edit/level_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tools/edit/outline.h"

namespace {

using edit::Kind;
using edit::LevelDocument;
using edit::Statement;
using edit::Vec;

// Binary mode matters here: text mode could translate line ends and hide a difference.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads each level and saves it unedited to one temporary file, which is overwritten for every
// source. It also asks that each level parses without problems and has five friends.
TEST(LevelDocument, EveryShippedSourceSavesByteIdentical) {
    const std::filesystem::path src = std::filesystem::path(GLORBLE_SOURCE_DIR) / "levels/src";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "edit-roundtrip.txt";
    int sources = 0;
    for (const auto& entry : std::filesystem::directory_iterator(src)) {
        SCOPED_TRACE(entry.path().string());
        LevelDocument doc;
        std::string error;
        ASSERT_TRUE(doc.Load(entry.path().string(), &error)) << error;
        EXPECT_TRUE(doc.Problems().empty());
        int friends = 0;
        for (const edit::Item& item : doc.Items()) {
            friends += item.s.kind == Kind::Friend ? 1 : 0;
        }
        EXPECT_EQ(friends, 5);
        ASSERT_TRUE(doc.Save(out.string(), &error)) << error;
        EXPECT_EQ(ReadBytes(out), ReadBytes(entry.path()));
        ++sources;
    }
    std::filesystem::remove(out);
    // Without a lower bound the test would pass on an empty directory, having compared nothing.
    EXPECT_GE(sources, 25);
}

TEST(LevelDocument, OddTextKeepsItsBytes) {
    for (const std::string text : {
             "spawn 1 2",                           // no final newline
             "spawn 1 2\r\ngoal  3   4 # far\r\n",  // CRLF, spacing, comment
             "\n\n  # only comments\n\tfriend 1e1 2\n",
             "bogus 1 2\nfriend x 2\n",  // lines that make no statement stay
         }) {
        LevelDocument doc;
        doc.SetText(text);
        EXPECT_EQ(doc.Text(), text);
    }
    LevelDocument doc;
    // The first three lines fail for different reasons: an unknown word, a coordinate that is no
    // number, and an outline of two corners. Only the spawn becomes an item.
    doc.SetText("bogus 1 2\nfriend x 2\nground 1,1 2,2\nspawn 1 2\n");
    ASSERT_EQ(doc.Problems().size(), 3u);
    EXPECT_EQ(doc.Problems()[0].line, 0u);
    EXPECT_EQ(doc.Problems()[2].line, 2u);
    EXPECT_EQ(doc.Items().size(), 1u);
}

// A source with the things a rewrite must keep: comments, blank lines,
// spacing, a comment after a statement.
const std::string kSource =
    "# A test level.\n"
    "bounds -1 -9 47 8\n"
    "spawn 4.8 3.1   # start\n"
    "goal 43.5 3.0\n"
    "\n"
    "  box -16 3.5 62 20\n"
    "ground 14,3.5 14,2 19,2 21,3.5\n"
    "friend 9 3.0\n"
    "friend 16.5 1.4 # second\n"
    "rotater 14 3.8 2.5\n"
    "prop tree 3 3.5\n"
    "ground 30,3.5 32,2 34,3.5\n";

// Shared by both tables. The refused cases leave `edited` empty, since their loop compares with
// kSource instead.
struct CommandCase {
    const char* name;
    std::function<bool(LevelDocument&)> apply;
    std::string edited;  // the whole text after the command
};

// Builds an expected text by swapping the first match in kSource. A piece that is not there gives
// a message in place of the text, so a mistyped case fails and says why. It runs while the tables
// are being initialised, so kSource must stay defined above them.
std::string Replace(const std::string& from, const std::string& to) {
    std::string text = kSource;
    const std::size_t at = text.find(from);
    return at == std::string::npos ? "(not found: " + from + ")"
                                   : text.replace(at, from.size(), to);
}

Statement Make(Kind kind, std::vector<Vec> points, double range = 0.0) {
    Statement s;
    s.kind = kind;
    s.points = std::move(points);
    s.range = range;
    return s;
}

// Items of kSource: 0 bounds, 1 spawn, 2 goal, 3 box, 4 ground, 5 friend,
// 6 friend, 7 rotater, 8 prop, 9 ground (a triangle).
const CommandCase kCommands[] = {
    {"move friend",
     [](LevelDocument& d) {
         // Numbers are written in their shortest form: 3.0 - 0.5 becomes 2.5, and 9 + 1 becomes
         // 10.
         return d.Move(5, {1.0, -0.5});
     },
     Replace("friend 9 3.0\n", "friend 10 2.5\n")},
    {"move keeps comment",
     [](LevelDocument& d) {
         // 4.8 + 0.2 prints as 5, and the three blanks before the comment stay.
         return d.Move(1, {0.2, 0.0});
     },
     Replace("spawn 4.8 3.1   # start", "spawn 5 3.1   # start")},
    {"move indented box",
     [](LevelDocument& d) {
         // Both corners move, so y goes from 3.5 to 4.5 and from 20 to 21. The indent is the
         // line's lead and is kept.
         return d.Move(3, {0.0, 1.0});
     },
     Replace("  box -16 3.5 62 20", "  box -16 4.5 62 21")},
    {"move outline",
     [](LevelDocument& d) {
         return d.Move(4, {-1.0, 0.0});
     },
     Replace("ground 14,3.5 14,2 19,2 21,3.5", "ground 13,3.5 13,2 18,2 20,3.5")},
    {"change rotater range",
     [](LevelDocument& d) {
         return d.Change(7, Make(Kind::Rotater, {{14, 3.8}}, 4.0));
     },
     Replace("rotater 14 3.8 2.5", "rotater 14 3.8 4")},
    {"change bounds",
     [](LevelDocument& d) {
         return d.Change(0, Make(Kind::Bounds, {{-2, -9}, {47, 8}}));
     },
     Replace("bounds -1 -9 47 8", "bounds -2 -9 47 8")},
    {"move prop",
     [](LevelDocument& d) {
         return d.Move(8, {0.5, 0.0});
     },
     Replace("prop tree 3 3.5", "prop tree 3.5 3.5")},
    {"delete friend", [](LevelDocument& d) { return d.Delete(5); }, Replace("friend 9 3.0\n", "")},
    {"delete keeps the comment", [](LevelDocument& d) { return d.Delete(6); },
     Replace("friend 16.5 1.4 # second", "# second")},
    {"add friend after the friends",
     [](LevelDocument& d) {
         // The new line goes under the last friend, not at the end, so the rotater and what
         // follows move down by one.
         return d.Add(Make(Kind::Friend, {{20, 1}}));
     },
     Replace("friend 16.5 1.4 # second\n", "friend 16.5 1.4 # second\nfriend 20 1\n")},
    {"add spike at the end",
     [](LevelDocument& d) {
         // kSource has no spike, so there is no group to join and the line goes last.
         return d.Add(Make(Kind::Obstacle, {{5, 6}}));
     },
     kSource + "spike 5 6\n"},
    {"set gravity adds it",
     [](LevelDocument& d) {
         // Set finds no gravity and takes its Add branch; the spawn and goal cases below take the
         // Change branch.
         return d.Set(Make(Kind::Gravity, {{0, 6}}));
     },
     kSource + "gravity 0 6\n"},
    {"set spawn changes it",
     [](LevelDocument& d) {
         return d.Set(Make(Kind::Spawn, {{2, 3}}));
     },
     Replace("spawn 4.8 3.1 ", "spawn 2 3 ")},
    {"set goal changes it",
     [](LevelDocument& d) {
         return d.Set(Make(Kind::Goal, {{40, 3}}));
     },
     Replace("goal 43.5 3.0", "goal 40 3")},
    {"insert corner",
     [](LevelDocument& d) {
         // Corner 2 is 19,2, and the new corner goes in front of it.
         return d.InsertCorner(4, 2, {16.5, 1.5});
     },
     Replace("ground 14,3.5 14,2 19,2 21,3.5", "ground 14,3.5 14,2 16.5,1.5 19,2 21,3.5")},
    {"move corner",
     [](LevelDocument& d) {
         return d.MoveCorner(4, 3, {22, 3.5});
     },
     Replace("ground 14,3.5 14,2 19,2 21,3.5", "ground 14,3.5 14,2 19,2 22,3.5")},
    {"remove corner", [](LevelDocument& d) { return d.RemoveCorner(4, 1); },
     Replace("ground 14,3.5 14,2 19,2 21,3.5", "ground 14,3.5 19,2 21,3.5")},
    {"a line edited as text", [](LevelDocument& d) { return d.SetLine(7, "friend 9 2.5 # moved"); },
     Replace("friend 9 3.0\n", "friend 9 2.5 # moved\n")},
    {"a line deleted: its comment stays", [](LevelDocument& d) { return d.DeleteLine(8); },
     Replace("friend 16.5 1.4 # second\n", "# second\n")},
    {"start over from the template",
     [](LevelDocument& d) { return d.Replace(edit::NewLevelTemplate()); },
     edit::NewLevelTemplate()},
};

// One undo must bring back kSource and a second must be refused, which shows that each command is
// exactly one step. The same goes for redo.
TEST(LevelDocument, EveryCommandUndoesAndRedoesExactly) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        LevelDocument doc;
        doc.SetText(kSource);
        ASSERT_TRUE(c.apply(doc));
        EXPECT_EQ(doc.Text(), c.edited);
        EXPECT_TRUE(doc.Modified());
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.Text(), kSource);
        EXPECT_FALSE(doc.Modified());
        EXPECT_FALSE(doc.Undo());
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.Text(), c.edited);
        EXPECT_FALSE(doc.Redo());
    }
}

TEST(LevelDocument, UndoWalksBackThroughSeveralChangesAndANewChangeDropsRedo) {
    LevelDocument doc;
    doc.SetText(kSource);
    ASSERT_TRUE(doc.Move(5, {1, 0}));
    const std::string once = doc.Text();
    // Deleting the bounds, item 0, shifts all later indices down by one. The undo puts them back,
    // so the 6 used below is the second friend again.
    ASSERT_TRUE(doc.Delete(0));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), once);
    // The undone deletion could still be redone up to here; this move drops it. Two moves are left
    // to undo.
    ASSERT_TRUE(doc.Move(6, {1, 0}));
    EXPECT_FALSE(doc.CanRedo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), kSource);
}

// Refused changes leave the text and the history as they were.
const CommandCase kRefused[] = {
    {"corner move that crosses an edge",
     [](LevelDocument& d) {
         // The outline would run 14,3.5 to 21,2 to 19,2 to 21,3.5. Its first and third edges cross
         // between x 19 and 20.
         return d.MoveCorner(4, 1, {21, 2});
     },
     ""},
    {"corner inserted across the outline",
     [](LevelDocument& d) {
         // The edge from 14,3.5 to 22,1 reaches y 2 at x 18.8, where it cuts the edge from 14,2 to
         // 19,2.
         return d.InsertCorner(4, 1, {22, 1});
     },
     ""},
    {"corner on top of its neighbour",
     [](LevelDocument& d) {
         // Corners 0 and 1 would both be 14,3.5, leaving an edge with no length.
         return d.MoveCorner(4, 1, {14, 3.5});
     },
     ""},
    {"removal down to two corners", [](LevelDocument& d) { return d.RemoveCorner(9, 0); }, ""},
    {"a second spawn",
     [](LevelDocument& d) {
         return d.Add(Make(Kind::Spawn, {{1, 1}}));
     },
     ""},
    {"a flat box",
     [](LevelDocument& d) {
         // Both corners have y 1, so the height is 0, under the 0.05 a rectangle needs.
         return d.Change(3, Make(Kind::Box, {{0, 1}, {5, 1}}));
     },
     ""},
    {"a negative range",
     [](LevelDocument& d) {
         return d.Change(7, Make(Kind::Rotater, {{14, 3.8}}, -1));
     },
     ""},
    {"a change of kind",
     [](LevelDocument& d) {
         // Only ground and box may turn into each other; a friend cannot become a spike.
         return d.Change(5, Make(Kind::Obstacle, {{9, 3}}));
     },
     ""},
    {"no change at all",
     [](LevelDocument& d) {
         // A move by nothing gives an equal statement, which Change refuses so that no empty step
         // is stored.
         return d.Move(5, {0, 0});
     },
     ""},
    {"no such item", [](LevelDocument& d) { return d.Delete(99); }, ""},
};

TEST(LevelDocument, ALineThatMakesNoStatementIsEditedAsTextOrDeleted) {
    const std::string bad = kSource + "friend 13 x\nflower 2 2\n";
    LevelDocument doc;
    doc.SetText(bad);
    ASSERT_EQ(doc.Problems().size(), 2u);
    EXPECT_EQ(doc.Problems()[0].line, 12u);
    ASSERT_TRUE(doc.SetLine(12, "friend 13 3"));
    EXPECT_EQ(doc.Problems().size(), 1u);
    EXPECT_EQ(doc.Items().back().s.kind, Kind::Friend);
    ASSERT_TRUE(doc.DeleteLine(13));
    EXPECT_TRUE(doc.Problems().empty());
    EXPECT_EQ(doc.Text(), kSource + "friend 13 3\n");
    EXPECT_FALSE(doc.DeleteLine(0)) << "a comment alone is no statement to delete";
    EXPECT_FALSE(doc.SetLine(12, "two\nlines"));
    // Two undos reach the start because the two refused edits above added no steps.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), bad);
}

// An unchanged text alone would not do: a refused edit must not leave an undo step either.
TEST(LevelDocument, RefusedChangesLeaveNoTrace) {
    for (const CommandCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        LevelDocument doc;
        doc.SetText(kSource);
        EXPECT_FALSE(c.apply(doc));
        EXPECT_EQ(doc.Text(), kSource);
        EXPECT_FALSE(doc.CanUndo());
    }
}

// The printed form is compared as well as the value, because -0.0 and 0.0 count as equal doubles
// and a stray minus sign would only show in print.
TEST(Outline, SnapsToTenths) {
    const std::pair<double, double> cases[] = {{4.84, 4.8},   {4.86, 4.9},  {-0.04, 0.0},
                                               {-1.26, -1.3}, {12.0, 12.0}, {0.3, 0.3}};
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(edit::FormatNumber(edit::Snap(in)), edit::FormatNumber(out)) << in;
        EXPECT_DOUBLE_EQ(edit::Snap(in), out) << in;
    }
    // Snapped values print as what they stand for, never as 0.30000000000000004.
    EXPECT_EQ(edit::FormatNumber(edit::Snap(0.1 + 0.2)), "0.3");
}

// Either direction round is fine, and so is a dent. In "touches itself" the corner 2,0 lies on the
// edge from 0,0 to 4,0, which is refused although nothing crosses; in "concave" the same corner at
// 2,1 stays clear of it.
TEST(Outline, TellsSimpleFromBroken) {
    const struct {
        const char* name;
        std::vector<Vec> poly;
        bool simple;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"other way round", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"concave", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, true},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
        {"two corners", {{0, 0}, {1, 0}}, false},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"repeated corner", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, false},
        {"folds back", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, false},
        {"touches itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edit::IsSimple(c.poly), c.simple) << c.name;
    }
}

// The template is plain text in the code, so only a parse shows that each of its lines makes a
// statement.
TEST(LevelDocument, TemplateIsALevel) {
    LevelDocument doc;
    doc.SetText(edit::NewLevelTemplate());
    EXPECT_TRUE(doc.Problems().empty());
    int friends = 0;
    for (const edit::Item& item : doc.Items()) {
        friends += item.s.kind == Kind::Friend ? 1 : 0;
    }
    EXPECT_EQ(friends, 5);
    for (const Kind kind : {Kind::Spawn, Kind::Goal, Kind::Bounds}) {
        EXPECT_GE(doc.Find(kind), 0) << edit::KindName(kind);
    }
    // The template's five friends are consecutive items, so four past the first is the last one,
    // number 5.
    EXPECT_EQ(doc.FriendNumber(static_cast<std::size_t>(doc.Find(Kind::Friend)) + 4), 5);
}

}  // namespace
