#pragma once

// The editing session of one source: opening it (or the template), saving
// it, the recovery copy of unsaved changes and the lock that makes that copy
// this session's own, and quitting, with or without the changes.
#include <chrono>
#include <string>

#include "tools/edit/desk.h"
#include "tools/edit/recovery.h"
#include "tools/edit/source_lock.h"

namespace edit {

class Session {
  public:
    explicit Session(Desk& desk);
    // Before any window: the source's lock, or the one line that says who
    // holds it.
    bool Lock(std::string* refusal);
    // The source read into the document (the template when it is missing);
    // true in `recovered` when the unsaved changes of an earlier session
    // were put in as one undoable change.
    bool Open(bool* recovered, std::string* error);
    bool Save();
    // Every pass: unsaved changes copied for recovery every few seconds.
    void Autosave();
    // At once: the window is gone, the process ends.
    void KeepForRecovery();
    std::string RecoveryPath() const { return recovery.Path().string(); }
    // Ends the editor; `discard`: the unsaved changes go with their copy.
    void Leave(bool discard);

  private:
    Desk& desk;
    Recovery recovery;
    SourceLock lock;
    unsigned recoveryRevision = 0;  // the revision the recovery copy holds
    std::chrono::steady_clock::time_point recoveryWritten;
};

}  // namespace edit
