/*
 * Keeps one recovery file per source, its path fixed at construction and shared by writing,
 * reading and removing. Writing goes to a side file that is renamed over the old copy only once
 * its text is flushed.
 */
#include "tools/edit/recovery.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace edit {

namespace fs = std::filesystem;

namespace {

// FNV-1a: the same name for the same path in every run.
std::string PathHash(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

Recovery::Recovery(const fs::path& scratch, const fs::path& source) {
    // Made absolute and normalised first, so that a/../b.txt and b.txt opened from one folder
    // share one copy.
    const fs::path whole = fs::absolute(source).lexically_normal();
    path =
        scratch / "recovery" / (source.stem().string() + "-" + PathHash(whole.string()) + ".txt");
}

bool Recovery::Write(const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out || !(out << text) || !out.flush()) {
            return false;
        }
    }
    // The block above has closed the stream, so the file is complete before it takes the copy's
    // name.
    fs::rename(partial, path, ec);
    return !ec;
}

std::optional<std::string> Recovery::Read() const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Recovery::Remove() {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace edit
