// The timing windows of the reach's moves: a move that touches a friend or
// the goal is played again with its jump a few updates earlier and later, to
// tell a path a person can follow from a trick only a machine can time.
#include <box2d/box2d.h>

#include <algorithm>
#include <sstream>

#include "level/level_file.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/reach.h"
#include "shell/globals.h"

std::vector<ReachTarget> ReachTargets(const std::string& levelText) {
    std::vector<ReachTarget> friends;
    std::vector<ReachTarget> goals;
    std::istringstream in(levelText);
    ReadLevelFile(in, [&](const LevelFileRecord& rec) {
        const b2Vec2 at(rec.x, rec.y);
        if (rec.kind == LevelKeyword::Collectible) {
            friends.push_back({at, kHaloRadius + kFriendRadius, false});
        } else if (rec.kind == LevelKeyword::Goal) {
            goals.push_back({at, kHaloRadius + kGoalRadius, true});
        }
    });
    if (!goals.empty()) {
        friends.push_back(goals.back());  // the last one wins, as in the game
    }
    return friends;
}

// Touches made alive: the target measured, or the move that made them.
void LevelReach::Note(b2Vec2 at) {
    if (aims == nullptr || levelScene.dying) {
        return;
    }
    for (std::size_t i = 0; i < aims->size(); ++i) {
        if (!(*aims)[i].TouchedFrom(at)) {
            continue;
        }
        if (measured >= 0) {
            arrived = arrived || i == static_cast<std::size_t>(measured);
        } else if (std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
                       return t.target == i && t.move == move && t.arc < 0;
                   })) {
            touches.push_back({move, i, -1});
        }
    }
}

// The moments just before the move's jump at each update from `first` to
// `last` (of the walk, or of the fall after it); fewer when the move cannot
// jump that late (it stepped off, landed or popped first).
std::vector<LevelReach::Moment> LevelReach::Starts(const Moment& rest, const Move& m, int first,
                                                   int last) {
    LevelScene& s = levelScene;
    std::vector<Moment> starts;
    Put(rest);
    if (m.kind == Move::kRestJump) {
        starts.push_back(Take());
        return starts;
    }
    // The walk, update by update as the search walked it.
    const int walk = m.kind == Move::kWalkJump ? last : kReachWalkUpdates;
    for (int i = 1;; ++i) {
        if (i > walk) {
            return starts;  // it never stepped off
        }
        Update(m.held);
        if (s.dying) {
            return starts;
        }
        const bool off = !s.onSurface && !s.jumping;
        if (m.kind != Move::kWalkJump) {
            if (off) {
                break;
            }
            continue;
        }
        if (off) {
            return starts;
        }
        if (i >= first) {
            starts.push_back(Take());
        }
        if (i >= last) {
            return starts;
        }
    }
    // The fall after stepping off.
    for (int d = 0;; ++d) {
        if (d >= first) {
            starts.push_back(Take());
        }
        if (d >= last) {
            return starts;
        }
        Update(m.held);
        if (s.dying || s.onSurface) {
            return starts;
        }
    }
}

// The move from `start` (just before its jump) touches the target alive: it
// then lands and comes to rest without popping, or the target is the goal.
bool LevelReach::Arrives(const Moment& start, const Move& m, std::size_t target) {
    LevelScene& s = levelScene;
    Put(start);
    measured = static_cast<int>(target);
    arrived = false;
    bool arrives = false;
    if (m.kind == Move::kStepOff || s.FreeToMove()) {
        const ArcKind kind = m.kind == Move::kStepOff   ? ArcKind::StepOff
                             : m.kind == Move::kAirJump ? ArcKind::AirJump
                                                        : ArcKind::Jump;
        const bool alive = Arc(kind, m.held).landed && Rest();
        arrives = arrived && (alive || (*aims)[target].finishes);
    }
    measured = -1;
    return arrives;
}

// The most updates in a row, up to kForgivingWindow, over which the move's
// jump may come and still touch the target alive, counting the update the
// search jumped at. The search tries a jump every kReachBranchUpdates
// updates, fewer than kForgivingWindow: a forgiving window holds one of them.
int LevelReach::Window(const Moment& rest, const Move& m, std::size_t target) {
    if (m.kind == Move::kUntimed) {
        return kForgivingWindow;  // walking or resting: whenever the person likes
    }
    const bool timed = m.kind == Move::kWalkJump || m.kind == Move::kAirJump;
    const int spread = timed ? kForgivingWindow - 1 : 0;
    const int first = std::max(m.kind == Move::kWalkJump ? 1 : 0, m.at - spread);
    const int last = m.at + spread;
    const std::vector<Moment> starts = Starts(rest, m, first, last);
    const auto arrives = [&](int at) {
        const std::size_t k = static_cast<std::size_t>(at - first);
        return at >= first && k < starts.size() && Arrives(starts[k], m, target);
    };
    if (!arrives(m.at)) {
        return 0;
    }
    if (!timed) {
        return kForgivingWindow;  // no jump to time: the same every time
    }
    int lo = m.at;
    int hi = m.at;
    while (hi - lo + 1 < kForgivingWindow && arrives(lo - 1)) {
        --lo;
    }
    while (hi - lo + 1 < kForgivingWindow && arrives(hi + 1)) {
        ++hi;
    }
    return hi - lo + 1;
}

// The touches made from `rest` measured, each move once and a few per target;
// a target once forgiving is done.
void LevelReach::Measure(const Moment& rest, std::vector<int>* windows, std::size_t* unproven) {
    if (windows == nullptr) {
        return;
    }
    const std::vector<Touch> made = std::move(touches);
    touches.clear();
    // Nothing the measuring plays is a place reached or explored.
    const auto watching = std::move(watch);
    watch = nullptr;
    std::vector<Moment>* const keep = rests;
    rests = nullptr;
    std::vector<int> tries(windows->size(), 0);
    for (std::size_t k = 0; k < made.size(); ++k) {
        const Touch& t = made[k];
        int& widest = (*windows)[t.target];
        const auto same = [&](const Touch& o) { return o.target == t.target && o.move == t.move; };
        if (widest >= kForgivingWindow || tries[t.target] >= kReachWindowTries ||
            std::any_of(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(k), same)) {
            continue;
        }
        ++tries[t.target];
        widest = std::max(widest, Window(rest, t.move, t.target));
        if (widest >= kForgivingWindow) {
            --*unproven;
        }
    }
    rests = keep;
    watch = watching;
}
