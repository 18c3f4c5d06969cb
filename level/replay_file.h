#pragma once

// A replay: which level, what the player held and pressed in each update, and
// what the run must show. The text format is described in docs/replay-format.md.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace replay {

// The level's actions, as bits of a mask. The first four are held (steering),
// the last three are pressed (one-shot events).
enum Action : std::uint8_t {
    kMoveLeft = 1 << 0,
    kMoveRight = 1 << 1,
    kMoveUp = 1 << 2,
    kMoveDown = 1 << 3,
    kJump = 1 << 4,
    kExit = 1 << 5,
    kConfirm = 1 << 6,
};
constexpr std::uint8_t kHeldActions = kMoveLeft | kMoveRight | kMoveUp | kMoveDown;
constexpr std::uint8_t kPressedActions = kJump | kExit | kConfirm;

// The action names the level's binding file uses, in bit order.
const std::vector<std::string>& ActionNames();

// What one update gets: the actions held while it runs, and the presses that
// arrive among its events.
struct Input {
    std::uint8_t held = 0;
    std::uint8_t pressed = 0;
    bool operator==(const Input& other) const {
        return held == other.held && pressed == other.pressed;
    }
};

struct Expectations {
    int goal = -1;      // 1: the goal must be reached, 0: it must not, -1: either
    bool done = false;  // the level must be completed (the next one entered)
    int friends = -1;   // friends collected during the run
    int deaths = -1;
    int maxUpdates = -1;  // the run must end within this many updates
    int goalBy = -1;      // the goal must be touched by this update

    // A replay that expects nothing would pass whatever the run did.
    bool Any() const {
        return goal >= 0 || done || friends >= 0 || deaths >= 0 || maxUpdates >= 0 || goalBy >= 0;
    }
};

struct Replay {
    std::string level;  // handed to the level scene as written
    int chapter = 0;    // 0: taken from the level's name ("0C/0C_0L.lvl"), else 1
    int number = 0;
    std::vector<Input> updates;
    Expectations expect;
};

// Reads a replay; false with a "line N: what" message in *error on bad input,
// and false for a replay without any expectation.
bool Parse(std::istream& in, Replay* replay, std::string* error);
bool Load(const std::string& path, Replay* replay, std::string* error);
// Writes the run-length form that Parse reads back.
void Write(std::ostream& out, const Replay& replay);

// Chapter and level from a name of the form "0C/0C_0L.lvl" (any folder before
// it); false when the name has another form.
bool LevelNumbers(const std::string& path, int* chapter, int* number);

// Fills in the chapter and level a replay without a `progress` statement is
// kept under: from its level's name, else 1 1.
void ResolveNumbers(Replay* replay);

}  // namespace replay
