/*
 * Finds the jump presses and the unbroken held stretches in a replay's updates, and builds copies
 * of the replay with one of them moved. MomentsOf supplies the moments that Shifted takes. Shifted
 * must get the same updates the moment was found in, because it uses the moment's start as an
 * index without a check.
 */
#include "tools/forgive/shifts.h"

#include <algorithm>

namespace forgive {

namespace {

// Covers `from` up to but not including `to`. Updates before 0 are skipped, while a `to` past the
// end lengthens the replay.
void SetBit(std::vector<replay::Input>& updates, int from, int to, std::uint8_t bit, bool down) {
    if (to > static_cast<int>(updates.size())) {
        updates.resize(static_cast<std::size_t>(to));
    }
    for (int k = std::max(from, 0); k < to; ++k) {
        std::uint8_t& held = updates[static_cast<std::size_t>(k)].held;
        held = static_cast<std::uint8_t>(down ? held | bit : held & ~bit);
    }
}

}  // namespace

std::vector<Moment> MomentsOf(const std::vector<replay::Input>& updates) {
    const int count = static_cast<int>(updates.size());
    std::vector<Moment> moments;
    for (int k = 0; k < count; ++k) {
        if (updates[static_cast<std::size_t>(k)].pressed & replay::kJump) {
            moments.push_back({Moment::kPress, k, k + 1, replay::kJump});
        }
    }
    std::vector<Moment> spans;
    // The steering keys are the four lowest bits, the same ones Describe can name.
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
        for (int k = 0; k < count;) {
            if (!(updates[static_cast<std::size_t>(k)].held & bit)) {
                ++k;
                continue;
            }
            int end = k;
            while (end < count && (updates[static_cast<std::size_t>(end)].held & bit)) {
                ++end;
            }
            spans.push_back({Moment::kSpan, k, end, bit});
            k = end;
        }
    }
    // The spans were gathered key by key. The stable sort keeps the lower bit first when two start
    // on the same update.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Moment& a, const Moment& b) { return a.start < b.start; });
    moments.insert(moments.end(), spans.begin(), spans.end());
    return moments;
}

std::vector<replay::Input> Shifted(const std::vector<replay::Input>& updates, const Moment& moment,
                                   Edge edge, int shift) {
    std::vector<replay::Input> out = updates;
    if (moment.kind == Moment::kPress) {
        const int to = std::max(moment.start + shift, 0);
        if (to >= static_cast<int>(out.size())) {
            // Must come before `from` is taken, since resizing can move the storage and leave the
            // reference dangling.
            out.resize(static_cast<std::size_t>(to) + 1);
        }
        std::uint8_t& from = out[static_cast<std::size_t>(moment.start)].pressed;
        // Cleared before the new bit is set, so a press that stays on its update, such as one at 0
        // moved earlier, is not lost.
        from = static_cast<std::uint8_t>(from & ~moment.bit);
        out[static_cast<std::size_t>(to)].pressed |= moment.bit;
        return out;
    }
    if (edge == Edge::kStart) {
        if (shift < 0) {
            SetBit(out, moment.start + shift, moment.start, moment.bit, true);
        } else {
            // Stops at the span's last update: a span on updates 1 and 2 started 3 later loses
            // only update 1.
            SetBit(out, moment.start, std::min(moment.start + shift, moment.end - 1), moment.bit,
                   false);
        }
    } else {
        if (shift > 0) {
            SetBit(out, moment.end, moment.end + shift, moment.bit, true);
        } else {
            // Stops after the span's first update: the same span ended 5 earlier loses only update
            // 2.
            SetBit(out, std::max(moment.end + shift, moment.start + 1), moment.end, moment.bit,
                   false);
        }
    }
    return out;
}

std::string Describe(const Moment& moment) {
    if (moment.kind == Moment::kPress) {
        return "press " + std::to_string(moment.start);
    }
    std::string name = "?";
    for (std::size_t i = 0; i < 4; ++i) {
        if (moment.bit == (1u << i)) {
            name = replay::ActionNames()[i];
        }
    }
    return "span " + name + " " + std::to_string(moment.start) + "-" +
           std::to_string(moment.end - 1);
}

}  // namespace forgive
