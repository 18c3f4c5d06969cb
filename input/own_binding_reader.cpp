/*
 * Gathers the player's bindings in a table of their own and puts them over the shipped ones only
 * after the last line is read. Messages wait in a buffer meanwhile. A binary line drops both, so
 * the caller's table stays untouched and a single message is written.
 */
#include "input/own_binding_reader.h"

#include <set>
#include <sstream>

#include "input/nearest_name.h"

namespace {

std::vector<std::string> NamesOf(const KeyNameTable& keyNames) {
    std::vector<std::string> names;
    for (const auto& entry : keyNames) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string> NamesOf(const ActionTable& actions) {
    std::vector<std::string> names;
    for (const auto& entry : actions) {
        names.push_back(entry.first);
    }
    return names;
}

// "no key 'spacebar'; did you mean 'space'?"
std::string NoSuch(const std::string& what, const std::string& word,
                   const std::vector<std::string>& names) {
    const std::string near = NearestName(word, names);
    return "no " + what + " '" + word + "'" +
           (near.empty() ? "" : "; did you mean '" + near + "'?");
}

// Text files hold no NUL and no control bytes but tabs and line ends.
bool IsBinary(const std::string& line) {
    for (const char c : line) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would pass for
        // control bytes without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\f' && byte != '\v') {
            return true;
        }
    }
    return false;
}

}  // namespace

void ReadOwnBindings(std::istream& in, const std::string& name, const KeyNameTable& keyNames,
                     ActionTable& actions, std::ostream* problems) {
    // Names come out in map order, so of two equally near ones the hint shows the one that sorts
    // first.
    const std::vector<std::string> keys = NamesOf(keyNames);
    const std::vector<std::string> known = NamesOf(actions);
    std::ostringstream said;
    auto say = [&](int line, const std::string& what) {
        said << "glorble: " << name << ':' << line << ": " << what << '\n';
    };

    ActionTable own;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (IsBinary(text)) {
            // Nothing of it can be trusted: the shipped keys stay, all of them.
            if (problems != nullptr) {
                *problems << "glorble: " << name << ':' << line
                          << ": not a binding file (it holds binary data); the game's own keys "
                             "are used\n";
            }
            return;
        }
        std::istringstream words(text);
        std::string first;
        // A blank line yields no first word. A lone '\r' counts as blank too, so files with CRLF
        // line ends read alike.
        if (!(words >> first) || first.rfind('#', 0) == 0 || first.rfind("//", 0) == 0) {
            continue;
        }
        if (first != "action") {
            const std::string near = NearestName(first, {"action"});
            say(line, near.empty() ? "not a binding: a line reads 'action NAME KEYS', or is a "
                                     "comment beginning with '#'"
                                   : NoSuch("word", first, {"action"}));
            continue;
        }
        std::string action;
        if (!(words >> action)) {
            say(line, "'action' names no action");
            continue;
        }
        // Since unknown actions stop here, the merge at the end replaces existing entries and
        // never adds one.
        if (actions.count(action) == 0) {
            say(line, NoSuch("action", action, known));
            continue;
        }
        std::vector<std::int32_t> codes;
        for (std::string word; words >> word;) {
            const auto key = keyNames.find(word);
            if (key == keyNames.end()) {
                // An unknown key costs only itself: "action jump spacebar w" reports "spacebar"
                // and still binds w.
                say(line, NoSuch("key", word, keys));
            } else {
                codes.push_back(key->second);
            }
        }
        // An empty list must not reach `own`, or the merge would leave the action with no key at
        // all.
        if (codes.empty()) {
            say(line, "no key for '" + action + "': it keeps the game's own keys");
            continue;
        }
        // The list starts empty rather than with the shipped keys: "action jump w" and a later
        // "action jump up" together give w and up, nothing else.
        std::vector<std::int32_t>& bound = own[action];
        bound.insert(bound.end(), codes.begin(), codes.end());
    }
    for (auto& [action, codes] : own) {
        actions[action] = std::move(codes);
    }
    if (problems != nullptr) {
        *problems << said.str();
    }
}
