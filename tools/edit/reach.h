#pragma once

// The reach overlay: the arcs the creature can travel from where it stands,
// played on the level's own physics (level/reach.h) in the built level the
// editor last checked. Playing them takes a moment, so the arcs are kept per
// level text and standing point.
#include <string>
#include <vector>

#include "tools/edit/statement.h"

namespace edit {

struct ReachView {
    std::vector<std::vector<Vec>> jumps;     // off what it clings to
    std::vector<std::vector<Vec>> stepOffs;  // walked off a ledge
    std::vector<std::vector<Vec>> airJumps;  // jumped in mid-air after that
    // Arcs of any kind that touch a friend or the goal only when their jump
    // is timed more finely than a person can (drawn apart from the others).
    std::vector<std::vector<Vec>> tight;
    std::vector<Vec> landings;  // where arcs met ground
    Vec rest;                   // where it came to rest from the start
    bool played = false;        // false: no level to play yet
    double milliseconds = 0.0;  // how long the playing took
};

class ReachCache {
  public:
    // The arcs from `from` in the level text; played once per text and
    // point, when `canPlay` (the level scene is free), else the last ones.
    const ReachView& From(const std::string& level, Vec from, bool canPlay = true);

    const ReachView& Last() const { return view; }

  private:
    std::string level;
    Vec from{1e30, 1e30};
    ReachView view;
};

}  // namespace edit
