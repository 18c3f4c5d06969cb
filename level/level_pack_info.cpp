/*
 * Turns a LevelPackInfo and a level path into "key value" lines and back. FormatLevelPackInfo
 * writes its fields unchecked, while ParseLevelPackInfo holds each line to the limits and fills
 * the caller's objects as its last step, so a refusal leaves them untouched. The small helpers
 * judge one kind of value and answer true or false; the parser adds the line number and the key to
 * `reason`.
 */
#include "level/level_pack_info.h"

#include <charconv>
#include <set>
#include <sstream>
#include <vector>

#include "level/level_pack_limits.h"
#include "shell/utf8.h"

namespace {

constexpr int kMaxChapter = 5;
constexpr std::size_t kMaxVersionLength = 32;

// Well-formed UTF-8 without control characters: the texts are shown to players.
bool PrintableText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character c = Utf8CharacterAt(text, i);
        // A length of 0 has to end the loop, since `i` would never advance past it. Tabs and
        // carriage returns fall under 0x20, so a record with CRLF line ends is refused at its
        // first line.
        if (c.length == 0 || c.code < 0x20 || (c.code >= 0x7f && c.code < 0xa0)) {
            return false;
        }
        i += c.length;
    }
    return true;
}

bool ReadCount(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // from_chars skips no leading space, takes no '+' and reports overflow through `ec`. It stops
    // at the first non-digit: "12x" reads as 12 but leaves `ptr` short of `end`, so it is refused.
    return result.ec == std::errc() && result.ptr == end && value >= 0;
}

bool VersionText(const std::string& text) {
    if (text.empty() || text.size() > kMaxVersionLength) {
        return false;
    }
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '+' || c == '~';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

bool ReadProof(const std::string& value, LevelPackProof& proof) {
    const std::vector<std::string> words = Words(value);
    // The size test comes first and keeps the indexing in range. "friends 5 goal-update 812 deaths
    // 0" splits into six words, with the numbers at 1, 3 and 5.
    return words.size() == 6 && words[0] == "friends" && ReadCount(words[1], proof.friends) &&
           words[2] == "goal-update" && ReadCount(words[3], proof.goalUpdate) &&
           words[4] == "deaths" && ReadCount(words[5], proof.deaths);
}

}  // namespace

std::string FormatLevelPackInfo(const LevelPackInfo& info, const std::string& levelPath) {
    std::string text = "title " + info.title + "\nauthor " + info.author + "\nlicense " +
                       info.license + "\nchapter " + std::to_string(info.chapter) + "\ngame " +
                       info.gameVersion + "\nlevel " + levelPath + "\n";
    if (info.proof) {
        text += "proof friends " + std::to_string(info.proof->friends) + " goal-update " +
                std::to_string(info.proof->goalUpdate) + " deaths " +
                std::to_string(info.proof->deaths) + "\n";
    }
    return text;
}

bool ParseLevelPackInfo(const std::string& text, LevelPackInfo& info, std::string& levelPath,
                        std::string& reason) {
    if (text.size() > kMaxPackInfoBytes) {
        reason = "the info record is longer than " + std::to_string(kMaxPackInfoBytes) + " bytes";
        return false;
    }
    LevelPackInfo read;
    std::string level;
    std::set<std::string> seen;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; `start` then lands past the end of the text and the
        // loop stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the text.
        ++lineNumber;
        const std::string where = "the info record, line " + std::to_string(lineNumber) + ": ";
        if (line.empty()) {
            continue;
        }
        if (!PrintableText(line)) {
            reason = where + "not printable UTF-8 text";
            return false;
        }
        // Only the first space separates: "title Meadow Walk" gives the value "Meadow Walk". A
        // line without a space is all key, and its empty value fails the check of every known key.
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // `seen` serves twice: here it refuses a repeated key, and after the loop it shows which
        // required keys never came.
        if (!seen.insert(key).second) {
            reason = where + "a second \"" + key + "\"";
            return false;
        }
        // The branches may store a value in `read` before it is known to be good; a false `ok`
        // returns before `read` is copied out.
        bool ok = true;
        if (key == "title" || key == "author" || key == "license") {
            ok = !value.empty() && value.size() <= kMaxPackTextLength;
            (key == "title" ? read.title : key == "author" ? read.author : read.license) = value;
        } else if (key == "chapter") {
            ok = ReadCount(value, read.chapter) && read.chapter >= 1 && read.chapter <= kMaxChapter;
        } else if (key == "game") {
            ok = VersionText(value);
            read.gameVersion = value;
        } else if (key == "level") {
            std::string why;
            // PackPathAllowed also accepts pictures, sounds and replays, hence the extra test for
            // ".lvl". Its explanation in `why` is dropped, and the message says just "bad level".
            ok = PackPathAllowed(value, why) && value.size() > 4 &&
                 value.compare(value.size() - 4, 4, ".lvl") == 0;
            level = value;
        } else if (key == "proof") {
            LevelPackProof proof;
            ok = ReadProof(value, proof);
            read.proof = proof;
        } else {
            reason = where + "unknown key " + PackNameForMessage(key);
            return false;
        }
        if (!ok) {
            reason = where + "bad " + key;
            return false;
        }
    }
    // "proof" is left out because it is optional; LevelPackAllowed later matches it against the
    // carried replay.
    for (const char* key : {"title", "author", "license", "chapter", "game", "level"}) {
        if (seen.count(key) == 0) {
            reason = std::string("the info record has no ") + key;
            return false;
        }
    }
    info = read;
    levelPath = level;
    return true;
}
