/*
 * Turns a name from a level or scene into a Found: a path on disk, a pointer to bytes in memory,
 * or nowhere. Without an own place a name passes through as a disk path, unchecked; with one, that
 * place is searched first and the working directory second. Find reads the own place without a
 * lock, so it must be set before other threads look files up; the mutex guards only the set of
 * names already reported.
 */
#include "shell/file_sources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "level/level_pack.h"
#include "level/level_pack_limits.h"

namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw: a path that cannot be examined counts as no regular
// file.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A relative name without "..": it cannot lead out of the folder it is read in.
bool StaysInside(const std::string& name) {
    const fs::path path(name);
    if (name.empty() || path.has_root_path()) {
        return false;
    }
    // Compared part by part: "a/../b" is refused although it would end up inside, while a file
    // called "a..b" passes.
    for (const fs::path& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

FileSources::Found OnDisk(std::string path) {
    FileSources::Found found;
    found.where = FileSources::Found::Where::Disk;
    found.path = std::move(path);
    return found;
}

}  // namespace

void FileSources::SetOwnPlace(OwnPlace place) {
    // Retire must come before the assignment, which would otherwise destroy bytes that a Found
    // still points to. Clearing the names lets the new place report its own missing files.
    Retire();
    own = std::move(place);
    std::lock_guard<std::mutex> lock(namedMutex);
    named.clear();
}

void FileSources::Forget() {
    Retire();
    std::lock_guard<std::mutex> lock(namedMutex);
    named.clear();
}

void FileSources::Retire() {
    if (own.has_value()) {
        // Moving the map keeps each file's bytes where they are.
        retired.push_back(std::move(*own));
        // Moving the value out leaves the optional engaged, so it is emptied here; HasOwnPlace
        // would otherwise stay true.
        own.reset();
    }
}

// Needs an own place. For a pack the name is looked up by its LevelPackKey, so ownNames must hold
// keys there and plain names for a folder.
bool FileSources::IsOwnName(const std::string& name) const {
    return own->ownNames.count(own->kind == OwnPlace::Kind::Pack ? LevelPackKey(name) : name) != 0;
}

std::optional<FileSources::Found> FileSources::FindInOwnPlace(const std::string& name) const {
    if (own->kind == OwnPlace::Kind::Pack) {
        const auto file = own->files.find(LevelPackKey(name));
        if (file == own->files.end()) {
            return std::nullopt;
        }
        Found found;
        found.where = Found::Where::Memory;
        found.bytes = &file->second;
        return found;
    }
    // A loose level's own names are the paths of its file and its replay.
    const fs::path path =
        IsOwnName(name) ? fs::path(name) : fs::path(own->folder) / fs::path(name).filename();
    // A name without a last part, such as "01/", finds nothing.
    if (!fs::path(name).has_filename() || !IsRegularFile(path)) {
        return std::nullopt;
    }
    return OnDisk(path.string());
}

FileSources::Found FileSources::Find(const std::string& name, IfMissing ifMissing) const {
    if (!own) {
        return OnDisk(name);
    }
    if (std::optional<Found> found = FindInOwnPlace(name)) {
        return *found;
    }
    if (!IsOwnName(name) && StaysInside(name) && IsRegularFile(name)) {
        return OnDisk(name);
    }
    if (ifMissing == IfMissing::Name) {
        NameMissing(name);
    }
    return Found{};
}

void FileSources::NameMissing(const std::string& name) const {
    std::lock_guard<std::mutex> lock(namedMutex);
    // The insert succeeds only the first time, so a name looked up again, even from another
    // thread, is not printed twice for the same place.
    if (named.insert(name).second) {
        const char* where = own->kind == OwnPlace::Kind::Pack ? "in the pack" : "beside it";
        // Quoted with its odd bytes escaped: a level may name anything, a
        // terminal's control sequences included.
        std::fprintf(stderr, "glorble: %s names %s, which is neither %s nor in the game's data\n",
                     own->label.c_str(), PackNameForMessage(name).c_str(), where);
    }
}

std::unique_ptr<std::istream> OpenFound(const FileSources::Found& file) {
    switch (file.where) {
        case FileSources::Found::Where::Disk: {
            // Tested after opening because Find does not check that the file exists when there is
            // no own place.
            auto in = std::make_unique<std::ifstream>(file.path);
            if (!*in) {
                return nullptr;
            }
            return in;
        }
        case FileSources::Found::Where::Memory:
            // The string stream copies the bytes, so it does not depend on the pack afterwards.
            return std::make_unique<std::istringstream>(*file.bytes);
        case FileSources::Found::Where::Nowhere:
            break;
    }
    return nullptr;
}
