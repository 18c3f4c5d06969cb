/*
 * Finds the replay beside a level and hands it out one update at a time. Load fills the script,
 * Begin goes back to its start, and Input gives the current update until Next moves on; past the
 * end, Input is empty.
 */
#include "level/showing.h"

#include "shell/globals.h"

namespace {

constexpr float kMissingNoteSeconds = 3.0f;

}  // namespace

std::string Showing::ReplayPathFor(const std::string& levelPath) {
    const std::size_t slash = levelPath.find_last_of('/');
    const std::size_t dot = levelPath.find_last_of('.');
    // A dot in a folder name is no extension: "a.b/level" becomes "a.b/level.replay".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? levelPath.substr(0, dot) : levelPath) + ".replay";
}

bool Showing::Load(const std::string& levelPath) {
    // A level without a replay is told so in the window, not on stderr.
    const std::unique_ptr<std::istream> in =
        OpenFound(gameFiles.Find(ReplayPathFor(levelPath), FileSources::IfMissing::SayNothing));
    std::string error;
    // Parsed into a local, so a failed load leaves the earlier script as it was.
    replay::Replay loaded;
    if (!in || !replay::Parse(*in, &loaded, &error)) {
        return false;
    }
    script = std::move(loaded);
    return true;
}

void Showing::Begin() {
    update = 0;
    active = true;
    goalShown = false;
    missing = false;
}

replay::Input Showing::Input() const {
    return InputLeft() ? script.updates[update] : replay::Input{};
}

void Showing::NoteMissing() {
    missing = true;
    missingClock.Restart();
}

bool Showing::MissingNoted() const {
    return missing && missingClock.ElapsedSeconds() < kMissingNoteSeconds;
}

void Showing::Forget() {
    active = false;
    goalShown = false;
    missing = false;
}
