// glorble-forgive: how forgiving a level's replay is of a person's timing.
// Each jump press of the replay, and each start and end of a span in which a
// steering key is held, is moved K updates earlier and, separately, K later;
// every such run is played on the level's own code (headless, simulated
// time). A moment forgives when every one of its moved runs still finishes
// the level with every friend: reaches the goal holding them all, after which
// nothing but the finish can happen. For a tight one, the shifts below K in the
// failing direction are tried too, to tell the widest it survives.
//
//   glorble-forgive [--data DIR] [--shift K] [--jobs N] [--all-forgive C]
//                   [--presses-forgive C] [--min-percent P] [--rising] REPLAY...
//
// The runs are shared among N worker processes (default: one per core).
// The floor options make it exit 1 when the figures fall short: every press
// and span of chapters 1 to C forgives; every press of chapters 1 to C
// forgives; at least P % of all presses and spans forgive; the share of tight
// presses does not fall from one chapter to the next.
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/caches.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/game_clock.h"
#include "shell/globals.h"
#include "tools/forgive/pool.h"
#include "tools/forgive/report.h"
#include "tools/forgive/shifts.h"
#include "tools/replay/level_run.h"

namespace {

using forgive::Edge;
using forgive::Moment;

struct Options {
    std::string dataDir;  // empty: found as the game finds it
    int shift = 3;
    int jobs = 0;
    forgive::Floor floor;
    std::vector<std::string> replays;
};

struct Loaded {
    replay::Replay script;
    std::vector<Moment> moments;
};

bool LoadReplay(const std::string& path, Loaded* loaded, std::string* error) {
    if (!replay::Load(path, &loaded->script, error)) {
        *error = path + ": " + *error;
        return false;
    }
    replay::ResolveNumbers(&loaded->script);
    loaded->moments = forgive::MomentsOf(loaded->script.updates);
    return true;
}

// One run, as a worker plays it: the updates given, from the level's start.
replay::Outcome Play(const replay::Replay& script, const std::vector<replay::Input>& updates) {
    replay::Replay variant = script;
    variant.updates = updates;
    std::uint8_t used = 0;
    for (const replay::Input& input : updates) {
        used |= static_cast<std::uint8_t>(input.held | input.pressed);
    }
    // The pictures and sounds of the level last played stay (they are the
    // same files every time); another level's go first.
    static std::string pinnedLevel;
    if (pinnedLevel != variant.level) {
        imageCache.Unpin();
        imageCache.ReleaseLevel();
        soundCache.Unpin();
        soundCache.ReleaseLevel();
    }
    replay::LevelRun run(variant.level, variant.chapter, variant.number, nullptr);
    imageCache.Pin();
    soundCache.Pin();
    pinnedLevel = variant.level;
    std::string error;
    if (!run.ResolveKeys(used, &error)) {
        std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
        std::exit(2);
    }
    // Once the goal is touched the level only plays its finish: the world
    // stops, no friend can be collected or lost. The run ends there.
    replay::PlayUpdates(run, variant, false, [&run](int) { return run.outcome.goalUpdate < 0; });
    return run.outcome;
}

// A worker: job lines "REPLAY MOMENT EDGE SHIFT" on standard input (MOMENT -1:
// the replay as it is), one result line "GOAL FRIENDS DEATHS UPDATES HASH" each.
int Work(const Options& options) {
    if (chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "glorble-forgive: cannot enter %s\n", options.dataDir.c_str());
        return 2;
    }
    FILE* results = fdopen(forgive::kResultDescriptor, "w");
    if (results == nullptr) {
        return 2;
    }
    std::map<std::string, Loaded> cache;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream job(line);
        std::string path;
        int moment = -1;
        int edge = 0;
        int shift = 0;
        job >> path >> moment >> edge >> shift;
        auto it = cache.find(path);
        if (it == cache.end()) {
            Loaded loaded;
            std::string error;
            if (!LoadReplay(path, &loaded, &error)) {
                std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
                return 2;
            }
            it = cache.emplace(path, std::move(loaded)).first;
        }
        const Loaded& loaded = it->second;
        const auto& base = loaded.script.updates;
        const replay::Outcome o =
            moment < 0
                ? Play(loaded.script, base)
                : Play(loaded.script,
                       forgive::Shifted(base, loaded.moments[static_cast<std::size_t>(moment)],
                                        edge == 0 ? Edge::kStart : Edge::kEnd, shift));
        std::fprintf(results, "%d %d %d %d %016" PRIx64 "\n", o.goalUpdate, o.friends, o.deaths,
                     o.updates, o.hash);
        std::fflush(results);
    }
    return 0;
}

struct Job {
    std::size_t level = 0;
    int moment = -1;
    int edge = 0;
    int shift = 0;
};

// Runs the jobs on the worker processes; each one's result line, in order.
bool RunAll(const Options& options, const char* self, const std::vector<Loaded>& levels,
            const std::vector<Job>& jobs, std::vector<std::string>* results) {
    std::vector<std::string> lines;
    for (const Job& job : jobs) {
        lines.push_back(options.replays[job.level] + " " + std::to_string(job.moment) + " " +
                        std::to_string(job.edge) + " " + std::to_string(job.shift));
    }
    // Long levels first, so that no worker is left with one at the end.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return levels[jobs[a].level].script.updates.size() >
               levels[jobs[b].level].script.updates.size();
    });
    std::vector<std::string> sorted;
    for (std::size_t i : order) {
        sorted.push_back(lines[i]);
    }
    const std::vector<std::string> args = {self, "--worker", "--data", options.dataDir};
    std::vector<std::string> answers;
    std::string error;
    if (!forgive::RunJobs(args, options.jobs, sorted, &answers, &error)) {
        std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
        return false;
    }
    results->assign(jobs.size(), std::string());
    for (std::size_t i = 0; i < order.size(); ++i) {
        (*results)[order[i]] = answers[i];
    }
    return true;
}

struct Ran {
    int goal = -1;
    int friends = 0;
};

Ran Parse(const std::string& line) {
    Ran ran;
    std::istringstream in(line);
    in >> ran.goal >> ran.friends;
    return ran;
}

std::string NameOf(const replay::Replay& script) {
    const std::string stem = std::filesystem::path(script.level).stem().string();
    return stem;
}

int Measure(const Options& options, const char* self) {
    std::vector<Loaded> levels(options.replays.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string error;
        if (!LoadReplay(options.replays[i], &levels[i], &error)) {
            std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const int k = options.shift;
    // First each replay as it is, and every moment moved K both ways.
    std::vector<Job> jobs;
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
    std::vector<std::string> results;
    if (!RunAll(options, self, levels, jobs, &results)) {
        return 2;
    }
    std::vector<int> friends(levels.size(), 0);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (jobs[j].moment < 0) {
            const Ran base = Parse(results[j]);
            const replay::Replay& script = levels[jobs[j].level].script;
            if (base.goal < 0 ||
                (script.expect.friends >= 0 && base.friends != script.expect.friends)) {
                std::fprintf(stderr, "glorble-forgive: %s does not finish its level\n",
                             options.replays[jobs[j].level].c_str());
                return 2;
            }
            friends[jobs[j].level] = base.friends;
        }
    }
    const auto passes = [&](const Job& job, const std::string& line) {
        const Ran ran = Parse(line);
        return ran.goal >= 0 && ran.friends == friends[job.level];
    };

    std::vector<forgive::LevelResult> report(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        report[i].name = NameOf(levels[i].script);
        report[i].chapter = levels[i].script.chapter;
        for (const Moment& moment : levels[i].moments) {
            forgive::MomentResult result;
            result.moment = moment;
            result.earlier[0] = result.earlier[1] = k;
            result.later[0] = result.later[1] = k;
            report[i].moments.push_back(result);
        }
    }
    // Then, for each direction that fails at K, every smaller shift that way.
    std::vector<Job> narrower;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        if (job.moment < 0 || passes(job, results[j])) {
            continue;
        }
        forgive::MomentResult& result =
            report[job.level].moments[static_cast<std::size_t>(job.moment)];
        result.forgives = false;
        (job.shift < 0 ? result.earlier : result.later)[job.edge] = k - 1;
        for (int s = 1; s < k; ++s) {
            narrower.push_back({job.level, job.moment, job.edge, job.shift < 0 ? -s : s});
        }
    }
    std::vector<std::string> narrowerResults;
    if (!RunAll(options, self, levels, narrower, &narrowerResults)) {
        return 2;
    }
    for (std::size_t j = 0; j < narrower.size(); ++j) {
        const Job& job = narrower[j];
        if (passes(job, narrowerResults[j])) {
            continue;
        }
        forgive::MomentResult& result =
            report[job.level].moments[static_cast<std::size_t>(job.moment)];
        int& widest = (job.shift < 0 ? result.earlier : result.later)[job.edge];
        widest = std::min(widest, std::abs(job.shift) - 1);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "glorble-forgive: %zu runs on %d workers in %.1f s\n",
                 jobs.size() + narrower.size(), options.jobs, seconds);

    forgive::PrintReport(std::cout, report, k);
    const std::vector<std::string> problems = forgive::FloorProblems(report, options.floor);
    for (const std::string& problem : problems) {
        std::cout << "below the floor: " << problem << "\n";
    }
    return problems.empty() ? 0 : 1;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: glorble-forgive [--data DIR] [--shift K] [--jobs N] [--all-forgive C]\n"
                 "                       [--presses-forgive C] [--min-percent P] [--rising] "
                 "REPLAY...\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool worker = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasNext = i + 1 < argc;
        if (arg == "--worker") {
            worker = true;
        } else if (arg == "--data" && hasNext) {
            options.dataDir = argv[++i];
        } else if (arg == "--shift" && hasNext) {
            options.shift = std::atoi(argv[++i]);
        } else if (arg == "--jobs" && hasNext) {
            options.jobs = std::atoi(argv[++i]);
        } else if (arg == "--all-forgive" && hasNext) {
            options.floor.allForgiveUpTo = std::atoi(argv[++i]);
        } else if (arg == "--presses-forgive" && hasNext) {
            options.floor.pressesForgiveUpTo = std::atoi(argv[++i]);
        } else if (arg == "--min-percent" && hasNext) {
            options.floor.minPercent = std::atof(argv[++i]);
        } else if (arg == "--rising") {
            options.floor.rising = true;
        } else if (!arg.empty() && arg[0] == '-') {
            Usage();
            return 2;
        } else {
            options.replays.push_back(std::filesystem::absolute(arg).string());
        }
    }
    if (!WindowAvailable()) {
        // The level's pictures need the display even when nothing is drawn.
        std::fprintf(stderr, "%s\n", NoDisplayMessage("glorble-forgive").c_str());
        return 1;
    }
    if (worker) {
        return Work(options);
    }
    if (options.replays.empty() || options.shift < 1) {
        Usage();
        return 2;
    }
    if (options.jobs < 1) {
        options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    // The workers are handed the folder found, whole.
    const std::vector<std::string> looked = ToolDataCandidates(options.dataDir);
    const std::string found = FirstDataFolder(looked, DataNeed::Level);
    if (found.empty()) {
        std::fprintf(stderr, "%s\n",
                     NoDataMessage("glorble-forgive", looked, DataNeed::Level).c_str());
        return 2;
    }
    options.dataDir = std::filesystem::absolute(found).string();
    return Measure(options, argv[0]);
}
