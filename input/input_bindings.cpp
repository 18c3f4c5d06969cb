#include "input/input_bindings.h"

#include <SFML/Window/Keyboard.hpp>
#include <algorithm>
#include <fstream>
#include <limits>

#include "input/key_state.h"
#include "input/own_bindings.h"
#include "shell/globals.h"

static_assert(kUnknownKey == sf::Keyboard::Unknown, "unknown names must match unidentified keys");

namespace {

// Longest stretch of a comment line that is skipped; the rest is read as words.
constexpr std::streamsize kCommentSkip = 1024;

}  // namespace

void InputBindings::FillKeyNames() {
    for (int i = 0; i < 26; ++i) {
        keyNames[std::string(1, static_cast<char>('a' + i))] = sf::Keyboard::A + i;
    }
    for (int i = 0; i < 10; ++i) {
        keyNames[std::string(1, static_cast<char>('0' + i))] = sf::Keyboard::Num0 + i;
    }
    keyNames["tab"] = sf::Keyboard::Tab;
    keyNames["space"] = sf::Keyboard::Space;
    keyNames["enter"] = sf::Keyboard::Enter;
    keyNames["esc"] = sf::Keyboard::Escape;
    keyNames["lshift"] = sf::Keyboard::LShift;
    keyNames["rshift"] = sf::Keyboard::RShift;
    keyNames["lctrl"] = sf::Keyboard::LControl;
    keyNames["rctrl"] = sf::Keyboard::RControl;
    keyNames["lalt"] = sf::Keyboard::LAlt;
    keyNames["ralt"] = sf::Keyboard::RAlt;
    keyNames["`"] = sf::Keyboard::Tilde;
    keyNames["="] = sf::Keyboard::Equal;
    keyNames["-"] = sf::Keyboard::Hyphen;
    keyNames["delete"] = sf::Keyboard::Delete;
    keyNames["\\"] = sf::Keyboard::Backslash;
    keyNames["left"] = sf::Keyboard::Left;
    keyNames["right"] = sf::Keyboard::Right;
    keyNames["up"] = sf::Keyboard::Up;
    keyNames["down"] = sf::Keyboard::Down;
    keyNames[","] = sf::Keyboard::Comma;
    keyNames["."] = sf::Keyboard::Period;
    keyNames["["] = sf::Keyboard::LBracket;
    keyNames["]"] = sf::Keyboard::RBracket;
}

void InputBindings::Load(const std::string& path) {
    FillKeyNames();
    window.setMouseCursorVisible(false);
    const std::string own = BindingFileFor(path);
    if (own == path) {
        std::ifstream in(path);
        if (in) {
            Read(in);
        }
        return;
    }
    // The shipped file as always, then the player's own over what it bound.
    InputBindings shipped;
    shipped.keyNames = keyNames;
    if (std::ifstream in(path); in) {
        shipped.Read(in);
    }
    ReadOwnBindingsOver(own, keyNames, shipped.actions);
    for (const auto& [action, codes] : shipped.actions) {
        std::vector<std::int32_t>& bound = actions[action];
        bound.insert(bound.end(), codes.begin(), codes.end());
    }
}

// The reader keeps three words. Only the word "action" ends a key list, so a
// statement may span lines, and a comment is recognised only where a statement
// may begin: before the first one.
void InputBindings::Read(std::istream& in) {
    std::string keyword;
    std::string actionName;
    std::string word;
    while (in) {
        // After a list that ended on "action", keyword keeps the word that
        // opened the first statement and a new statement begins at once.
        if (word != "action" && !(in >> keyword)) {
            break;
        }
        actionName.clear();
        word.clear();
        if (keyword.rfind("//", 0) == 0 || keyword.rfind("#", 0) == 0) {
            in.ignore(kCommentSkip, '\n');
            continue;
        }
        if (keyword.size() <= 1) {
            continue;
        }
        if (!(in >> actionName)) {
            break;
        }
        while (in >> word) {
            if (word == "action") {
                break;
            }
            const auto name = keyNames.find(word);
            actions[actionName].push_back(name == keyNames.end() ? kUnknownKey : name->second);
        }
    }
}

void InputBindings::Clear() {
    actions.clear();
    keyNames.clear();
}

bool InputBindings::IsActionDown(const std::string& action) const {
    const auto bound = actions.find(action);
    if (bound == actions.end()) {
        return false;
    }
    bool down = false;
    for (const std::int32_t code : bound->second) {
        down = keyState.IsDown(code) || down;
    }
    return down;
}

bool InputBindings::IsActionPressed(const std::string& action, const sf::Event& event) const {
    if (event.type != sf::Event::KeyPressed) {
        return false;
    }
    const auto bound = actions.find(action);
    if (bound == actions.end()) {
        return false;
    }
    const std::vector<std::int32_t>& codes = bound->second;
    return std::find(codes.begin(), codes.end(), static_cast<std::int32_t>(event.key.code)) !=
           codes.end();
}
