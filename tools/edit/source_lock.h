#pragma once

// Which editor has a source open: a small file beside its recovery copy that
// names the holder's process. A second editor on the same source finds it and
// stays out (each session's recovery copy is its own); the lock of a holder
// that died (killed, crashed) is taken over, and its recovery copy with it.
#include <sys/types.h>
#include <filesystem>

namespace edit {

class SourceLock {
  public:
    // Unwritable: no lock could be written at all (a folder not ours).
    enum class Outcome { Taken, TakenOver, Held, Unwritable };

    explicit SourceLock(std::filesystem::path file) : path(std::move(file)) {}
    ~SourceLock() { Release(); }
    SourceLock(const SourceLock&) = delete;
    SourceLock& operator=(const SourceLock&) = delete;

    // Held: another live process holds it; `holder` names it.
    Outcome Take(pid_t* holder);
    // Removes the lock if this process holds it.
    void Release();

  private:
    // Created only if missing: of two editors starting at once, one wins.
    bool Create();

    std::filesystem::path path;
    bool held = false;
};

}  // namespace edit
