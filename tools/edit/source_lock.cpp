#include "tools/edit/source_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace edit {

namespace fs = std::filesystem;

namespace {

// The process the lock names, or 0 when it names none.
pid_t HolderOf(const fs::path& path) {
    std::ifstream in(path);
    long pid = 0;
    return in >> pid && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool Alive(pid_t pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace

bool SourceLock::Create() {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    const bool written = write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
    close(fd);
    if (!written) {
        fs::remove(path);
    }
    return written;
}

SourceLock::Outcome SourceLock::Take(pid_t* holder) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (Create()) {
        held = true;
        return Outcome::Taken;
    }
    const pid_t other = HolderOf(path);
    if (Alive(other) && other != getpid()) {
        *holder = other;
        return Outcome::Held;
    }
    // A dead holder's lock (or one cut short): away with it, and take it
    // anew. Another editor doing the same at once may win instead.
    fs::remove(path, ec);
    if (Create()) {
        held = true;
        return Outcome::TakenOver;
    }
    *holder = HolderOf(path);
    return *holder > 0 ? Outcome::Held : Outcome::Unwritable;
}

void SourceLock::Release() {
    if (held && HolderOf(path) == getpid()) {
        std::error_code ec;
        fs::remove(path, ec);
    }
    held = false;
}

}  // namespace edit
