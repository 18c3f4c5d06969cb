#pragma once

// Where the creature can go from where it stands, found by playing the
// level's own update (LevelScene::RunUpdate) at full speed on a world of the
// level's bodies alone: a jump along the normal of what it clings to, a walk
// each way with a jump tried every few updates on the way, a step off a ledge
// with the speed it had and a jump in mid-air after it, under the level's
// gravity, with the shuttles moving as they do. An arc ends where the
// creature meets ground. Whatever the game's movement does, this does: each
// update is the game's own (the world holds no goal to end the level), a jump
// pressed in it as a person presses it.
// A move that touches a friend or the goal is played again with its jump a
// few updates earlier and later (reach_window.cpp): a path a person can
// follow forgives a few updates; a trick does not.
//
// It plays on the one level scene: no level may be running meanwhile.
#include <box2d/b2_math.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level/forgiving.h"

class b2Body;

enum class ArcKind {
    Jump,     // off what it clings to
    StepOff,  // walked off a ledge: no jump yet
    AirJump,  // a jump in mid-air after stepping off
};

struct ReachArc {
    ArcKind kind = ArcKind::Jump;
    // The creature's centre where it left, then after each update, to where
    // the arc ends.
    std::vector<b2Vec2> centre;
    bool landed = false;  // it ended meeting ground (not popped, out, or out of time)
    // When targets were given: the timing window of the arc's move for the
    // targets it touches (the narrowest of them), in updates, at most
    // kForgivingWindow; -1 when it touches none.
    int window = -1;
};

// Updates between two jumps tried along a walk or a fall.
constexpr int kReachBranchUpdates = 5;
// One walk's length, in updates: 18 m on the flat.
constexpr int kReachWalkUpdates = 240;
// Moves measured for their timing window per target from one place, at most.
constexpr int kReachWindowTries = 8;
// Updates clinging, no key held, before the creature counts as at rest.
constexpr int kReachRestUpdates = 10;

// A point the creature touches when its centre comes within `radius`.
struct ReachTarget {
    b2Vec2 at{0.0f, 0.0f};
    float radius = 0.0f;
    bool finishes = false;  // the goal: touching it ends the level, whatever follows
    bool TouchedFrom(b2Vec2 centre) const { return (centre - at).Length() < radius; }
};

// The level's friends, then its goal (the last "goal" record), as targets.
std::vector<ReachTarget> ReachTargets(const std::string& levelText);

class LevelReach {
  public:
    // Reads the level text's bodies; not Ready when a level is running.
    explicit LevelReach(const std::string& levelText);
    ~LevelReach();
    LevelReach(const LevelReach&) = delete;
    LevelReach& operator=(const LevelReach&) = delete;

    bool Ready() const { return ready; }
    b2Vec2 Spawn() const { return spawn; }

    // Every arc from the creature put down at `from` (as at a level's start:
    // it first comes to rest on what is under it). `rest`, when given, gets
    // where it came to rest (its fall there is the first arc if it fell).
    // With `targets`, each arc that touches one gets its timing window.
    std::vector<ReachArc> ArcsFrom(b2Vec2 from, b2Vec2* rest = nullptr,
                                   const std::vector<ReachTarget>* targets = nullptr);

    // Which of the targets some chain of walks and arcs from the spawn
    // touches, standing at most `maxStands` places in turn. `complete` is
    // set when every place the chains came to was stood on: only then is an
    // untouched target out of reach. Once `stop` is set it ends at the next
    // place, incomplete.
    //
    // With `windows`, each target's widest timing window goes there: the most
    // updates in a row over which the jump of one move touching it may come
    // and still touch it alive (at most kForgivingWindow; 0: only moves that
    // pop touch it; -1: none). The search then goes on until every target has
    // a forgiving move, and `complete` says that none untouched or tight has
    // one the search could find.
    std::vector<bool> Touched(const std::vector<ReachTarget>& targets, int maxStands,
                              bool* complete, const std::atomic<bool>* stop = nullptr,
                              std::vector<int>* windows = nullptr);

    int updatesPlayed = 0;  // level updates played so far, for measuring

  private:
    // What one update of play carries on to the next.
    struct Moment {
        b2Vec2 position{0.0f, 0.0f};
        float angle = 0.0f;
        b2Vec2 velocity{0.0f, 0.0f};
        float spin = 0.0f;
        bool jumping = false, onSurface = false, dying = false;
        b2Vec2 groundNormal{0.0f, 0.0f}, inwardPull{0.0f, 0.0f}, footNormal{0.0f, 0.0f};
        b2Vec2 steer{0.0f, 0.0f}, jumpVelocity{0.0f, 0.0f};
        b2Body* groundBody = nullptr;
        void* lastPlatform = nullptr;
        std::vector<b2Vec2> rotaters;  // position, velocity of each in turn
        std::vector<int> clouds;       // touched, enabled, alpha of each in turn
        std::vector<std::pair<const void*, const void*>> touching;  // fixture pairs
        bool onward = false;  // where a walk stopped for its length: explored from anew
    };

    // A move as a person would make it again from where the creature rests:
    // the key held, and the update of the jump that needs timing.
    struct Move {
        enum Kind {
            kUntimed,   // resting, settling, walking: any time will do
            kRestJump,  // a jump from rest
            kWalkJump,  // a jump `at` updates into a walk
            kStepOff,   // a walk off a ledge, and the fall
            kAirJump,   // a jump `at` updates into the fall after a walk off a ledge
        } kind = kUntimed;
        b2Vec2 held{0.0f, 0.0f};
        int at = 0;
        bool operator==(const Move& o) const {
            return kind == o.kind && held == o.held && at == o.at;
        }
    };
    // A target touched alive during a move, and the arc of it, if kept.
    struct Touch {
        Move move;
        std::size_t target = 0;
        int arc = -1;
    };

    Moment Take() const;
    void Put(const Moment& m);
    // One update with `held` steering and `pressed` (replay::kJump or none).
    void Update(b2Vec2 held, std::uint8_t pressed = 0);
    bool Settle(b2Vec2 from);
    bool Rest();
    ReachArc Arc(ArcKind kind, b2Vec2 held);
    void Keep(ReachArc arc, std::vector<ReachArc>* arcs);
    void Walk(const Moment& start, b2Vec2 held, std::vector<ReachArc>* arcs);
    std::vector<ReachArc> ArcsFromRest(const Moment& rest);
    // reach_window.cpp: the timing windows of moves.
    void Note(b2Vec2 at);
    void Measure(const Moment& rest, std::vector<int>* windows, std::size_t* unproven);
    int Window(const Moment& rest, const Move& m, std::size_t target);
    bool Arrives(const Moment& start, const Move& m, std::size_t target);
    std::vector<Moment> Starts(const Moment& rest, const Move& m, int first, int last);

    bool ready = false;
    b2Vec2 spawn{0.0f, 0.0f};
    // Told every centre the creature reaches, and whether a walk took it there.
    std::function<void(b2Vec2, bool)> watch;
    bool walking = false;
    b2Vec2 steadyNormal{0.0f, 0.0f};
    int steady = 0;  // updates the normal has held
    b2Vec2 lastCentre{0.0f, 0.0f};
    // Where landed arcs came to rest, when asked for.
    std::vector<Moment>* rests = nullptr;
    // The targets whose touches are noted, the move being played, and the
    // touches noted so far.
    const std::vector<ReachTarget>* aims = nullptr;
    Move move;
    std::vector<Touch> touches;
    // While a window is measured: the target looked for, and whether the
    // creature touched it alive.
    int measured = -1;
    bool arrived = false;
};
