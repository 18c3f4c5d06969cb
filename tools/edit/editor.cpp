#include "tools/edit/editor.h"

#include <SFML/System/Sleep.hpp>
#include <chrono>
#include <cstdio>

#include "shell/app.h"
#include "shell/display.h"
#include "shell/globals.h"
#include "tools/edit/play_mode.h"
#include "tools/edit/quit_question.h"
#include "tools/edit/recovery_offer.h"

namespace edit {

namespace {

// An idle editor looks for events this often, and draws at least this often.
const sf::Time kIdleWait = sf::milliseconds(10);
constexpr std::chrono::milliseconds kRedrawInterval{500};

// Ended by a window destroyed under it: not a success, and not a crash.
constexpr int kWindowLostStatus = 3;

bool IsKey(const sf::Event::KeyEvent& key, sf::Keyboard::Key a, sf::Keyboard::Key b) {
    return key.code == a || key.code == b;
}

}  // namespace

Editor::Editor(EditorSetup setup)
    : desk(std::move(setup)), session(desk), editing(desk, session, *this) {}

void Editor::Enter(std::unique_ptr<EditorMode> next) {
    incoming = std::move(next);
    switching = true;
}

void Editor::Edit() {
    incoming.reset();
    switching = true;
}

void Editor::AskToQuit() {
    if (desk.doc.Modified()) {
        Enter(std::make_unique<QuitQuestion>(desk, session, *this));
    } else {
        session.Leave(false);
    }
}

void Editor::Play(bool fromMouse) {
    Enter(std::make_unique<TestPlayMode>(desk, *this, fromMouse));
}

void Editor::Switch() {
    if (!switching) {
        return;
    }
    switching = false;
    // A drag under way ends with the mode it began in.
    desk.grab = Grab{};
    editing.showHelp = false;
    other = std::move(incoming);
}

int Editor::Run() {
    CatchWindowLoss();
    std::string error;
    bool recovered = false;
    if (!session.Open(&recovered, &error) || !desk.Prepare(&error)) {
        std::fprintf(stderr, "glorble-edit: %s\n", error.c_str());
        return 1;
    }
    if (!desk.font.loadFromFile(desk.setup.font)) {
        std::fprintf(stderr, "glorble-edit: cannot read the font %s\n", desk.setup.font.c_str());
        return 1;
    }
    if (recovered) {
        Enter(std::make_unique<RecoveryOffer>(desk, *this));
        Switch();
    }
    // The picture changes only with an event or a check's result: an idle
    // editor waits for them instead of drawing the same frame again and
    // again. Now and then it draws anyway, for a window uncovered meanwhile.
    auto drawn = std::chrono::steady_clock::now();
    bool changed = true;
    while (appState.running && window.isOpen()) {
        for (sf::Event event; appState.running && window.pollEvent(event);) {
            HandleEvent(event);
            Switch();
            changed = true;
        }
        if (WindowLost()) {
            session.KeepForRecovery();
            desk.checks.Cancel();
            std::fprintf(stderr, "glorble-edit: the window was destroyed from outside; %s\n",
                         desk.doc.Modified()
                             ? ("the unsaved changes wait in " + session.RecoveryPath() +
                                " and are offered when the source is opened again")
                                   .c_str()
                             : "nothing was unsaved");
            return kWindowLostStatus;
        }
        if (!appState.running) {
            break;
        }
        Live().Pass();
        Switch();
        changed = desk.PollChecks() || changed;
        session.Autosave();
        const auto now = std::chrono::steady_clock::now();
        if (changed || now - drawn >= kRedrawInterval) {
            Draw();
            drawn = now;
            changed = false;
        } else {
            sf::sleep(kIdleWait);
        }
    }
    desk.checks.Cancel();
    return 0;
}

void Editor::HandleEvent(const sf::Event& event) {
    EditorMode& mode = Live();
    switch (event.type) {
        case sf::Event::Closed:
            mode.Closed();
            break;
        case sf::Event::GainedFocus:
            // Keys let go in another window never come here as releases.
            desk.ReadModifiers();
            break;
        case sf::Event::TextEntered:
            mode.Text(event.text.unicode);
            break;
        case sf::Event::Resized:
            desk.view.size = {event.size.width, event.size.height};
            break;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            // Held from the events, not the keyboard's state: the window's
            // events are all that counts (and all that a test can send).
            if (IsKey(event.key, sf::Keyboard::LControl, sf::Keyboard::RControl)) {
                desk.ctrlHeld = event.type == sf::Event::KeyPressed;
            }
            if (IsKey(event.key, sf::Keyboard::LShift, sf::Keyboard::RShift)) {
                desk.shiftHeld = event.type == sf::Event::KeyPressed;
            }
            if (event.type == sf::Event::KeyPressed) {
                mode.Key(event.key);
            }
            break;
        case sf::Event::MouseButtonPressed:
            desk.mouse = {static_cast<float>(event.mouseButton.x),
                          static_cast<float>(event.mouseButton.y)};
            mode.MousePressed(event.mouseButton);
            break;
        case sf::Event::MouseMoved: {
            const sf::Vector2f at(static_cast<float>(event.mouseMove.x),
                                  static_cast<float>(event.mouseMove.y));
            mode.MouseMoved(at);
            desk.mouse = at;
            break;
        }
        case sf::Event::MouseButtonReleased:
            desk.mouse = {static_cast<float>(event.mouseButton.x),
                          static_cast<float>(event.mouseButton.y)};
            mode.MouseReleased();
            break;
        case sf::Event::MouseWheelScrolled:
            mode.Wheel({static_cast<float>(event.mouseWheelScroll.x),
                        static_cast<float>(event.mouseWheelScroll.y)},
                       event.mouseWheelScroll.delta);
            break;
        default:
            break;
    }
}

void Editor::Draw() {
    desk.Draw(window);
    Live().DrawScreen(window);
    window.display();
}

}  // namespace edit
