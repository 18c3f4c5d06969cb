// Typed values, copy and paste, group moves, split and join on the document:
// each one undo step, undone and redone exactly.
#include <gtest/gtest.h>

#include <map>

#include "tools/edit/clipboard.h"
#include "tools/edit/level_document.h"
#include "tools/edit/outline_cut.h"
#include "tools/edit/values.h"

namespace {

using edit::LevelDocument;
using edit::Statement;
using edit::Vec;

// The change was one step: undo gives `before`, redo `after`, then undo again.
void ExpectOneStep(LevelDocument& doc, const std::string& before, const std::string& after) {
    // The caller has made its edit already, so the document must hold `after` on entry; it holds
    // `after` again on return, since the last step here is the redo. A failed ASSERT leaves only
    // this helper, and the calling test runs on.
    EXPECT_EQ(doc.Text(), after);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), before);
    // Holds because callers load the level with SetText, which leaves nothing to undo, and then
    // make a single edit. An edit that recorded two steps would still have one left here.
    EXPECT_FALSE(doc.CanUndo()) << "more than one step";
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Text(), after);
}

// A case ends in one of three ways. With `why` set, the typed text is not read at all; with both
// `why` and `edited` empty, it reads well but the document refuses the statement; otherwise the
// document becomes `edited`.
struct TypedCase {
    std::string line;
    // Fields count from 0 in the order FieldsOf gives. An outline's run x, y, x, y, so in "14,3.5
    // 14,2 19,2" field 3 is the second point's y and field 4 the third point's x. A prop's name
    // takes no number, and its field 2 exists even where the line leaves it out.
    std::map<std::size_t, std::string> typed;  // field -> text
    std::string edited;                        // "" : refused
    std::string why;                           // part of the reason
};

// A changed statement is written anew as a whole: typing only x turns "friend 9 3.0 # first" into
// "friend 12.5 3 # first", so the untouched 3.0 loses its zero while the comment stays.
TEST(TypedValues, ChangeExactlyTheFieldsTypedInOneStep) {
    const TypedCase cases[] = {
        {"friend 9 3.0 # first\n", {{0, "12.5"}}, "friend 12.5 3 # first\n", ""},
        {"box -16 3.5 62 20\n", {{2, "28"}}, "box -16 3.5 28 20\n", ""},
        {"rotater 14 3.8 2.5\n", {{2, " 4 "}}, "rotater 14 3.8 4\n", ""},
        {"prop tree 3 3.5\n", {{2, "0.7"}}, "prop tree 3 3.5 0.7\n", ""},
        {"prop tree 3 3.5\n", {{0, "-2.25"}}, "prop tree -2.25 3.5\n", ""},
        {"ground 14,3.5 14,2 19,2 21,3.5\n",
         {{3, "1.5"}, {4, "19.05"}},
         "ground 14,3.5 14,1.5 19.05,2 21,3.5\n",
         ""},
        {"gravity 0 10\n", {{1, "6"}}, "gravity 0 6\n", ""},
        {"friend 9 3\n", {{1, "3,5"}}, "", "y: \"3,5\" is not a number"},
        {"friend 9 3\n", {{0, ""}}, "", "x: \"\" is not a number"},
        {"box 0 0 2 1\n", {{2, "0"}}, "", ""},  // no area: the document refuses
        {"ground 0,0 4,0 4,2 0,2\n", {{4, "0"}, {5, "-1"}}, "", ""},  // crosses itself
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.line);
        LevelDocument doc;
        doc.SetText(c.line);
        ASSERT_EQ(doc.Items().size(), 1u);
        // Starting from the statement's own fields leaves the untyped ones with the text they had.
        std::vector<edit::Field> fields = edit::FieldsOf(doc.Items()[0].s);
        for (const auto& [field, text] : c.typed) {
            ASSERT_LT(field, fields.size());
            fields[field].text = text;
        }
        Statement next;
        std::string why;
        const bool read = edit::WithFields(doc.Items()[0].s, fields, &next, &why);
        if (!c.why.empty()) {
            EXPECT_FALSE(read);
            // Only a part of the reason is looked for, so the words around it may change without
            // breaking the case.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(read) << why;
        // The second gate, for numbers that read well but make no usable shape. Moving the third
        // corner of the 4 by 2 outline to 0,-1 sends its next edge, up to 0,2, back through the
        // first corner at 0,0.
        const bool changed = doc.Change(0, next);
        if (c.edited.empty()) {
            EXPECT_FALSE(changed);
            EXPECT_EQ(doc.Text(), c.line);
            EXPECT_FALSE(doc.CanUndo());
            continue;
        }
        ASSERT_TRUE(changed);
        ExpectOneStep(doc, c.line, c.edited);
    }
}

// The tables below name statements by their place here, counted from 0: bounds 0, spawn 1, box 2,
// ground 3, friends 4 and 5, spike 6, rotater 7, gravity 8. A line put in between shifts them all.
// The 3.0 shows whether undo brings back the text as it was written.
const std::string kLevel =
    "bounds -1 -9 47 8\n"
    "spawn 4.8 3.1\n"
    "box -16 3.5 62 20\n"
    "ground 14,3.5 14,2 19,2 21,3.5\n"
    "friend 9 3.0\n"
    "friend 16.5 1.4 # second\n"
    "spike 10 5\n"
    "rotater 14 3.8 2.5\n"
    "gravity 0 6\n";

struct PasteCase {
    std::vector<std::size_t> copied;
    // Where the top left of the whole group lands, smallest x and smallest y taken together. The
    // ground's is 14,2, so pasting at 0,0 shifts it by -14,-2 and its first point 14,3.5 becomes
    // 0,1.5.
    Vec at;
    std::string pasted;  // the level after the paste
    // The kinds Copied would not take, joined by ", ". Empty when the whole selection was copied.
    std::string left;    // what stayed behind
};

TEST(CopyAndPaste, PastesWithTheTopLeftAtTheMouseInOneStep) {
    const PasteCase cases[] = {
        {{4}, {20, 1}, "friend 20 1\n", ""},
        // The friend above the hazard: their top left is the friend's place.
        {{4, 6},
         {20, 1},
         "friend 20 1\n"
         "spike 21 3\n",
         ""},
        {{3}, {0, 0}, "ground 0,1.5 0,0 5,0 7,1.5\n", ""},
        {{7}, {1.5, -2}, "rotater 1.5 -2 2.5\n", ""},
        {{1, 5, 8}, {30, 0}, "friend 30 0\n", "spawn, gravity"},
    };
    for (const PasteCase& c : cases) {
        LevelDocument doc;
        doc.SetText(kLevel);
        std::string left;
        const std::vector<Statement> clip = edit::Copied(doc, c.copied, &left);
        EXPECT_EQ(left, c.left);
        std::vector<std::size_t> added;
        ASSERT_TRUE(doc.AddAll(edit::PlacedAt(clip, c.at), &added));
        // The new lines follow the last of their kind; they are selected.
        std::string text;
        // The indexes count in the document after the paste, so Items() is read only now. Their
        // order matters too: the friend's line is expected before the spike's.
        for (const std::size_t i : added) {
            text += edit::FormatStatement(doc.Items()[i].s) + "\n";
        }
        EXPECT_EQ(text, c.pasted);
        // The table gives only the pasted lines, so the level as it now stands serves as `after`.
        // The point here is that a single undo leads back to kLevel, even when several statements
        // were added.
        ExpectOneStep(doc, kLevel, doc.Text());
    }
}

struct GroupCase {
    const char* name;
    // Makes the one edit and passes on whether the document accepted it.
    std::function<bool(LevelDocument&)> apply;
    std::string edited;  // "" : refused
};

// Replaces the first match only. `from` must occur in the text, or replace throws on the failed
// find. A nested call supplies `text` when two places differ.
std::string Swap(const std::string& from, const std::string& to, std::string text = kLevel) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(GroupEdits, MoveNudgeAndDeleteManyInOneStep) {
    const GroupCase cases[] = {
        {"two friends by 3.5 m",
         [](LevelDocument& d) {
             // Both x values grow by 3.5: 9 becomes 12.5 and 16.5 becomes 20.
             return d.MoveAll({4, 5}, {3.5, 0});
         },
         Swap("friend 9 3.0\nfriend 16.5 1.4 #", "friend 12.5 3\nfriend 20 1.4 #")},
        {"ground, box and shuttle up 1 m",
         [](LevelDocument& d) {
             // Up is a smaller y. Both y edges of the box move, 3.5 to 2.5 and 20 to 19, so its
             // size stays; the rotater's last number, 2.5, is no position and stays as well.
             return d.MoveAll({2, 3, 7}, {0, -1});
         },
         Swap("box -16 3.5 62 20\nground 14,3.5 14,2 19,2 21,3.5",
              "box -16 2.5 62 19\nground 14,2.5 14,1 19,1 21,2.5",
              Swap("rotater 14 3.8", "rotater 14 2.8"))},
        {"gravity stays",
         [](LevelDocument& d) {
             // Gravity has no position to move, yet its presence does not make the move fail: the
             // spike still goes from 10 5 to 10.1 5.1.
             return d.MoveAll({6, 8}, {0.1, 0.1});
         },
         Swap("spike 10 5", "spike 10.1 5.1")},
        {"nowhere",
         [](LevelDocument& d) {
             // A move by nothing is refused, so it leaves no empty undo step.
             return d.MoveAll({4, 5}, {0, 0});
         },
         ""},
        {"a statement that is not there",
         [](LevelDocument& d) {
             // One bad index refuses the whole move: friend 4 must stay where it is too.
             return d.MoveAll({4, 99}, {1, 0});
         },
         ""},
        {"delete friends and hazard",
         [](LevelDocument& d) {
             // The indexes come unsorted and all mean places before the deletion. The comment of a
             // deleted line outlives it, as a line of its own.
             return d.DeleteAll({6, 4, 5});
         },
         Swap("friend 9 3.0\nfriend 16.5 1.4 # second\nspike 10 5\n", "# second\n")},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDocument doc;
        doc.SetText(kLevel);
        const bool done = c.apply(doc);
        if (c.edited.empty()) {
            EXPECT_FALSE(done);
            EXPECT_EQ(doc.Text(), kLevel);
            EXPECT_FALSE(doc.CanUndo());
            continue;
        }
        ASSERT_TRUE(done);
        ExpectOneStep(doc, kLevel, c.edited);
    }
}

struct CutCase {
    const char* name;
    std::string level;
    // A join always takes items 0 and 1 and ignores `from` and `to`.
    bool join;  // else split item 0 along from-to
    // An end inside the ground is carried on to the edge. In the U, the line from -1,2 to 1,2
    // stops within the left leg but cuts it through to x = 2 and spares the right leg; drawn on to
    // 7,2 it crosses four times and is refused.
    Vec from, to;
    std::string edited;  // "" : refused
    std::string why;
};

// Results that are upright rectangles are written as boxes, others as outlines. The slanted cut
// from 4,-1 to 6,3 meets y = 0 at 4.5 and y = 2 at 5.5, which gives the new corners. Sharing a
// single corner does not count as touching, and closing the U with a box is refused because the
// ring would need an outline that crosses itself.
TEST(SplitAndJoin, CutAndJoinGroundOrSayWhyNot) {
    const CutCase cases[] = {
        {"a floor box cut upright",
         "box -16 3.5 62 20\n",
         false,
         {30, 2},
         {30, 21},
         "box -16 3.5 30 20\nbox 30 3.5 62 20\n",
         ""},
        {"a floor box cut aslant",
         "box 0 0 10 2\n",
         false,
         {4, -1},
         {6, 3},
         "ground 5.5,2 0,2 0,0 4.5,0\nground 4.5,0 10,0 10,2 5.5,2\n",
         ""},
        {"an outline, its comment kept",
         "ground 14,3.5 14,2 19,2 21,3.5 # step\n",
         false,
         {16, 1},
         {16, 4},
         "ground 16,3.5 14,3.5 14,2 16,2 # step\nground 16,2 19,2 21,3.5 16,3.5\n",
         ""},
        {"a short line inside: cut from edge to edge",
         "box 0 0 10 2\n",
         false,
         {5, 0.5},
         {5, 1.5},
         "box 0 0 5 2\nbox 5 0 10 2\n",
         ""},
        {"a line beside", "box 0 0 10 2\n", false, {12, -1}, {12, 3}, "", "must cross"},
        {"one leg of a U",
         "ground 0,0 6,0 6,4 4,4 4,1 2,1 2,4 0,4\n",
         false,
         {-1, 2},
         {1, 2},
         "ground 0,2 0,0 6,0 6,4 4,4 4,1 2,1 2,2\nground 2,2 2,4 0,4 0,2\n",
         ""},
        {"a line crossing four times",
         "ground 0,0 6,0 6,4 4,4 4,1 2,1 2,4 0,4\n",
         false,
         {-1, 2},
         {7, 2},
         "",
         "4 times"},
        {"a sliver", "box 0 0 10 2\n", false, {0.005, -1}, {0.005, 3}, "", "under 1 cm"},
        {"along an edge", "box 0 0 10 2\n", false, {-1, 0}, {11, 0}, "", "along an edge"},
        {"two boxes side by side",
         "box 0 0 5 2\nbox 5 0 10 2\n",
         true,
         {},
         {},
         "box 0 0 10 2\n",
         ""},
        {"a box on a longer one",
         "box 0 0 10 2\nbox 2 -1 4 0\n",
         true,
         {},
         {},
         "ground 4,0 10,0 10,2 0,2 0,0 2,0 2,-1 4,-1\n",
         ""},
        {"an outline and a box: the corner left in line goes",
         "ground 14,3.5 14,2 19,2 21,3.5\nbox 10 2 14 3.5\n",
         true,
         {},
         {},
         "ground 19,2 21,3.5 10,3.5 10,2\n",
         ""},
        {"apart", "box 0 0 5 2\nbox 6 0 10 2\n", true, {}, {}, "", "do not touch"},
        {"corner to corner", "box 0 0 5 2\nbox 5 2 10 4\n", true, {}, {}, "", "do not touch"},
        {"closing a ring",
         "ground 0,0 6,0 6,4 4,4 4,1 2,1 2,4 0,4\nbox 0 4 6 5\n",
         true,
         {},
         {},
         "",
         "cross itself"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDocument doc;
        doc.SetText(c.level);
        std::string why;
        const bool done = c.join ? edit::JoinGround(doc, 0, 1, &why)
                                 : edit::SplitGround(doc, 0, c.from, c.to, &why);
        if (c.edited.empty()) {
            EXPECT_FALSE(done);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(doc.Text(), c.level);
            EXPECT_FALSE(doc.CanUndo());
            continue;
        }
        ASSERT_TRUE(done) << why;
        ExpectOneStep(doc, c.level, c.edited);
        // The right text alone does not prove that the shapes are valid. ExpectOneStep ended on
        // the redone level, so these items are the new pieces.
        for (const edit::Item& item : doc.Items()) {
            EXPECT_TRUE(edit::IsValid(item.s)) << edit::FormatStatement(item.s);
        }
    }
}

}  // namespace
