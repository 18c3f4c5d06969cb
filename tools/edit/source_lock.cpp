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

// The name and state of a process as the kernel lists them: "" when it is gone.
std::string Stat(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    return stat;
}

// A holder is alive when it is still running this same program: a process
// that has ended but is not yet reaped (a zombie) holds nothing, nor does
// another program that happens to have been given the dead holder's number.
bool Alive(pid_t pid) {
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) {
        return false;
    }
    const std::string theirs = Stat(std::to_string(pid));
    const std::string ours = Stat("self");
    const std::size_t nameEnd = theirs.rfind(") ");
    if (nameEnd == std::string::npos || nameEnd + 2 >= theirs.size()) {
        return true;  // no process listing to ask: take the signal's word
    }
    const bool zombie = theirs[nameEnd + 2] == 'Z';
    const std::string name = theirs.substr(0, nameEnd);
    const std::string ourName = ours.substr(0, ours.rfind(") "));
    return !zombie && name.substr(name.find('(')) == ourName.substr(ourName.find('('));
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
