#include "tools/check/file_kind.h"

#include <sstream>

#include "level/level_file.h"
#include "tools/edit/statement.h"

namespace {

bool IsLevelKeyword(const std::string& word) {
    for (int k = static_cast<int>(LevelKeyword::Background);
         k <= static_cast<int>(LevelKeyword::Music); ++k) {
        if (word == KeywordName(static_cast<LevelKeyword>(k))) {
            return true;
        }
    }
    return false;
}

bool IsSourceKeyword(const std::string& word) {
    for (edit::Kind kind : edit::AllKinds()) {
        if (word == edit::KindName(kind)) {
            return true;
        }
    }
    return false;
}

}  // namespace

FileKind KindOfFile(const std::string& contents) {
    if (contents.find('\0') != std::string::npos) {
        return FileKind::NotText;
    }
    // A source's first statement, past its comments: a word of its own
    // ("bounds", "friend"), or one both formats share ("spawn") after a
    // comment, which no built level holds.
    bool commented = false;
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        if (first[0] == '#') {
            commented = true;
            continue;
        }
        return IsSourceKeyword(first) && (commented || !IsLevelKeyword(first)) ? FileKind::Source
                                                                               : FileKind::Level;
    }
    return FileKind::Level;
}
