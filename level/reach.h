#pragma once

// Where the creature can go from where it stands, found by playing the
// level's own update (LevelScene::StepPlay) at full speed on a world of the
// level's bodies alone: a jump along the normal of what it clings to, a walk
// each way with a jump tried every few updates on the way, a step off a ledge
// with the speed it had and a jump in mid-air after it, under the level's
// gravity, with the shuttles moving as they do. An arc ends where the
// creature meets ground. Whatever the game's movement does, this does.
//
// It plays on the one level scene: no level may be running meanwhile.
#include <box2d/b2_math.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
};

// Updates between two jumps tried along a walk or a fall.
constexpr int kReachBranchUpdates = 5;
// Updates clinging, no key held, before the creature counts as at rest.
constexpr int kReachRestUpdates = 10;

// A point the creature touches when its centre comes within `radius`.
struct ReachTarget {
    b2Vec2 at{0.0f, 0.0f};
    float radius = 0.0f;
};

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
    std::vector<ReachArc> ArcsFrom(b2Vec2 from, b2Vec2* rest = nullptr);

    // Which of the targets some chain of walks and arcs from the spawn
    // touches, standing at most `maxStands` places in turn. `complete` is
    // set when every place the chains came to was stood on: only then is an
    // untouched target out of reach. Once `stop` is set it ends at the next
    // place, incomplete.
    std::vector<bool> Touched(const std::vector<ReachTarget>& targets, int maxStands,
                              bool* complete, const std::atomic<bool>* stop = nullptr);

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
        std::vector<b2Vec2> shuttles;  // position, velocity of each in turn
        std::vector<int> clouds;       // touched, enabled, alpha of each in turn
        std::vector<std::pair<const void*, const void*>> touching;  // fixture pairs
        bool onward = false;  // where a walk stopped for its length: explored from anew
    };

    Moment Take() const;
    void Put(const Moment& m);
    void Update(b2Vec2 held);
    bool Settle(b2Vec2 from);
    bool Rest();
    ReachArc Arc(ArcKind kind, b2Vec2 held);
    void Keep(ReachArc arc, std::vector<ReachArc>* arcs);
    void Walk(const Moment& start, b2Vec2 held, std::vector<ReachArc>* arcs);
    std::vector<ReachArc> ArcsFromRest(const Moment& rest);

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
};
