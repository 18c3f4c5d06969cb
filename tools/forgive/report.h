#pragma once

// What the shifted runs showed, level by level and chapter by chapter, and
// whether the figures keep a given floor.
#include <ostream>
#include <string>
#include <vector>

#include "tools/forgive/shifts.h"

namespace forgive {

struct MomentResult {
    Moment moment;
    // The widest shift each edge survives, earlier and later: every shift up to
    // it (in updates) still finishes the level; the tested shift K when all do.
    // A press has only its start.
    int earlier[2] = {0, 0};
    int later[2] = {0, 0};
    bool forgives = true;  // every edge survives K both ways
};

struct LevelResult {
    std::string name;  // "04_01"
    int chapter = 0;
    std::vector<MomentResult> moments;
};

// The per-level and per-chapter tables and the list of tight moments.
void PrintReport(std::ostream& out, const std::vector<LevelResult>& levels, int shift);

struct Floor {
    int allForgiveUpTo = 0;      // every press and span of chapters 1 to this forgives
    int pressesForgiveUpTo = 0;  // every press of chapters 1 to this forgives
    double minPercent = -1.0;    // of all presses and spans that forgive
    bool rising = false;  // the tight share of presses never falls from a chapter to the next
};

// One level's figures on one line, for a designer who just recorded its
// replay: "7 of 9 presses forgive ±3 updates (tight: 285, 410); 12 of 12 held
// spans", naming each tight press by its update and each tight span.
std::string Summary(const LevelResult& level, int shift);

// One line for each way the figures fall short of the floor.
std::vector<std::string> FloorProblems(const std::vector<LevelResult>& levels, const Floor& floor);

}  // namespace forgive
