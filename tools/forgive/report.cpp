/*
 * Turns the outcomes of shifted runs into Markdown tables with a list of tight moments, a one-line
 * summary of a level, and a list of broken floor rules. TallyOf counts one level's moments, and
 * ByChapter merges those counts for the chapter table and the floor's percentage rules.
 * Percentages are worked out from the merged counts only when asked for. No replay is run here:
 * each moment's `forgives` is taken as given.
 */
#include "tools/forgive/report.h"

#include <cstdio>
#include <map>

namespace forgive {

namespace {

struct Tally {
    int presses = 0;
    int pressesForgiving = 0;
    int spans = 0;
    int spansForgiving = 0;

    void Add(const MomentResult& result) {
        const bool press = result.moment.kind == Moment::kPress;
        (press ? presses : spans) += 1;
        if (result.forgives) {
            (press ? pressesForgiving : spansForgiving) += 1;
        }
    }
    void Add(const Tally& other) {
        presses += other.presses;
        pressesForgiving += other.pressesForgiving;
        spans += other.spans;
        spansForgiving += other.spansForgiving;
    }
    // 3 presses of which 2 forgive give 33.3. Having no presses gives 0, which avoids a division
    // by zero.
    double TightPressPercent() const {
        return presses == 0 ? 0.0 : 100.0 * (presses - pressesForgiving) / presses;
    }
    // With nothing to count this is 100, so an empty set of results does not fall short of a
    // minimum share up to 100.
    double ForgivingPercent() const {
        const int all = presses + spans;
        return all == 0 ? 100.0 : 100.0 * (pressesForgiving + spansForgiving) / all;
    }
};

Tally TallyOf(const LevelResult& level) {
    Tally tally;
    for (const MomentResult& result : level.moments) {
        tally.Add(result);
    }
    return tally;
}

// The map puts chapters in ascending order whatever the order of `levels`; the chapter table and
// the rising check both depend on that.
std::map<int, Tally> ByChapter(const std::vector<LevelResult>& levels) {
    std::map<int, Tally> chapters;
    for (const LevelResult& level : levels) {
        chapters[level.chapter].Add(TallyOf(level));
    }
    return chapters;
}

// The format must take doubles; when it uses only one, `b` is passed but ignored. Text beyond 63
// characters is cut; the longest message here takes 53 with 80.0 and 90.0 in it.
std::string Format(const char* format, double a, double b = 0.0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// "-2/+3": the widest shift survived earlier and later.
std::string Widest(const MomentResult& result, int edge) {
    return "-" + std::to_string(result.earlier[edge]) + "/+" + std::to_string(result.later[edge]);
}

}  // namespace

void PrintReport(std::ostream& out, const std::vector<LevelResult>& levels, int shift) {
    out << "Each jump press, and each held span's start and end, moved " << shift
        << " updates earlier and later: forgiving when every moved run still finishes with "
           "every friend.\n\n";
    out << "| level | presses | forgive | spans | forgive | tight presses (update) |\n"
        << "|---|---|---|---|---|---|\n";
    for (const LevelResult& level : levels) {
        const Tally t = TallyOf(level);
        std::string tight;
        for (const MomentResult& result : level.moments) {
            if (!result.forgives && result.moment.kind == Moment::kPress) {
                tight += (tight.empty() ? "" : ", ") + std::to_string(result.moment.start);
            }
        }
        out << "| " << level.name << " | " << t.presses << " | " << t.pressesForgiving << " | "
            << t.spans << " | " << t.spansForgiving << " | " << tight << " |\n";
    }
    out << "\n| chapter | presses | forgive | tight presses | spans | forgive | all forgive |\n"
        << "|---|---|---|---|---|---|---|\n";
    Tally all;
    // The last row adds up counts, not percentages, so a chapter with many moments weighs more
    // than one with few.
    for (const auto& [chapter, t] : ByChapter(levels)) {
        all.Add(t);
        out << "| " << chapter << " | " << t.presses << " | " << t.pressesForgiving << " | "
            << Format("%.1f %%", t.TightPressPercent()) << " | " << t.spans << " | "
            << t.spansForgiving << " | " << Format("%.1f %%", t.ForgivingPercent()) << " |\n";
    }
    out << "| all | " << all.presses << " | " << all.pressesForgiving << " | "
        << Format("%.1f %%", all.TightPressPercent()) << " | " << all.spans << " | "
        << all.spansForgiving << " | " << Format("%.1f %%", all.ForgivingPercent()) << " |\n";

    // Held back until the first tight moment turns up, so that a report without one ends after the
    // tables.
    bool heading = false;
    for (const LevelResult& level : levels) {
        for (const MomentResult& result : level.moments) {
            if (result.forgives) {
                continue;
            }
            if (!heading) {
                out << "\nTight (the widest shift survived, earlier/later):\n";
                heading = true;
            }
            out << level.name << " " << Describe(result.moment) << ": ";
            if (result.moment.kind == Moment::kPress) {
                out << Widest(result, 0) << "\n";
            } else {
                out << "start " << Widest(result, 0) << ", end " << Widest(result, 1) << "\n";
            }
        }
    }
}

std::string Summary(const LevelResult& level, int shift) {
    const Tally t = TallyOf(level);
    std::string tightPresses;
    std::string tightSpans;
    for (const MomentResult& result : level.moments) {
        if (result.forgives) {
            continue;
        }
        const bool press = result.moment.kind == Moment::kPress;
        std::string& list = press ? tightPresses : tightSpans;
        const std::string name = Describe(result.moment);
        // A press is listed by its update alone. A span drops the first word of its description,
        // so "span moveRight 5-14" becomes "moveRight 5-14".
        list += (list.empty() ? "" : ", ") +
                (press ? std::to_string(result.moment.start) : name.substr(name.find(' ') + 1));
    }
    return std::to_string(t.pressesForgiving) + " of " + std::to_string(t.presses) +
           " presses forgive \u00b1" + std::to_string(shift) + " updates" +
           (tightPresses.empty() ? "" : " (tight: " + tightPresses + ")") + "; " +
           std::to_string(t.spansForgiving) + " of " + std::to_string(t.spans) + " held spans" +
           (tightSpans.empty() ? "" : " (tight: " + tightSpans + ")");
}

std::vector<std::string> FloorProblems(const std::vector<LevelResult>& levels, const Floor& floor) {
    std::vector<std::string> problems;
    for (const LevelResult& level : levels) {
        for (const MomentResult& result : level.moments) {
            const bool press = result.moment.kind == Moment::kPress;
            // With chapters counted from 1, a limit of 0 switches its rule off. With only
            // pressesForgiveUpTo at 2, a tight press in chapter 2 is a problem, but a tight span
            // there is not.
            const bool kept = level.chapter <= floor.allForgiveUpTo ||
                              (press && level.chapter <= floor.pressesForgiveUpTo);
            if (kept && !result.forgives) {
                problems.push_back(level.name + " " + Describe(result.moment) +
                                   " is tight, in chapter " + std::to_string(level.chapter));
            }
        }
    }
    const std::map<int, Tally> chapters = ByChapter(levels);
    Tally all;
    for (const auto& entry : chapters) {
        all.Add(entry.second);
    }
    // A negative minimum switches this rule off. The comparison uses the unrounded share, so 89.96
    // falls short of 90 although it prints as 90.0.
    if (floor.minPercent >= 0.0 && all.ForgivingPercent() < floor.minPercent) {
        problems.push_back(Format("%.1f %% of all presses and spans forgive, under %.1f %%",
                                  all.ForgivingPercent(), floor.minPercent));
    }
    if (floor.rising) {
        // Points into `chapters`, which outlives the loop. The loop must bind its entries by
        // reference: with copies, this pointer would dangle after each round.
        const Tally* before = nullptr;
        int beforeChapter = 0;
        for (const auto& [chapter, t] : chapters) {
            // Equal shares pass. Each chapter is compared with the one before it in the results,
            // not with the highest so far: 50, 25 and 30 percent give one problem, not two.
            if (before != nullptr && t.TightPressPercent() < before->TightPressPercent()) {
                problems.push_back("chapter " + std::to_string(beforeChapter) + " has more tight " +
                                   "presses than chapter " + std::to_string(chapter) +
                                   Format(" (%.1f %% against %.1f %%)", before->TightPressPercent(),
                                          t.TightPressPercent()));
            }
            before = &t;
            beforeChapter = chapter;
        }
    }
    return problems;
}

}  // namespace forgive
