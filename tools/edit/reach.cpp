/*
 * Plays the arcs that can be travelled from a point and sorts them into lists for drawing, keeping
 * one result for the last level text and point. A call for the same text and point, or one made
 * while playing is not allowed, gets the kept view; otherwise the view is emptied and filled
 * again.
 */
#include "tools/edit/reach.h"

#include <chrono>

#include "level/reach.h"

namespace edit {

namespace {

std::vector<Vec> Path(const std::vector<b2Vec2>& centre) {
    std::vector<Vec> path;
    path.reserve(centre.size());
    for (const b2Vec2& p : centre) {
        path.push_back({p.x, p.y});
    }
    return path;
}

}  // namespace

const ReachView& ReachCache::From(const std::string& levelText, Vec at, bool canPlay) {
    if ((levelText == level && at.x == from.x && at.y == from.y) || !canPlay) {
        return view;
    }
    level = levelText;
    from = at;
    view = ReachView{};
    if (level.empty()) {
        return view;
    }
    const auto start = std::chrono::steady_clock::now();
    LevelReach reach(level);
    if (!reach.Ready()) {
        // With the kept text emptied, the next call with a nonempty text no longer matches and
        // plays again.
        level.clear();  // a level is running: try again later
        return view;
    }
    b2Vec2 rest;
    const std::vector<ReachTarget> targets = ReachTargets(level);
    const std::vector<ReachArc> arcs =
        reach.ArcsFrom(b2Vec2(static_cast<float>(at.x), static_cast<float>(at.y)), &rest, &targets);
    view.rest = {rest.x, rest.y};
    for (const ReachArc& arc : arcs) {
        // The window is tested before the kind, so a tight jump goes to `tight` alone; a negative
        // window is sorted by kind.
        auto& list = arc.window >= 0 && arc.window < kForgivingWindow ? view.tight
                     : arc.kind == ArcKind::Jump                      ? view.jumps
                     : arc.kind == ArcKind::StepOff                   ? view.stepOffs
                                                                      : view.airJumps;
        list.push_back(Path(arc.centre));
        if (arc.landed) {
            view.landings.push_back(list.back().back());
        }
    }
    view.played = true;
    view.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return view;
}

}  // namespace edit
