/*
 * Gives the game one current time, either the steady clock plus an offset or a number moved on by
 * hand. UseSimulatedTime carries the reading across a switch, while StartSimulatedTime sets it
 * outright. GameClock stores only a start reading and subtracts it, so it works on both sources.
 */
#include "shell/game_clock.h"

#include <chrono>
#include <thread>

namespace {

bool simulated = false;
double simulatedNow = 0.0;
// The steady clock, moved on by whatever simulated time passed before the
// switch back (0 until then: the steady clock itself).
double realOffset = 0.0;

double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealNow() {
    return SteadyNow() + realOffset;
}

}  // namespace

namespace gametime {

double Now() {
    return simulated ? simulatedNow : RealNow();
}

void UseSimulatedTime(bool on) {
    if (on && !simulated) {
        simulatedNow = RealNow();
    } else if (!on && simulated) {
        // With the steady clock at 100 and the simulated one at 130 the offset becomes 30, and
        // RealNow goes on from 130. It replaces the old offset, which SteadyNow leaves out.
        realOffset = simulatedNow - SteadyNow();
    }
    simulated = on;
}

bool IsSimulated() {
    return simulated;
}

void StartSimulatedTime(double seconds) {
    simulated = true;
    simulatedNow = seconds;
}

void Advance(double seconds) {
    if (simulated && seconds > 0.0) {
        simulatedNow += seconds;
    }
}

void Sleep(double seconds) {
    if (simulated) {
        Advance(seconds);
    } else if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace gametime

GameClock::GameClock() : start(gametime::Now()) {}

float GameClock::ElapsedSeconds() const {
    return static_cast<float>(gametime::Now() - start);
}

float GameClock::Restart() {
    // One reading serves as both end and new start, so no time is lost between laps.
    const double now = gametime::Now();
    const float elapsed = static_cast<float>(now - start);
    start = now;
    return elapsed;
}
