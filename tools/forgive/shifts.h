#pragma once

// The moments of a replay that a person has to hit, and the same replay with
// one of them moved: a jump press, or the start or end of a span in which a
// steering key is held down.
#include <cstdint>
#include <string>
#include <vector>

#include "level/replay_file.h"

namespace forgive {

struct Moment {
    enum Kind { kPress, kSpan } kind = kPress;
    int start = 0;         // the press's update, or the span's first update
    int end = 0;           // one past the span's last update (a press: start + 1)
    std::uint8_t bit = 0;  // the action pressed or held
};

// Every jump press, then every span of every steering key, in update order.
std::vector<Moment> MomentsOf(const std::vector<replay::Input>& updates);

// Which edge of a moment moves: a press has only its start.
enum class Edge { kStart, kEnd };

// The updates with one moment's edge moved by `shift` updates (negative:
// earlier). A press lands on its new update (update 0 at the earliest). A span
// keeps at least one update, and its keys stay down past the replay's end when
// its end moves there.
std::vector<replay::Input> Shifted(const std::vector<replay::Input>& updates, const Moment& moment,
                                   Edge edge, int shift);

// "press 285" or "span moveRight 80-219", for the report.
std::string Describe(const Moment& moment);

}  // namespace forgive
