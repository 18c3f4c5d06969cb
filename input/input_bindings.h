#pragma once

#include <SFML/Window/Event.hpp>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

// The one table of named actions bound to keys. Scenes ask for actions
// ("jump", "OK"), never for raw keys; binding files say which keys they are.
class InputBindings {
  public:
    // Refills the key-name table, hides the mouse pointer, and appends the
    // bindings of the file to the table (nothing is emptied first).
    void Load(const std::string& path);
    // The reading rules of Load, on a stream (the key-name table must be filled).
    void Read(std::istream& in);
    void Clear();

    // At least one key bound to the action is down in the key-state record.
    bool IsActionDown(const std::string& action) const;
    // The event is a key press of a key bound to the action.
    bool IsActionPressed(const std::string& action, const sf::Event& event) const;

    // Assigns all 59 key names.
    void FillKeyNames();

    std::map<std::string, std::int32_t> keyNames;
    std::map<std::string, std::vector<std::int32_t>> actions;
};

// What the window reports for a key it cannot identify; no key name yields it.
constexpr std::int32_t kUnknownKey = -1;
