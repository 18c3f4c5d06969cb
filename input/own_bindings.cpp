/*
 * Chooses between a shipped binding file and the player's file of the same name, and reads the
 * latter over an action table that is already filled. Both steps remember paths for the life of
 * the process, so a file asked for again is looked at again but its problems are told once. Until
 * UseOwnBindings(true) is called, lookups return the shipped path.
 */
#include "input/own_bindings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

bool enabled = false;
std::set<std::string> complainedAbout;
std::set<std::string> checked;  // own files whose problems were named this run

}  // namespace

void UseOwnBindings(bool on) {
    enabled = on;
}

std::string OwnBindingsFolder(const char* xdgConfigHome, const char* home) {
    // XDG_CONFIG_HOME counts only as an absolute path; a relative one is ignored.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return (fs::path(xdgConfigHome) / "glorble").string();
    }
    if (home != nullptr && home[0] != '\0') {
        return (fs::path(home) / ".config" / "glorble").string();
    }
    return "";
}

std::string BindingFileFor(const std::string& path, std::ostream& complaints) {
    if (!enabled) {
        return path;
    }
    const std::string folder =
        OwnBindingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        return path;
    }
    const fs::path own = fs::path(folder) / fs::path(path).filename();
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and is complained
    // about below.
    if (fs::symlink_status(own, error).type() == fs::file_type::not_found) {
        return path;  // none of the player's own: the shipped one, silently
    }
    // On some platforms a folder opens as a stream too, hence the regular-file test first.
    if (fs::is_regular_file(own, error) && std::ifstream(own)) {
        return own.string();
    }
    if (complainedAbout.insert(own.string()).second) {
        complaints << "glorble: cannot read " << own.string() << ", using the game's own " << path
                   << "\n";
    }
    return path;
}

void ReadOwnBindingsOver(const std::string& own, const KeyNameTable& keyNames, ActionTable& actions,
                         std::ostream& problems) {
    std::ifstream in(own);
    const bool first = checked.insert(own).second;
    ReadOwnBindings(in, own, keyNames, actions, first ? &problems : nullptr);
}
