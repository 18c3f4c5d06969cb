// Held and pressed queries as scenes make them: held queries in HandleHeldInput
// (the keys as the previous pass's events left them), pressed queries in
// HandleEvent with the event being handled. Events go through the real main loop.
#include <gtest/gtest.h>
#include <SFML/Window/Keyboard.hpp>

#include <sstream>

#include "input/input_bindings.h"
#include "tests/shell/recording_scene.h"

namespace {

// Asks the queries of each action at the points where scenes ask them.
class ProbeScene : public VZScene {
  public:
    // Members are initialised in the order they are declared, so `actions` must stay above
    // `presses`, which takes its size from it.
    explicit ProbeScene(std::vector<std::string> asked)
        : actions(std::move(asked)), presses(actions.size(), 0) {}
    void Enter(std::string, std::string) override {}
    void Exit() override {}
    void HandleEvent(sf::Event event) override {
        // Counts add up over events and passes; nothing here resets them, so a test that wants
        // them per pass must do so itself.
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (inputBindings.IsActionPressed(actions[i], event)) {
                ++presses[i];
            }
        }
    }
    void HandleHeldInput() override {
        // Rebuilt on each call, so it holds the latest answers alone, and it is empty until the
        // first pass has run.
        down.clear();
        for (const std::string& action : actions) {
            down.push_back(inputBindings.IsActionDown(action));
        }
    }
    void Update() override {}
    void Draw() override {}

    std::vector<std::string> actions;
    std::vector<bool> down;    // at the last HandleHeldInput, one per action
    std::vector<int> presses;  // this pass, one per action
};

// Replaces all the bindings. The text has one action to a line, its name followed by its keys, as
// in "action moveLeft left a".
void Bind(const std::string& text) {
    inputBindings.Clear();
    inputBindings.FillKeyNames();
    std::istringstream in(text);
    inputBindings.Read(in);
}

sf::Event Press(sf::Keyboard::Key code) {
    return KeyEvent(sf::Event::KeyPressed, code);
}
sf::Event Release(sf::Keyboard::Key code) {
    return KeyEvent(sf::Event::KeyReleased, code);
}
// Still an ordinary press of `code`; the modifier flags are all that differs.
sf::Event PressWithAllModifiers(sf::Keyboard::Key code) {
    sf::Event event = Press(code);
    event.key.alt = event.key.control = event.key.shift = event.key.system = true;
    return event;
}

// Other kinds of event whose first field holds the number of the bound key.
std::vector<sf::Event> Lookalikes(sf::Keyboard::Key code) {
    std::vector<sf::Event> events;
    for (const sf::Event::EventType type :
         {sf::Event::TextEntered, sf::Event::MouseButtonPressed, sf::Event::MouseButtonReleased,
          sf::Event::JoystickButtonPressed, sf::Event::JoystickMoved, sf::Event::Resized,
          sf::Event::GainedFocus, sf::Event::MouseMoved}) {
        // The payloads of sf::Event share one union, so a query that read the key code without
        // first checking the event's type would take these for presses of the bound key.
        events.push_back(KeyEvent(type, code));
    }
    return events;
}

// One row of the table. The three vectors run in parallel and need one entry for each pass, since
// the results are compared whole, length included.
struct QueryCase {
    const char* name;
    const char* bindings;
    const char* action;
    std::vector<std::vector<sf::Event>> passes;  // the events of each pass
    std::vector<bool> downAfter;                 // held, as the next pass sees it
    std::vector<int> pressesIn;                  // presses answered in each pass
};

// Presses count events, while held answers give the state left after them. In
// LosingTheFocusReleasesEverything the first pass has two presses and answers 2; the lost focus
// then reads as up, regaining it does not bring the keys back, and a new press of A does.
const QueryCase kQueryCases[] = {
    {"HeldAcrossPasses",
     "action jump space",
     "jump",
     {{Press(sf::Keyboard::Space)}, {}, {}},
     {true, true, true},
     {1, 0, 0}},
    {"PressedAndReleasedInOnePassReadsUp",
     "action jump space",
     "jump",
     {{Press(sf::Keyboard::Space), Release(sf::Keyboard::Space)}, {}},
     {false, false},
     {1, 0}},
    {"ReleasingOneOfTwoKeysLeavesTheActionDown",
     "action moveLeft left a",
     "moveLeft",
     {{Press(sf::Keyboard::Left)},
      {Press(sf::Keyboard::A)},
      {Release(sf::Keyboard::Left)},
      {Release(sf::Keyboard::A)}},
     {true, true, true, false},
     {1, 1, 0, 0}},
    {"LosingTheFocusReleasesEverything",
     "action moveLeft left a",
     "moveLeft",
     {{Press(sf::Keyboard::Left), Press(sf::Keyboard::A)},
      {PlainEvent(sf::Event::LostFocus)},
      {PlainEvent(sf::Event::GainedFocus)},
      {Press(sf::Keyboard::A)}},
     {true, false, false, true},
     {2, 0, 0, 1}},
    {"AReleaseIsNotAPress",
     "action jump space",
     "jump",
     {{Release(sf::Keyboard::Space)}},
     {false},
     {0}},
    {"ModifiersPlayNoPart",
     "action jump space",
     "jump",
     {{PressWithAllModifiers(sf::Keyboard::Space)}},
     {true},
     {1}},
    {"AnUnknownNameMatchesUnidentifiedKeysOnly",
     "action jump f1",
     "jump",
     {{Press(sf::Keyboard::Unknown)}, {Release(sf::Keyboard::Unknown)}, {Press(sf::Keyboard::F1)}},
     {true, false, false},
     {1, 0, 0}},
    {"AnActionWithoutKeysIsNeverDownOrPressed",
     "action exit esc",
     "jump",
     {{Press(sf::Keyboard::Space), Press(sf::Keyboard::Escape), Press(sf::Keyboard::Unknown)}},
     {false},
     {0}},
    {"OtherEventsAreNotPresses",
     "action jump space",
     "jump",
     {Lookalikes(sf::Keyboard::Space)},
     {false},
     {0}},
    {"CodesOutsideTheKeyboardAreIgnored",
     "action jump space",
     "jump",
     {{Press(static_cast<sf::Keyboard::Key>(sf::Keyboard::KeyCount)),
       Press(static_cast<sf::Keyboard::Key>(-7))}},
     {false},
     {0}},
};

// The bindings and the scene stack are globals, so they are reset on both sides of a test: neither
// an earlier test's state nor this one's can leak across.
class ActionQueryTest : public ::testing::TestWithParam<QueryCase> {
  protected:
    void SetUp() override {
        ResetShell();
        inputBindings.Clear();
    }
    void TearDown() override {
        ResetShell();
        inputBindings.Clear();
    }
};

TEST_P(ActionQueryTest, DownAndPressedPassByPass) {
    const QueryCase& c = GetParam();
    Bind(c.bindings);
    ProbeScene scene({c.action});
    sceneStack.Push(scene, "", "");

    std::vector<bool> downAfter;
    std::vector<int> pressesIn;
    for (const std::vector<sf::Event>& events : c.passes) {
        // Starting again from zero makes the count belong to this pass; the single entry matches
        // the single action the scene was given.
        scene.presses = {0};
        for (const sf::Event& event : events) {
            InjectEvent(event);
        }
        // This pass asks for held input before it takes the injected events, so scene.down is
        // still the old state here, while the presses are already counted.
        RunPass(appState);
        pressesIn.push_back(scene.presses[0]);
        RunPass(appState);  // an empty pass whose held input reads the result
        // Filled by the empty pass just run, which added no presses because it had no events.
        downAfter.push_back(scene.down[0]);
    }
    EXPECT_EQ(downAfter, c.downAfter);
    EXPECT_EQ(pressesIn, c.pressesIn);
}

// The name of the row becomes part of the test's name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Queries, ActionQueryTest, ::testing::ValuesIn(kQueryCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Pins down the order within a pass that the table test relies on when it runs an empty pass after
// each real one.
TEST_F(ActionQueryTest, HeldInputSeesOnlyThePreviousPassesEvents) {
    Bind("action jump space");
    ProbeScene scene({"jump"});
    sceneStack.Push(scene, "", "");
    InjectEvent(Press(sf::Keyboard::Space));
    RunPass(appState);
    EXPECT_EQ(scene.down, std::vector<bool>{false});  // asked before the press was taken
    RunPass(appState);
    EXPECT_EQ(scene.down, std::vector<bool>{true});
}

// A is the second key of both Left and Up, so one press must answer for the two of them, while
// Down, bound to other keys, stays untouched.
TEST_F(ActionQueryTest, AKeyBoundToTwoActionsAnswersForBoth) {
    Bind("action Left left a\naction Up up a\naction Down down s");
    ProbeScene scene({"Left", "Up", "Down"});
    sceneStack.Push(scene, "", "");
    InjectEvent(Press(sf::Keyboard::A));
    RunPass(appState);
    // The second pass lets held input see the key. It brings no events, so the press counts remain
    // those of the first.
    RunPass(appState);
    EXPECT_EQ(scene.presses, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(scene.down, (std::vector<bool>{true, true, false}));
}

}  // namespace
