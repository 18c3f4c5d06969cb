/*
 * Finds out how far each moment of a replay can be shifted before the run fails. The work goes to
 * the runner in two batches: first the unmoved replays with all shifts by K, then the smaller
 * shifts in the directions that failed. The second batch depends on the results of the first, and
 * both rely on result j belonging to job j.
 */
#include "tools/forgive/measure.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace forgive {

// job.level is not read here: the caller must pass the level the job is meant for.
bool PlayJob(const Loaded& level, const Job& job, replay::Outcome* outcome, std::string* error) {
    const auto& base = level.script.updates;
    return job.moment < 0
               ? PlayRun(level.script, base, outcome, error)
               : PlayRun(level.script,
                         Shifted(base, level.moments[static_cast<std::size_t>(job.moment)],
                                 job.edge == 0 ? Edge::kStart : Edge::kEnd, job.shift),
                         outcome, error);
}

bool Measure(const std::vector<Loaded>& levels, const std::vector<std::string>& paths, int k,
             const Runner& run, std::vector<LevelResult>* report, std::string* error) {
    // First each replay as it is, and every moment moved K both ways.
    std::vector<Job> jobs;
    // A replay with one press and one held span makes 1 + 2 + 4 = 7 jobs, as a press has only a
    // start to move.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        jobs.push_back({i, -1, 0, 0});
        for (std::size_t m = 0; m < levels[i].moments.size(); ++m) {
            const int edges = levels[i].moments[m].kind == Moment::kPress ? 1 : 2;
            for (int edge = 0; edge < edges; ++edge) {
                jobs.push_back({i, static_cast<int>(m), edge, -k});
                jobs.push_back({i, static_cast<int>(m), edge, k});
            }
        }
    }
    std::vector<Ran> results;
    if (!run(jobs, &results, error)) {
        return false;
    }
    // The unmoved runs set the number of friends a moved run must match, so they are checked
    // before any moved run is judged. An expected count below 0 is not compared.
    std::vector<int> friends(levels.size(), 0);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (jobs[j].moment < 0) {
            const Ran& base = results[j];
            const replay::Replay& script = levels[jobs[j].level].script;
            if (base.goal < 0 ||
                (script.expect.friends >= 0 && base.friends != script.expect.friends)) {
                *error = paths[jobs[j].level] + " does not finish its level";
                return false;
            }
            friends[jobs[j].level] = base.friends;
        }
    }
    const auto passes = [&](const Job& job, const Ran& ran) {
        return ran.goal >= 0 && ran.friends == friends[job.level];
    };

    report->assign(levels.size(), LevelResult{});
    for (std::size_t i = 0; i < levels.size(); ++i) {
        (*report)[i].name = std::filesystem::path(levels[i].script.level).stem().string();
        (*report)[i].chapter = levels[i].script.chapter;
        for (const Moment& moment : levels[i].moments) {
            MomentResult result;
            result.moment = moment;
            // Starts at the best result and is only lowered by failures; for a press, the entries
            // of edge 1 stay at K.
            result.earlier[0] = result.earlier[1] = k;
            result.later[0] = result.later[1] = k;
            (*report)[i].moments.push_back(result);
        }
    }
    // Then, for each direction that fails at K, every smaller shift that way.
    std::vector<Job> narrower;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        if (job.moment < 0 || passes(job, results[j])) {
            continue;
        }
        MomentResult& result = (*report)[job.level].moments[static_cast<std::size_t>(job.moment)];
        result.forgives = false;
        (job.shift < 0 ? result.earlier : result.later)[job.edge] = k - 1;
        // With k = 3 and a failure at +3, shifts 1 and 2 are queued. With k = 1 nothing is, and
        // the widest stays 0.
        for (int s = 1; s < k; ++s) {
            narrower.push_back({job.level, job.moment, job.edge, job.shift < 0 ? -s : s});
        }
    }
    std::vector<Ran> narrowerResults;
    // The batch may be empty, and the runner must accept that.
    if (!run(narrower, &narrowerResults, error)) {
        return false;
    }
    for (std::size_t j = 0; j < narrower.size(); ++j) {
        const Job& job = narrower[j];
        if (passes(job, narrowerResults[j])) {
            continue;
        }
        MomentResult& result = (*report)[job.level].moments[static_cast<std::size_t>(job.moment)];
        int& widest = (job.shift < 0 ? result.earlier : result.later)[job.edge];
        // The smallest failing shift decides: with k = 5 and failures at 2 and 4, the widest is 1,
        // even though 3 passed.
        widest = std::min(widest, std::abs(job.shift) - 1);
    }
    return true;
}

}  // namespace forgive
