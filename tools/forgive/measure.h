#pragma once

// The forgiveness measure: each moment of a replay (a jump press, a held
// span's start and end) moved K updates earlier and, separately, K later,
// every such run played; a moment forgives when all of its runs still finish
// the level with every friend. For a direction that fails at K, the smaller
// shifts that way tell the widest it survives. How the runs are played (in
// worker processes, or one after another here) is the caller's.
#include <functional>
#include <string>
#include <vector>

#include "tools/forgive/play.h"
#include "tools/forgive/report.h"

namespace forgive {

// One run: replay `level`'s moment `moment` (-1: the replay as it is), its
// edge (0 start, 1 end) moved by `shift` updates.
struct Job {
    std::size_t level = 0;
    int moment = -1;
    int edge = 0;
    int shift = 0;
};

// What a run showed: the goal's update (-1: not reached) and the friends.
struct Ran {
    int goal = -1;
    int friends = 0;
};

// Plays the jobs, each one's result in order; false with a message.
using Runner =
    std::function<bool(const std::vector<Job>& jobs, std::vector<Ran>* ran, std::string* error)>;

// Measures the replays with shift `k`; false with a message when a run could
// not be played or a replay as it is does not finish its level.
bool Measure(const std::vector<Loaded>& levels, const std::vector<std::string>& paths, int k,
             const Runner& run, std::vector<LevelResult>* report, std::string* error);

// Plays one job on this process.
bool PlayJob(const Loaded& level, const Job& job, replay::Outcome* outcome, std::string* error);

}  // namespace forgive
