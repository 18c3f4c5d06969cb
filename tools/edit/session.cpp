/*
 * Ties one level source to its editing document, its recovery copy and its lock. Lock comes first,
 * since Open reads and may remove the recovery copy, which belongs to this session only once the
 * lock is held. After that Autosave, KeepForRecovery, Save and Leave keep the copy in step with
 * the document through recoveryRevision, where 0 stands for no copy known to be on disk.
 */
#include "tools/edit/session.h"

#include "shell/app.h"

namespace edit {

namespace fs = std::filesystem;

namespace {

// How often unsaved changes are copied for recovery: what a crash can lose.
constexpr std::chrono::seconds kAutosaveInterval{3};

fs::path LockPath(const Recovery& recovery) {
    return fs::path(recovery.Path()).replace_extension(".lock");
}

}  // namespace

// The lock's path is derived from the recovery path, so recovery must stay declared before lock in
// the class.
Session::Session(Desk& d)
    : desk(d), recovery(d.setup.scratch, d.setup.source), lock(LockPath(recovery)) {}

bool Session::Lock(std::string* refusal) {
    pid_t holder = 0;
    switch (lock.Take(&holder)) {
        case SourceLock::Outcome::Taken:
        case SourceLock::Outcome::TakenOver:
            return true;
        case SourceLock::Outcome::Held:
            *refusal = desk.setup.source.string() + " is open in another editor (process " +
                       std::to_string(holder) + "): edit it there, or end that one first";
            return false;
        case SourceLock::Outcome::Unwritable:
            break;
    }
    *refusal = "cannot write the lock " + LockPath(recovery).string() +
               ": is the scratch folder writable?";
    return false;
}

bool Session::Open(bool* recovered, std::string* error) {
    LevelDocument& doc = desk.doc;
    *recovered = false;
    if (fs::exists(desk.setup.source)) {
        if (!doc.Load(desk.setup.source.string(), error)) {
            return false;
        }
    } else {
        doc.SetText("");
        doc.Replace(NewLevelTemplate());
        desk.message = "new level from the template: Ctrl+S writes " + desk.setup.source.string();
    }
    // The copy is this session's own from now on (the lock is ours): an
    // earlier session's, if any, is offered.
    const std::optional<std::string> copy = recovery.Read();
    if (!copy) {
        return true;
    }
    // The copy holds nothing the source lacks, so there is nothing to offer.
    if (*copy == doc.Text()) {
        recovery.Remove();
        return true;
    }
    doc.Replace(*copy);
    // The file already holds this text, so Autosave writes again only once the revision moves on.
    recoveryRevision = doc.Revision();
    recoveryWritten = std::chrono::steady_clock::now();
    *recovered = true;
    return true;
}

void Session::Autosave() {
    if (!desk.doc.Modified()) {
        // Reached after an undo back to the saved text, for example: the copy would offer changes
        // that no longer exist.
        if (recoveryRevision != 0) {
            recovery.Remove();
            recoveryRevision = 0;
        }
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (desk.doc.Revision() == recoveryRevision || now - recoveryWritten < kAutosaveInterval) {
        return;
    }
    // A failed write leaves both marks as they were, so the next pass tries again.
    if (recovery.Write(desk.doc.Text())) {
        recoveryRevision = desk.doc.Revision();
        recoveryWritten = now;
    }
}

void Session::KeepForRecovery() {
    if (desk.doc.Modified() && desk.doc.Revision() != recoveryRevision &&
        recovery.Write(desk.doc.Text())) {
        recoveryRevision = desk.doc.Revision();
    }
}

bool Session::Save() {
    std::error_code ec;
    fs::create_directories(desk.setup.source.parent_path(), ec);  // a new level's folder
    std::string error;
    const bool saved = desk.doc.Save(desk.setup.source.string(), &error);
    desk.message = saved ? "saved " + desk.setup.source.string() : error;
    if (saved) {
        recovery.Remove();
        recoveryRevision = 0;
    }
    desk.UpdateTitle();
    return saved;
}

void Session::Leave(bool discard) {
    // The copy goes before the lock is released: afterwards another editor may own a copy at that
    // path.
    if (discard || !desk.doc.Modified()) {
        recovery.Remove();
    }
    lock.Release();
    Quit();
}

}  // namespace edit
