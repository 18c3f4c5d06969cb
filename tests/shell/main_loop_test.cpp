// One pass of the main loop with scenes of the test's own and injected events:
// the order of the calls, which scene gets the events, pausing, the end of the
// run, the shell's volume keys and the measured frame time.
#include <gtest/gtest.h>
#include <SFML/Audio/Listener.hpp>

#include <cmath>

#include "tests/shell/recording_scene.h"

namespace {

// Views hold floats: 600 / 1280 scaled back up is off by a rounding step.
::testing::AssertionResult SizeIs(const sf::View& view, float width, float height) {
    const sf::Vector2f size = view.getSize();
    // Scaling 600 / 1280 up to a width of 3072 gives a height of 1440 only up to rounding, so each
    // side may be off by less than 0.01.
    if (std::abs(size.x - width) < 0.01f && std::abs(size.y - height) < 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "size " << size.x << " x " << size.y;
}

// Puts menu alone on the real global stack before each test; level stands by for tests that push
// it. Both write to one log, so calls across scenes compare as a single list.
class MainLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetShell();
        sceneStack.Push(menu, "01/01_01.lvl", "Game/menu.input");
        // Push has already logged menu's Enter; clearing here leaves only the calls the test
        // itself causes.
        log.clear();
    }
    // The stack is global and still refers to the fixture's scenes, so it is emptied while they
    // are alive.
    void TearDown() override { ResetShell(); }

    std::vector<std::string> log;
    RecordingScene menu{"menu", &log};
    RecordingScene level{"level", &log};
};

TEST_F(MainLoopTest, HeldInputThenEventsThenUpdateThenDraw) {
    // The scene sees each event before the shell acts on it.
    std::vector<float> volumeSeen;
    std::vector<sf::Vector2f> cameraSeen;
    // Samples the shell's state from inside the handler, so a change made by one event shows up
    // first in the sample of the next.
    menu.onEvent = [&](const sf::Event&) {
        volumeSeen.push_back(soundCache.globalVolume);
        cameraSeen.push_back(menu.camera.screenView.getSize());
    };
    soundCache.globalVolume = 40.0f;
    sf::Listener::setGlobalVolume(40.0f);
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::RBracket));
    InjectEvent(SizeEvent(1280, 600));

    RunPass(appState);

    const std::vector<std::string> expected = {"menu.HandleHeldInput",
                                               "menu.HandleEvent KeyPressed 0",
                                               "menu.HandleEvent KeyPressed 47",
                                               "menu.HandleEvent Resized",
                                               "menu.Update",
                                               "menu.Draw"};
    EXPECT_EQ(log, expected);
    ASSERT_EQ(volumeSeen.size(), 3u);
    EXPECT_EQ(volumeSeen[1], 40.0f);
    EXPECT_EQ(volumeSeen[2], 45.0f);
    EXPECT_EQ(cameraSeen[2], sf::Vector2f(1000.0f, 1000.0f));
    // The 1280 x 600 window is scaled by 2.4: 1280 * 2.4 = 3072 and 600 * 2.4 = 1440. The handler
    // still saw SFML's default view of 1000 x 1000.
    EXPECT_TRUE(SizeIs(menu.camera.screenView, 3072.0f, 1440.0f));
}

TEST_F(MainLoopTest, EventsAfterAPushGoToTheNewTop) {
    menu.onEvent = [&](const sf::Event&) {
        sceneStack.Push(level, "01/01_01.lvl", "Game/level.input");
    };
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::B));
    InjectEvent(SizeEvent(1280, 600));

    RunPass(appState);

    // The top of the stack is taken anew for each event and for the update and draw, so menu,
    // which began the pass, is neither updated nor drawn in it. The @2 shows that level was
    // already on the stack when its Enter ran.
    const std::vector<std::string> expected = {"menu.HandleHeldInput",
                                               "menu.HandleEvent KeyPressed 0",
                                               "level.Enter(01/01_01.lvl, Game/level.input)@2",
                                               "level.HandleEvent KeyPressed 1",
                                               "level.HandleEvent Resized",
                                               "level.Update",
                                               "level.Draw"};
    EXPECT_EQ(log, expected);
    // The shell resizes the camera of the scene on top, not the covered one.
    EXPECT_TRUE(SizeIs(level.camera.screenView, 3072.0f, 1440.0f));
    EXPECT_TRUE(SizeIs(menu.camera.screenView, 1000.0f, 1000.0f));
}

TEST_F(MainLoopTest, APausedSceneIsOnlyDrawnAndItsEventsWait) {
    menu.Pause();
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    // Two passes, to show that the key press stays queued and is not dropped along the way.
    RunPass(appState);
    RunPass(appState);
    EXPECT_EQ(log, (std::vector<std::string>{"menu.Draw", "menu.Draw"}));

    log.clear();
    menu.Resume();
    RunPass(appState);
    const std::vector<std::string> expected = {
        "menu.HandleHeldInput", "menu.HandleEvent KeyPressed 0", "menu.Update", "menu.Draw"};
    EXPECT_EQ(log, expected);
}

// A pause takes effect within the running pass: the events are followed by no update, while
// drawing goes on regardless.
TEST_F(MainLoopTest, ASceneThatPausesItselfDuringItsEventsGetsNoUpdate) {
    menu.onEvent = [&](const sf::Event&) { menu.Pause(); };
    InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
    RunPass(appState);
    const std::vector<std::string> expected = {"menu.HandleHeldInput",
                                               "menu.HandleEvent KeyPressed 0", "menu.Draw"};
    EXPECT_EQ(log, expected);
}

// One way for the run to end in the middle of a pass. arrange sets menu's hooks and queues events
// beforehand; expectedCalls is the full log, so a call too many fails as well.
struct QuitCase {
    const char* name;
    std::function<void(RecordingScene&)> arrange;
    std::vector<std::string> expectedCalls;
};

const QuitCase kQuitCases[] = {
    {"WindowClosed",
     [](RecordingScene&) {
         InjectEvent(PlainEvent(sf::Event::Closed));
         // Queued behind the closing event: its absence from the expected calls shows that the
         // remaining events are not delivered.
         InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
     },
     {"menu.HandleHeldInput", "menu.HandleEvent Closed"}},
    {"LastScenePoppedFromAnEvent",
     [](RecordingScene& menu) {
         menu.onEvent = [](const sf::Event&) { sceneStack.Pop(); };
         InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape));
         InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
     },
     {"menu.HandleHeldInput", "menu.HandleEvent KeyPressed 36"}},
    {"LastScenePoppedFromUpdate",
     [](RecordingScene& menu) { menu.onUpdate = [] { sceneStack.Pop(); }; },
     {"menu.HandleHeldInput", "menu.Update"}},
    {"LastScenePoppedFromHeldInput",
     [](RecordingScene& menu) {
         // Held input comes first in a pass, so here not even the first queued event is delivered.
         menu.onHeldInput = [] { sceneStack.Pop(); };
         InjectEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::A));
     },
     {"menu.HandleHeldInput"}},
};

class QuitTest : public MainLoopTest, public ::testing::WithParamInterface<QuitCase> {};

// Once the run has ended the caches are empty, so nothing more of that pass
// may run: no further event, no update, no draw.
TEST_P(QuitTest, NothingRunsAfterTheRunEnds) {
    // Without something cached first, the zero sizes checked below would hold even if the end of
    // the run cleared nothing.
    GetImage("no-such-picture.png");
    GetSoundBuffer("no-such-sound.wav");
    GetParam().arrange(menu);

    RunPass(appState);

    EXPECT_EQ(log, GetParam().expectedCalls);
    EXPECT_FALSE(appState.running);
    EXPECT_EQ(imageCache.Size(), 0u);
    EXPECT_EQ(soundCache.Size(), 0u);
    EXPECT_EQ(sceneStack.Size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EndOfRun, QuitTest, ::testing::ValuesIn(kQuitCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct VolumeCase {
    const char* name;
    std::vector<sf::Event> events;
    float expectedVolume;
};

std::vector<sf::Event> Repeat(sf::Event event, int times) {
    return std::vector<sf::Event>(static_cast<std::size_t>(times), event);
}

// Events of other kinds whose first field holds the number of a shell key.
std::vector<sf::Event> LookalikeEvents() {
    std::vector<sf::Event> events;
    for (const sf::Event::EventType type :
         {sf::Event::KeyReleased, sf::Event::TextEntered, sf::Event::MouseButtonPressed,
          sf::Event::JoystickButtonPressed, sf::Event::JoystickMoved, sf::Event::MouseWheelScrolled,
          sf::Event::GainedFocus}) {
        // sf::Event is a union, so the code KeyEvent writes can also be read as a character or a
        // button number. Seven types times three keys make 21 events that look like shell keys to
        // code that does not check the type.
        for (const sf::Keyboard::Key code :
             {sf::Keyboard::RBracket, sf::Keyboard::LBracket, sf::Keyboard::F}) {
            events.push_back(KeyEvent(type, code));
        }
    }
    return events;
}

// Defined before the table that copies them, since these objects are built at run time in the
// order written here.
const sf::Event kRaise = KeyEvent(sf::Event::KeyPressed, sf::Keyboard::RBracket);
const sf::Event kLower = KeyEvent(sf::Event::KeyPressed, sf::Keyboard::LBracket);

// Starting from 40 in steps of 5, 12 raises add 60 and just reach 100, and 8 lowers take away 40
// and just reach 0; the longer runs must stay at those ends. Three down and one up give 40 - 15 +
// 5 = 30.
const VolumeCase kVolumeCases[] = {
    {"OneRaise", {kRaise}, 45.0f},
    {"TwelveRaisesReachTheTop", Repeat(kRaise, 12), 100.0f},
    {"RaisingAtTheTopDoesNothing", Repeat(kRaise, 15), 100.0f},
    {"EightLowersReachSilence", Repeat(kLower, 8), 0.0f},
    {"LoweringAtSilenceDoesNothing", Repeat(kLower, 11), 0.0f},
    {"DownThenUpAgain", {kLower, kLower, kLower, kRaise}, 30.0f},
    {"OnlyPressesCount", LookalikeEvents(), 40.0f},
};

class VolumeTest : public MainLoopTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, VolumeAfterTheEvents) {
    // What StartUp leaves.
    soundCache.globalVolume = 40.0f;
    // SFML's listener holds a volume of its own, checked beside the cache's, so both start at the
    // same value.
    sf::Listener::setGlobalVolume(40.0f);
    for (const sf::Event& event : GetParam().events) {
        InjectEvent(event);
    }

    RunPass(appState);

    EXPECT_EQ(soundCache.globalVolume, GetParam().expectedVolume);
    EXPECT_EQ(sf::Listener::getGlobalVolume(), GetParam().expectedVolume);
    EXPECT_FALSE(appState.fullScreen);
}

INSTANTIATE_TEST_SUITE_P(ShellKeys, VolumeTest, ::testing::ValuesIn(kVolumeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// frameTime is the length of the previous unpaused pass, from one restart of
// the frame clock to the next, drawing included; a paused stretch counts too.
TEST_F(MainLoopTest, FrameTimeIsTheLengthOfThePreviousPass) {
    struct Pass {
        double updateSeconds;
        double drawSeconds;
        bool paused;
    };
    // Binary fractions, which floats hold and add exactly, so the sums below can be compared
    // without a tolerance.
    const Pass passes[] = {
        {0.25, 0.5, false}, {0.125, 0.0, false}, {0.0, 1.0, true}, {0.0625, 0.0, false}};
    std::vector<float> seenInUpdate;
    std::vector<float> seenInDraw;
    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    menu.onUpdate = [&] {
        seenInUpdate.push_back(frameTime);
        gametime::Advance(updateSeconds);
    };
    menu.onDraw = [&] {
        seenInDraw.push_back(frameTime);
        gametime::Advance(drawSeconds);
    };
    for (const Pass& pass : passes) {
        updateSeconds = pass.updateSeconds;
        drawSeconds = pass.drawSeconds;
        if (pass.paused) {
            menu.Pause();
        } else {
            menu.Resume();
        }
        RunPass(appState);
    }

    // The clock restarts between update and draw, so a draw already sees the time its own pass's
    // update took. In the second pass 0.5 of drawing plus 0.125 of update gives 0.625. The paused
    // third pass has no update and keeps 0.625; its 1.0 of drawing plus 0.0625 makes 1.0625 in the
    // fourth.
    EXPECT_EQ(seenInUpdate, (std::vector<float>{0.0f, 0.25f, 0.625f}));
    EXPECT_EQ(seenInDraw, (std::vector<float>{0.25f, 0.625f, 0.625f, 1.0625f}));
}

}  // namespace
