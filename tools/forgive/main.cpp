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

#include "level/forgiving.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/globals.h"
#include "tools/forgive/measure.h"
#include "tools/forgive/pool.h"
#include "tools/forgive/report.h"

namespace {

using forgive::Job;

struct Options {
    std::string dataDir;  // empty: found as the game finds it
    int shift = kForgivingShift;
    int jobs = 0;
    forgive::Floor floor;
    std::vector<std::string> replays;
};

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
    std::map<std::string, forgive::Loaded> cache;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream job(line);
        std::string path;
        int moment = -1;
        int edge = 0;
        int shift = 0;
        job >> path >> moment >> edge >> shift;
        auto it = cache.find(path);
        if (it == cache.end()) {
            forgive::Loaded loaded;
            std::string error;
            if (!forgive::LoadReplay(path, &loaded, &error)) {
                std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
                return 2;
            }
            it = cache.emplace(path, std::move(loaded)).first;
        }
        replay::Outcome o;
        std::string error;
        if (!forgive::PlayJob(it->second, {0, moment, edge, shift}, &o, &error)) {
            std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
            return 2;
        }
        std::fprintf(results, "%d %d %d %d %016" PRIx64 "\n", o.goalUpdate, o.friends, o.deaths,
                     o.updates, o.hash);
        std::fflush(results);
    }
    return 0;
}

// Runs the jobs on the worker processes; what each showed, in order.
bool RunAll(const Options& options, const char* self, const std::vector<forgive::Loaded>& levels,
            const std::vector<Job>& jobs, std::vector<forgive::Ran>* results, std::string* error) {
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
    if (!forgive::RunJobs(args, options.jobs, sorted, &answers, error)) {
        return false;
    }
    results->assign(jobs.size(), forgive::Ran{});
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::istringstream in(answers[i]);
        forgive::Ran& ran = (*results)[order[i]];
        in >> ran.goal >> ran.friends;
    }
    return true;
}

int Measure(const Options& options, const char* self) {
    std::vector<forgive::Loaded> levels(options.replays.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string error;
        if (!forgive::LoadReplay(options.replays[i], &levels[i], &error)) {
            std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t runs = 0;
    const forgive::Runner run = [&](const std::vector<Job>& jobs, std::vector<forgive::Ran>* ran,
                                    std::string* error) {
        runs += jobs.size();
        return RunAll(options, self, levels, jobs, ran, error);
    };
    std::vector<forgive::LevelResult> report;
    std::string error;
    if (!forgive::Measure(levels, options.replays, options.shift, run, &report, &error)) {
        std::fprintf(stderr, "glorble-forgive: %s\n", error.c_str());
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "glorble-forgive: %zu runs on %d workers in %.1f s\n", runs, options.jobs,
                 seconds);

    forgive::PrintReport(std::cout, report, options.shift);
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
