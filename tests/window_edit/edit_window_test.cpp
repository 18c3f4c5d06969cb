// The level editor driven through its window by key and mouse events: a
// friend dragged to a new place, the source saved, the level rebuilt and
// checked, test play on the level scene and back to the editor with Esc;
// unsaved changes kept through the window's close, Ctrl+Q, a kill, a second
// editor on the same source and a window destroyed under the editor; a
// recovered change the builder refuses drawn over the saved source's build.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/child_program.h"
#include "tests/support/shell_output.h"
#include "tests/support/x_keyboard.h"
#include "tools/edit/edit_view.h"
#include "tools/edit/recovery.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kEditor = std::string(GLORBLE_BINARY_DIR) + "/tools/edit/glorble-edit";
const std::string kCheck = std::string(GLORBLE_BINARY_DIR) + "/tools/check/glorble-check";
constexpr double kPatience =
    90.0;  // seconds: the first build draws the ground, on a loaded machine

const std::string kClean = "glorble-edit: 01_01.txt - clean";
const std::string kChanged = "glorble-edit: 01_01.txt * - clean";

// The source with the first friend dragged one metre right.
std::string Moved(std::string text) {
    return text.replace(text.find("friend 9 3.0\n"), 13, "friend 10 3\n");
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EditWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
        ASSERT_TRUE(keys.Open());
        root = fs::temp_directory_path() / ("glorble-edit-test-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "levels" / "src");
        source = root / "levels" / "src" / "01_01.txt";
        fs::copy_file(fs::path(GLORBLE_SOURCE_DIR) / "levels" / "src" / "01_01.txt", source);
        original = ReadFile(source);
    }

    void TearDown() override {
        editor.Kill();
        other.Kill();
        fs::remove_all(root);
    }

    // The editor on the source, its errors written to `errors` if one is given.
    void Start(const fs::path& errors = {}) { Launch(editor, errors); }

    void Launch(ChildProgram& program, const fs::path& errors) {
        className = "glorble-edit-test-" + std::to_string(getpid());
        ASSERT_TRUE(program.Start(
            kEditor, className,
            {"--data", GLORBLE_DATA_DIR, "--scratch", (root / "work").string(), source.string()},
            "", errors.string()));
    }

    // The editor's window once its title is `title`; its id, or 0.
    ::Window WaitForTitle(const std::string& title, double seconds = kPatience) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::istringstream ids(
                Output("xdotool search --classname '^" + className + "$' 2>/dev/null"));
            for (std::string id; ids >> id;) {
                lastTitle = Output("xdotool getwindowname " + id + " 2>/dev/null");
                if (lastTitle == title + "\n") {
                    return static_cast<::Window>(std::stoul(id));
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    // The window's pixels, as a PPM or, given "png", a PNG.
    std::string Shot(::Window w, const std::string& format = "ppm") {
        return Output("import -silent -window " + std::to_string(w) + " -depth 8 " + format +
                      ":- 2>/dev/null");
    }

    // The first shot that satisfies the condition, or the last one taken when
    // time runs out: a level still loading (slowly, in the sanitizer build)
    // shows nothing yet.
    template <typename Condition>
    std::string WaitForShot(::Window w, Condition condition, const std::string& format = "ppm") {
        const auto end = Clock::now() + std::chrono::duration<double>(kPatience);
        std::string shot = Shot(w, format);
        while (!condition(shot) && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            shot = Shot(w, format);
        }
        return shot;
    }

    // The first friend (9, 3) dragged one metre right; the editor opens
    // showing the bounds whole.
    void DragFirstFriend(::Window w) {
        const edit::EditView view = edit::FitView({-1, -9}, {47, 8}, {960, 620});
        const sf::Vector2f from = view.ToScreen({9.0, 3.0});
        const sf::Vector2f to = view.ToScreen({10.0, 3.0});
        keys.Drag(w, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                  static_cast<int>(to.y));
    }

    // The editor started, clean, with the first friend dragged: its window,
    // or 0 (the test has failed then).
    ::Window StartWithTheFriendMoved(const fs::path& errors = {}) {
        Start(errors);
        const ::Window w = WaitForTitle(kClean);
        EXPECT_NE(w, 0u) << "last title: " << lastTitle;
        if (w == 0) {
            return 0;
        }
        DragFirstFriend(w);
        EXPECT_NE(WaitForTitle(kChanged), 0u) << "last title: " << lastTitle;
        return lastTitle == kChanged + "\n" ? w : 0;
    }

    // Reopened after the editor with the friend moved ended without saving:
    // the move is offered again, and the close's question saves it.
    void ExpectTheMoveOfferedAndSaved() {
        Start();
        const ::Window w = WaitForTitle(kChanged);
        ASSERT_NE(w, 0u) << "the move was not offered again; last title: " << lastTitle;
        keys.Close(w);
        keys.Send(w, "s", true, ControlMask);
        ASSERT_EQ(WaitForExit(), 0);
        EXPECT_EQ(ReadFile(source), Moved(original));
    }

    // The editor's exit status once it has ended, or -1 if it has not within
    // `seconds`.
    int WaitForExit(double seconds = kPatience) { return editor.WaitForExit(seconds); }

    bool RecoveryCopies() const {
        const fs::path folder = root / "work" / "recovery";
        return fs::exists(folder) && !fs::is_empty(folder);
    }

    XKeyboard keys;
    fs::path root;
    fs::path source;
    std::string original;
    std::string className;
    std::string lastTitle;
    ChildProgram editor;
    ChildProgram other;  // another editor on the same source
};

TEST_F(EditWindowTest, MoveAFriendSaveRebuildAndTestPlay) {
    Start();
    ::Window w = WaitForTitle("glorble-edit: 01_01.txt - clean");
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;

    DragFirstFriend(w);
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt * - clean"), 0u) << "last title: " << lastTitle;

    keys.Send(w, "s", true, ControlMask);
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt - clean"), 0u) << "last title: " << lastTitle;
    std::string expected = original;
    expected.replace(expected.find("friend 9 3.0\n"), 13, "friend 10 3\n");
    EXPECT_EQ(ReadFile(source), expected) << "only the friend's line changes";

    // Test play builds the level into the scratch folder and plays it.
    keys.Send(w, "p");
    ASSERT_NE(WaitForTitle("glorble-edit: test play 01_01"), 0u) << "last title: " << lastTitle;
    const fs::path data = root / "work" / "data";
    const std::string built = ReadFile(data / "01" / "01_01.lvl");
    EXPECT_NE(built.find("collectible 10 3\n"), std::string::npos);
    EXPECT_EQ(built.find("collectible 9 3\n"), std::string::npos);
    const std::string report =
        Output("'" + kCheck + "' --data '" + data.string() + "' '" +
               (data / "01" / "01_01.lvl").string() + "' 2>&1; echo status $?");
    EXPECT_NE(report.find("0 errors, 0 warnings"), std::string::npos) << report;
    EXPECT_NE(report.find("status 0"), std::string::npos) << report;
    // The level scene runs: the creature walks right, the camera follows.
    // Drawn once the pixels are not all one colour (a header and more).
    const auto drawn = [](const std::string& shot) {
        return shot.size() > 64 && shot.find_first_not_of(shot.back(), 20) != std::string::npos;
    };
    const std::string before = WaitForShot(w, drawn);
    ASSERT_TRUE(drawn(before)) << "the level was never drawn";
    keys.Send(w, "Right", false);
    const std::string after =
        WaitForShot(w, [&](const std::string& shot) { return drawn(shot) && shot != before; });
    keys.Send(w, "Right", true);
    EXPECT_TRUE(before != after) << "the level did not move";

    keys.Send(w, "Escape");
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt - clean"), 0u) << "last title: " << lastTitle;

    // Shift+P plays from the mouse; the level built in the scratch data keeps
    // the source's spawn.
    keys.Move(w, 200, 150, 0);
    keys.Send(w, "p", true, ShiftMask);
    ASSERT_NE(WaitForTitle("glorble-edit: test play 01_01"), 0u) << "last title: " << lastTitle;
    keys.Send(w, "Escape");
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt - clean"), 0u) << "last title: " << lastTitle;
    EXPECT_NE(ReadFile(data / "01" / "01_01.lvl").find("\nspawn 4.8 3.1\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(data / "mouse")) << "the copy played from the mouse stays behind";

    keys.Send(w, "q", true, ControlMask);
    EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(EditWindowTest, UnsavedChangesSurviveTheWindowsCloseCtrlQAndAKill) {
    const std::string moved = [&] {
        std::string text = original;
        return text.replace(text.find("friend 9 3.0\n"), 13, "friend 10 3\n");
    }();
    const std::string changed = "glorble-edit: 01_01.txt * - clean";

    // The window's close asks; Esc stays; closing again discards.
    Start();
    ::Window w = WaitForTitle("glorble-edit: 01_01.txt - clean");
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;
    DragFirstFriend(w);
    ASSERT_NE(WaitForTitle(changed), 0u) << "last title: " << lastTitle;
    keys.Close(w);
    EXPECT_EQ(WaitForExit(1.5), -1) << "closed with unsaved changes without asking";
    keys.Send(w, "Escape");
    keys.Close(w);
    EXPECT_EQ(WaitForExit(1.5), -1) << "Esc did not cancel the question";
    // Two Ctrl+Q quit whatever else was pressed between them: Ctrl alone, Tab.
    keys.Send(w, "Escape");
    keys.Send(w, "q", true, ControlMask);
    keys.Send(w, "Control_L");
    keys.Send(w, "Tab");
    EXPECT_EQ(WaitForExit(1.0), -1);
    keys.Send(w, "q", true, ControlMask);
    ASSERT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(source), original) << "discarded on the second Ctrl+Q";
    EXPECT_FALSE(RecoveryCopies()) << "a discarded change leaves no recovery copy";

    // Killed mid-edit a few seconds after a change: the change is offered on
    // reopening; the close asks, Ctrl+S saves it and quits.
    Start();
    w = WaitForTitle("glorble-edit: 01_01.txt - clean");
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;
    DragFirstFriend(w);
    ASSERT_NE(WaitForTitle(changed), 0u) << "last title: " << lastTitle;
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the autosave interval
    ASSERT_TRUE(RecoveryCopies());
    editor.Kill();
    EXPECT_EQ(ReadFile(source), original);
    Start();
    w = WaitForTitle(changed);
    ASSERT_NE(w, 0u) << "the change was not offered again; last title: " << lastTitle;
    keys.Close(w);
    EXPECT_EQ(WaitForExit(1.5), -1);
    keys.Send(w, "s", true, ControlMask);
    ASSERT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(source), moved);
    EXPECT_FALSE(RecoveryCopies()) << "saved: the recovery copy goes";
}

// Two friends picked (a click, a Shift+click), E, an offset typed: the source
// changes by exactly the number typed, in one undo step.
TEST_F(EditWindowTest, AnOffsetTypedMovesTheSelectionByExactlyThatMuch) {
    Start();
    ::Window w = WaitForTitle("glorble-edit: 01_01.txt - clean");
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;
    const edit::EditView view = edit::FitView({-1, -9}, {47, 8}, {960, 620});
    const sf::Vector2f first = view.ToScreen({9.0, 3.0});
    const sf::Vector2f second = view.ToScreen({16.5, 1.4});
    keys.Press(w, static_cast<int>(first.x), static_cast<int>(first.y));
    keys.Release(w, static_cast<int>(first.x), static_cast<int>(first.y));
    keys.Send(w, "Shift_L", false);
    keys.Press(w, static_cast<int>(second.x), static_cast<int>(second.y));
    keys.Release(w, static_cast<int>(second.x), static_cast<int>(second.y));
    keys.Send(w, "Shift_L");
    // The offset's x typed over its 0, Tab to y left at 0, Enter.
    keys.Type(w, "e 3 period 5 Tab Return");
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt * - clean"), 0u) << "last title: " << lastTitle;
    keys.Send(w, "s", true, ControlMask);
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt - clean"), 0u) << "last title: " << lastTitle;
    std::string expected = original;
    expected.replace(expected.find("friend 9 3.0\n"), 13, "friend 12.5 3\n");
    expected.replace(expected.find("friend 16.5 1.4\n"), 16, "friend 20 1.4\n");
    EXPECT_EQ(ReadFile(source), expected);
    // One undo step brings both back.
    keys.Send(w, "z", true, ControlMask);
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt * - clean"), 0u) << "last title: " << lastTitle;
    keys.Send(w, "s", true, ControlMask);
    ASSERT_NE(WaitForTitle("glorble-edit: 01_01.txt - clean"), 0u) << "last title: " << lastTitle;
    EXPECT_EQ(ReadFile(source), original);
    keys.Send(w, "q", true, ControlMask);
    EXPECT_EQ(WaitForExit(), 0);
}

// The question to quit, once asked, takes every key until it is answered:
// the keys of editing change nothing behind it.
TEST_F(EditWindowTest, TheQuitQuestionTakesEveryKeyUntilAnswered) {
    const ::Window w = StartWithTheFriendMoved();
    ASSERT_NE(w, 0u);
    keys.Close(w);
    // A move, a delete, an add, a step of the selection, an undo: none of them.
    keys.Type(w, "Down Delete 1 Tab");
    keys.Send(w, "z", true, ControlMask);
    EXPECT_EQ(WaitForExit(1.5), -1) << "a key of editing answered the question";
    keys.Send(w, "s", true, ControlMask);
    ASSERT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(source), Moved(original)) << "a key changed the level behind the question";
    EXPECT_FALSE(RecoveryCopies());
}

// A second editor on a source open in another says so in one line and opens
// no window; it leaves the first one's recovery copy alone, which a reopening
// after the first is killed takes over and offers.
TEST_F(EditWindowTest, ASecondEditorOnTheSameSourceIsRefusedAndTheFirstsWorkKept) {
    const ::Window w = StartWithTheFriendMoved();
    ASSERT_NE(w, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the autosave interval
    ASSERT_TRUE(RecoveryCopies());

    const fs::path said = root / "second.txt";
    Launch(other, said);
    EXPECT_EQ(other.WaitForExit(kPatience), 1) << "the second editor opened";
    const std::string line = ReadFile(said);
    EXPECT_NE(line.find("01_01.txt"), std::string::npos) << line;
    EXPECT_NE(line.find(std::to_string(editor.Pid())), std::string::npos)
        << "names the holder: " << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_TRUE(RecoveryCopies()) << "the second editor took the first one's recovery copy";

    editor.Kill();
    ExpectTheMoveOfferedAndSaved();
}

// A window destroyed under the editor (as a crashing window manager does):
// the change is written for recovery at once, and the editor ends with one
// line of its own and a status that says it failed, not with an X error.
TEST_F(EditWindowTest, AWindowDestroyedUnderTheEditorKeepsTheChange) {
    const fs::path said = root / "said.txt";
    const ::Window w = StartWithTheFriendMoved(said);
    ASSERT_NE(w, 0u);
    Output("xdotool windowclose " + std::to_string(w) + " 2>&1");
    const int status = WaitForExit();
    EXPECT_NE(status, -1) << "the editor went on without its window";
    EXPECT_NE(status, 0);
    EXPECT_LT(status, 128) << "ended by a signal";
    const std::string line = ReadFile(said);
    EXPECT_EQ(line.find("X Error"), std::string::npos) << line;
    EXPECT_NE(line.find("window"), std::string::npos) << line;

    ExpectTheMoveOfferedAndSaved();
}

// Shift held into test play from the mouse and let go there: back in the
// editor a plain click selects one friend alone, and the arrow moves it alone.
TEST_F(EditWindowTest, ShiftLetGoDuringTestPlayIsNotHeldAfterIt) {
    Start();
    ::Window w = WaitForTitle(kClean);
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;
    keys.Move(w, 200, 150, 0);
    keys.Send(w, "Shift_L", false);
    keys.Send(w, "p", true, ShiftMask);
    ASSERT_NE(WaitForTitle("glorble-edit: test play 01_01"), 0u) << "last title: " << lastTitle;
    keys.Send(w, "Shift_L", true, ShiftMask);
    // Esc until the editor is back: one sent while the level still loads
    // may come before the level scene reads keys.
    const auto end = Clock::now() + std::chrono::duration<double>(kPatience);
    ::Window back = 0;
    while (back == 0 && Clock::now() < end) {
        keys.Send(w, "Escape");
        back = WaitForTitle(kClean, 1.0);
    }
    ASSERT_NE(back, 0u) << "last title: " << lastTitle;

    const edit::EditView view = edit::FitView({-1, -9}, {47, 8}, {960, 620});
    for (const edit::Vec at : {edit::Vec{9.0, 3.0}, edit::Vec{16.5, 1.4}}) {
        const sf::Vector2f p = view.ToScreen(at);
        keys.Press(w, static_cast<int>(p.x), static_cast<int>(p.y));
        keys.Release(w, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    keys.Send(w, "Right");
    ASSERT_NE(WaitForTitle(kChanged), 0u) << "last title: " << lastTitle;
    keys.Send(w, "s", true, ControlMask);
    ASSERT_NE(WaitForTitle(kClean), 0u) << "last title: " << lastTitle;
    std::string expected = original;
    expected.replace(expected.find("friend 16.5 1.4\n"), 16, "friend 16.6 1.4\n");
    EXPECT_EQ(ReadFile(source), expected) << "the first friend moved with the second";
    keys.Send(w, "q", true, ControlMask);
    EXPECT_EQ(WaitForExit(), 0);
}

// An earlier session's change the builder refuses (a friend gone: four are
// too few), offered on opening: the level as saved stays drawn under it,
// its physics grey as stale, instead of nothing at all; dropping the change
// draws the saved level as current again.
TEST_F(EditWindowTest, ARecoveredChangeTheBuilderRefusesShowsTheSavedBuildStale) {
    std::string refused = original;
    refused.erase(refused.find("friend 40 0.9\n"), 14);
    ASSERT_TRUE(edit::Recovery(root / "work", source).Write(refused));
    Start();
    const ::Window w = WaitForTitle("glorble-edit: 01_01.txt * - 1 problem");
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;
    // Pixels of the stale grey, opaque: the outlines of the physics pieces.
    // (The editor's own header clashes with X's names: its value, here.)
    const sf::Color staleGrey(150, 150, 150);
    const auto greys = [&](const std::string& png) {
        sf::Image shot;
        if (!shot.loadFromMemory(png.data(), png.size())) {
            return 0u;
        }
        unsigned n = 0;
        for (unsigned y = 0; y < shot.getSize().y; ++y) {
            for (unsigned x = 0; x < shot.getSize().x; ++x) {
                n += shot.getPixel(x, y) == staleGrey ? 1 : 0;
            }
        }
        return n;
    };
    // Beside the outlines over them, at this zoom: some 1500 pixels; the
    // level's pictures alone have under a hundred of that grey.
    constexpr unsigned kPiecesDrawn = 1000;
    constexpr unsigned kPicturesAlone = 300;
    const std::string stale = WaitForShot(
        w, [&](const std::string& shot) { return greys(shot) > kPiecesDrawn; }, "png");
    EXPECT_GT(greys(stale), kPiecesDrawn) << "the saved level's physics is not drawn grey";

    keys.Send(w, "Delete");
    ASSERT_NE(WaitForTitle(kClean), 0u) << "last title: " << lastTitle;
    const std::string current = WaitForShot(
        w, [&](const std::string& shot) { return greys(shot) < kPicturesAlone; }, "png");
    EXPECT_LT(greys(current), kPicturesAlone) << "the source as saved is still drawn stale";
    keys.Send(w, "q", true, ControlMask);
    EXPECT_EQ(WaitForExit(), 0);
}

// The same source saved so, with nothing recovered: there is no good build
// to draw, which the problem list says; the editor goes on and ends as usual.
TEST_F(EditWindowTest, ASavedSourceTheBuilderRefusesOpensAndEnds) {
    std::string refused = original;
    refused.erase(refused.find("friend 40 0.9\n"), 14);
    std::ofstream(source, std::ios::binary | std::ios::trunc) << refused;
    Start();
    const ::Window w = WaitForTitle("glorble-edit: 01_01.txt - 1 problem");
    ASSERT_NE(w, 0u) << "last title: " << lastTitle;
    keys.Send(w, "q", true, ControlMask);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ReadFile(source), refused);
}

}  // namespace
