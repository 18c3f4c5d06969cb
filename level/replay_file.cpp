/*
 * Reads replay text into a Replay and writes one back as text. Parse goes line by line, expanding
 * each hold or wait into one Input per update and carrying presses forward to the next of them;
 * Write folds equal updates into runs again. Both use the one table of action names, where a
 * name's place gives its bit. When Parse fails, the Replay keeps whatever was read before the bad
 * line, so pass a fresh one and use it only on true.
 */
#include "level/replay_file.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace replay {

namespace {

// Takes digits only, so a sign or a decimal point fails. The limit of nine digits keeps the value
// at 999999999 or less, which fits an int, so std::stoi cannot throw. On failure *value is left
// alone.
bool ParseCount(const std::string& word, int* value) {
    if (word.empty() || word.size() > 9) {
        return false;
    }
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    *value = std::stoi(word);
    return true;
}

// The action's bit, or 0 for a name that is no level action.
std::uint8_t ActionBit(const std::string& name) {
    const auto& names = ActionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<std::uint8_t>(1u << i);
        }
    }
    return 0;
}

// Each name gets a space in front, so the result can follow a keyword directly: kMoveLeft |
// kMoveUp gives " moveLeft moveUp".
std::string MaskNames(std::uint8_t mask) {
    std::string text;
    const auto& names = ActionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (mask & (1u << i)) {
            text += " " + names[i];
        }
    }
    return text;
}

}  // namespace

const std::vector<std::string>& ActionNames() {
    // The order must match the bits of Action: "jump" at index 4 stands for 1 << 4. A change to
    // one without the other would give replays another meaning.
    static const std::vector<std::string> names = {"moveLeft", "moveRight", "moveUp", "moveDown",
                                                   "jump",     "exit",      "confirm"};
    return names;
}

bool LevelNumbers(const std::string& path, int* chapter, int* number) {
    // The last 12 characters: "0C/0C_0L.lvl".
    if (path.size() < 12) {
        return false;
    }
    // "levels/03/03_02.lvl" leaves "03/03_02.lvl": chapter 3, level 2. "03/04_02.lvl" fails, as
    // the chapter digit must be the same in both places. The outputs are written only after the
    // whole form has matched.
    const std::string tail = path.substr(path.size() - 12);
    const auto digit = [](char c) { return c >= '1' && c <= '9'; };
    if (tail[0] != '0' || !digit(tail[1]) || tail[2] != '/' || tail[3] != '0' ||
        tail[4] != tail[1] || tail[5] != '_' || tail[6] != '0' || !digit(tail[7]) ||
        tail.compare(8, 4, ".lvl") != 0) {
        return false;
    }
    *chapter = tail[1] - '0';
    *number = tail[7] - '0';
    return true;
}

void ResolveNumbers(Replay* replay) {
    // Chapter 0 means no numbers were given. Numbers already set are kept, so calling this again
    // changes nothing.
    if (replay->chapter == 0 && !LevelNumbers(replay->level, &replay->chapter, &replay->number)) {
        replay->chapter = 1;
        replay->number = 1;
    }
}

bool Parse(std::istream& in, Replay* replay, std::string* error) {
    std::string line;
    int lineNumber = 0;
    // Presses wait here for the next hold or wait, whose first update takes them. Several press
    // lines in a row add up to one mask.
    std::uint8_t pendingPresses = 0;
    const auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // A comment may start anywhere in a line, so a level path cannot contain '#'. Nor can it
        // contain spaces, since the line is split into words.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        const std::string& keyword = w[0];
        if (keyword == "level") {
            if (w.size() != 2) {
                return fail("level wants one path");
            }
            replay->level = w[1];
        } else if (keyword == "progress") {
            // Both counts are parsed before their ranges are tested; the order of the || terms
            // matters here.
            if (w.size() != 3 || !ParseCount(w[1], &replay->chapter) ||
                !ParseCount(w[2], &replay->number) || replay->chapter < 1 || replay->chapter > 5 ||
                replay->number < 1 || replay->number > 5) {
                return fail("progress wants a chapter and a level, 1 to 5 each");
            }
        } else if (keyword == "hold" || keyword == "wait") {
            int count = 0;
            if (w.size() < 2 || !ParseCount(w.back(), &count) || count < 1) {
                return fail(keyword + " ends with a number of updates (1 or more)");
            }
            if (keyword == "wait" && w.size() != 2) {
                return fail("wait takes only a number of updates");
            }
            Input input;
            // The last word is the count, so only the words between are actions. A hold with no
            // action, as in "hold 5", comes out the same as "wait 5".
            for (std::size_t i = 1; i + 1 < w.size(); ++i) {
                const std::uint8_t bit = ActionBit(w[i]);
                // ActionBit gives 0 for an unknown name, so misspelled actions and ones that can
                // only be pressed fail the same test.
                if ((bit & kHeldActions) == 0) {
                    return fail("'" + w[i] +
                                "' cannot be held (moveLeft, moveRight, moveUp, moveDown)");
                }
                input.held |= bit;
            }
            for (int i = 0; i < count; ++i) {
                replay->updates.push_back(input);
            }
            // The first of the updates just added: with 10 there before and a count of 3, the
            // index is 13 - 3 = 10. The others keep no presses, so a press arrives once and not in
            // every update of the hold.
            replay->updates[replay->updates.size() - static_cast<std::size_t>(count)].pressed =
                pendingPresses;
            pendingPresses = 0;
        } else if (keyword == "press") {
            if (w.size() < 2) {
                return fail("press wants one or more actions");
            }
            for (std::size_t i = 1; i < w.size(); ++i) {
                const std::uint8_t bit = ActionBit(w[i]);
                if ((bit & kPressedActions) == 0) {
                    return fail("'" + w[i] + "' cannot be pressed (jump, exit, confirm)");
                }
                pendingPresses |= bit;
            }
        } else if (keyword == "expect") {
            // Each expectation has one field, so a repeated one replaces the earlier value. goal
            // and no-goal share a field: the later line wins.
            Expectations& e = replay->expect;
            int value = 0;
            const bool hasValue = w.size() == 3 && ParseCount(w[2], &value);
            if (w.size() == 2 && w[1] == "goal") {
                e.goal = 1;
            } else if (w.size() == 2 && w[1] == "no-goal") {
                e.goal = 0;
            } else if (w.size() == 2 && w[1] == "done") {
                e.done = true;
            } else if (hasValue && w[1] == "friends") {
                e.friends = value;
            } else if (hasValue && w[1] == "deaths") {
                e.deaths = value;
            } else if (hasValue && w[1] == "max-updates") {
                e.maxUpdates = value;
            } else if (hasValue && w[1] == "goal-by") {
                e.goalBy = value;
            } else {
                return fail(
                    "unknown expectation (goal, no-goal, done, friends N, deaths N, "
                    "max-updates N, goal-by N)");
            }
        } else {
            return fail("unknown statement '" + keyword + "'");
        }
    }
    if (pendingPresses != 0) {
        // Presses after the last hold: they arrive in one more update.
        Input input;
        // Nothing is held in this update. Write gives it as a press line and "wait 1", which reads
        // back as the same update.
        input.pressed = pendingPresses;
        replay->updates.push_back(input);
    }
    // Tested only after the last line, because expect lines may stand anywhere in the text.
    if (!replay->expect.Any()) {
        *error = "expects nothing: a replay needs at least one expect line";
        return false;
    }
    return true;
}

bool Load(const std::string& path, Replay* replay, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    if (!Parse(in, replay, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

void Write(std::ostream& out, const Replay& replay) {
    out << "# Glorble replay\n";
    if (!replay.level.empty()) {
        out << "level " << replay.level << "\n";
    }
    // Left out while the chapter is 0, so a reader can still take the numbers from the level's
    // name.
    if (replay.chapter > 0 && replay.number > 0) {
        out << "progress " << replay.chapter << " " << replay.number << "\n";
    }
    const auto& updates = replay.updates;
    for (std::size_t i = 0; i < updates.size();) {
        if (updates[i].pressed != 0) {
            out << "press" << MaskNames(updates[i].pressed) << "\n";
        }
        std::size_t run = 1;
        // An update with presses has to start a run, because Parse gives presses to the first
        // update of a hold. Three updates of moveLeft with a jump in the second become "hold
        // moveLeft 1", "press jump", "hold moveLeft 2".
        while (i + run < updates.size() && updates[i + run].pressed == 0 &&
               updates[i + run].held == updates[i].held) {
            ++run;
        }
        if (updates[i].held == 0) {
            out << "wait " << run << "\n";
        } else {
            out << "hold" << MaskNames(updates[i].held) << " " << run << "\n";
        }
        i += run;
    }
    const Expectations& e = replay.expect;
    if (e.goal == 1) {
        out << "expect goal\n";
    } else if (e.goal == 0) {
        out << "expect no-goal\n";
    }
    if (e.done) {
        out << "expect done\n";
    }
    if (e.friends >= 0) {
        out << "expect friends " << e.friends << "\n";
    }
    if (e.deaths >= 0) {
        out << "expect deaths " << e.deaths << "\n";
    }
    if (e.goalBy >= 0) {
        out << "expect goal-by " << e.goalBy << "\n";
    }
    if (e.maxUpdates >= 0) {
        out << "expect max-updates " << e.maxUpdates << "\n";
    }
}

}  // namespace replay
