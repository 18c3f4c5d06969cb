/*
 * Puts the choice between recovered changes and the saved source to the user and goes over to
 * editing once it is answered. The constructor announces the offer, a key press answers it, and
 * drawing shows the bar and the question.
 */
#include "tools/edit/recovery_offer.h"

#include "tools/edit/commands.h"
#include "tools/edit/quit_question.h"

namespace edit {

RecoveryOffer::RecoveryOffer(Desk& d, ModeSwitch& m) : desk(d), modes(m) {
    desk.message =
        "recovered the unsaved changes of an earlier session: Enter keeps them, Delete shows "
        "the source as saved";
    desk.AfterChange();
}

void RecoveryOffer::Key(const sf::Event::KeyEvent& key) {
    // A key with no command in this mode counts as Help, which falls to the default case and
    // leaves the offer standing.
    switch (CommandFor(key, Mode::Offer).value_or(Command::Help)) {
        case Command::KeepRecovered:
            desk.message = "the recovered changes are kept: Ctrl+S saves them";
            modes.Edit();
            break;
        case Command::DropRecovered:
            // A single undo is enough, as the recovered text is one change.
            desk.UndoOrRedo(true);
            desk.message = "the source as saved: Ctrl+Y brings the recovered changes again";
            modes.Edit();
            break;
        default:
            break;  // the offer waits for an answer
    }
}

void RecoveryOffer::DrawScreen(sf::RenderTarget& target) const {
    desk.DrawBar(target, "", desk.message, sf::Color(255, 230, 140));
    DrawQuestion(desk, target,
                 {"Unsaved changes of an earlier session were recovered",
                  "Enter: keep them (they are not saved yet)",
                  "Delete: the source as saved (Ctrl+Y brings them again)"});
}

}  // namespace edit
