#include "level_check.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_pack.h"
#include "level/movement.h"
#include "level/reach.h"
#include "shell/progress.h"
#include "tools/check/ground_past_bounds.h"
#include "tools/check/metres.h"

namespace {

// Metres a friend's bubble picture may lie from the friend itself.
constexpr float kBubbleTolerance = 0.05f;
// The largest frame count and frame size an obstacle sheet may sensibly have.
constexpr int kMaxFrames = 256;
constexpr int kMaxFrameSize = 4096;  // pixels
// Metres a body may reach into solid ground before it counts as buried: a
// goal or friend set where the creature's centre rests (0.4 m up) reaches
// 0.1 m into the floor, and is touched all the same.
constexpr float kBuriedTolerance = 0.15f;
// The places the reach from the spawn stands on at most: a few seconds.
constexpr int kMaxStands = 120;

using Severity = LevelProblem::Severity;

// How a target that only a tight move reaches is reached, in updates.
std::string TightReach(int window) {
    const std::string floor = "; a person needs " + std::to_string(kForgivingWindow) + " (" +
                              std::to_string(kForgivingShift) + " either way)";
    if (window <= 0) {
        return "is a trick, not a path: every move that touches it pops the creature" + floor;
    }
    return "is a trick, not a path: the jumps that touch it and live are timed within " +
           std::to_string(window) + (window == 1 ? " update" : " updates") + floor;
}

std::string At(TextPos where) {
    return std::to_string(where.line) + ":" + std::to_string(where.column);
}

// Inside (or on the edge of) a convex polygon whose points turn left in
// physics coordinates.
bool Inside(const std::vector<b2Vec2>& polygon, b2Vec2 p) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const b2Vec2 a = polygon[i];
        const b2Vec2 b = polygon[(i + 1) % polygon.size()];
        if (b2Cross(b - a, p - a) < 0.0f) {
            return false;
        }
    }
    return true;
}

// How far p lies from a convex polygon's area (0 inside it).
float DistanceTo(const std::vector<b2Vec2>& polygon, b2Vec2 p) {
    if (Inside(polygon, p)) {
        return 0.0f;
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const b2Vec2 a = polygon[i];
        const b2Vec2 ab = polygon[(i + 1) % polygon.size()] - a;
        const float t = b2Clamp(b2Dot(p - a, ab) / b2Max(ab.LengthSquared(), 1e-12f), 0.0f, 1.0f);
        best = b2Min(best, (p - (a + t * ab)).Length());
    }
    return best;
}

// A record's points where they stand in the world, moved by `shift` (points
// are given in the record's own frame, at its X Y).
std::vector<b2Vec2> WorldPoints(const LevelFileRecord& rec, b2Vec2 shift = b2Vec2(0.0f, 0.0f)) {
    std::vector<b2Vec2> points;
    for (const LevelPoint& p : rec.points) {
        points.push_back(p.p + b2Vec2(rec.x, rec.y) + shift);
    }
    return points;
}

bool ShapeOk(const LevelFileRecord& rec) {
    std::vector<b2Vec2> points;
    for (const LevelPoint& p : rec.points) {
        points.push_back(p.p);
    }
    return CheckShape(points) == ShapeVerdict::Ok;
}

class Checker {
  public:
    Checker(const std::filesystem::path& data, const LevelProblemSink& sink,
            const std::atomic<bool>* stopped, const SourcePlaces* from,
            const std::map<std::string, std::string>* packFiles)
        : dataDir(data), carried(packFiles), problems(sink), stop(stopped), source(from) {}

    void Record(const LevelFileRecord& rec) {
        if (BeyondTheWorld(rec)) {
            const bool gravity = rec.kind == LevelKeyword::Gravity;
            Unplayable(rec.where, Kind(rec) + (gravity ? " of " : " at ") +
                                      Metres(b2Vec2(rec.x, rec.y)) +
                                      (gravity ? ": gravity beyond 1000 m/s2"
                                               : ": beyond 10000 m from the origin on x or y") +
                                      "; the record is not applied");
            return;
        }
        switch (rec.kind) {
            case LevelKeyword::Background:
                for (int c : {rec.red, rec.green, rec.blue}) {
                    if (c < 0 || c > 255) {
                        Error(rec.where,
                              "colour value " + std::to_string(c) + " is outside 0 to 255");
                        break;
                    }
                }
                break;
            case LevelKeyword::Spawn:
                Single(spawns, rec);
                break;
            case LevelKeyword::Goal:
                Single(goals, rec);
                break;
            case LevelKeyword::Bounds:
                Single(bounds, rec);
                CheckPoints(rec, "its four corners");
                break;
            case LevelKeyword::Collectible:
                friends.push_back(rec);
                break;
            case LevelKeyword::Obstacle:
                obstacles.push_back(rec);
                File(rec, "picture");
                Scale(rec);
                if (rec.frames < 1 || rec.frames > kMaxFrames || rec.frameWidth < 1 ||
                    rec.frameWidth > kMaxFrameSize || rec.frameHeight < 1 ||
                    rec.frameHeight > kMaxFrameSize) {
                    Error(rec.framesWhere, "obstacle frames " + std::to_string(rec.frames) +
                                               " of " + std::to_string(rec.frameWidth) + " x " +
                                               std::to_string(rec.frameHeight) +
                                               " pixels: want 1 to 256 frames of 1 to 4096 pixels");
                }
                break;
            case LevelKeyword::Polygon:
                CheckPoints(rec, "its point list");
                if (ShapeOk(rec)) {
                    ground.push_back(rec);
                }
                break;
            case LevelKeyword::Cloud:
            case LevelKeyword::Rotater:
                (rec.kind == LevelKeyword::Cloud ? clouds : rotaters).push_back(rec);
                File(rec, "picture");
                Scale(rec);
                CheckPoints(rec, "its point list");
                break;
            case LevelKeyword::Gravity:
                break;
            case LevelKeyword::Image:
                if (rec.layer < 0 || rec.layer > 4) {
                    Error(rec.layerWhere, "image layer " + std::to_string(rec.layer) +
                                              " is outside 0 to 4: the picture is left out");
                } else if (rec.layer == 3) {
                    layer3.push_back(rec);
                }
                File(rec, "picture");
                Scale(rec);
                break;
            case LevelKeyword::Sound:
                File(rec, "sound");
                break;
            case LevelKeyword::Music:
                File(rec, "music track");
                if (rec.volume < 0.0f || rec.volume > 100.0f) {
                    Report(rec.volumeWhere, Severity::Warning, "music volume is outside 0 to 100");
                }
                break;
        }
    }

    // `text`: the whole level, for its reach.
    void Finish(const std::string& text) {
        Count(spawns, "spawn");
        Count(goals, "goal");
        Count(bounds, "level");
        if (friends.size() != static_cast<std::size_t>(kFriendsPerLevel)) {
            const std::string count = std::to_string(friends.size());
            Error(friends.size() > static_cast<std::size_t>(kFriendsPerLevel)
                      ? friends[kFriendsPerLevel].where
                      : TextPos{1, 1},
                  source != nullptr
                      ? count + " friends, a level has five"
                      : "the level has " + count + " \"collectible\" records; it needs 5");
        }
        for (std::size_t i = 0; i < friends.size(); ++i) {
            const LevelFileRecord& f = friends[i];
            const b2Vec2 at(f.x, f.y);
            if (i >= layer3.size()) {
                Error(f.where, "friend " + std::to_string(i) +
                                   " has no bubble picture: layer 3 must start with one picture "
                                   "per friend, in friend order");
                continue;
            }
            const LevelFileRecord& picture = layer3[i];
            const b2Vec2 shown(picture.x, picture.y);
            if ((shown - at).Length() > kBubbleTolerance) {
                Error(picture.where, "layer-3 picture " + std::to_string(i) + " is at " +
                                         Metres(shown) + ", but friend " + std::to_string(i) +
                                         " (" + At(f.where) + ") is at " + Metres(at) +
                                         ": layer 3 must start with the friends' bubbles, in "
                                         "friend order");
            }
        }
        OutsideBounds();
        if (!bounds.empty()) {
            WarnGroundPastBounds(ground, bounds,
                                 source != nullptr ? Named(bounds.back()) : At(bounds.back().where),
                                 [this](TextPos where, std::string what) {
                                     Report(where, Severity::Warning, std::move(what));
                                 });
        }
        Buried();
        Reach(text);
    }

    // What the reader finds counts among the level's problems too.
    void Reader(const LevelProblem& problem) {
        errors += problem.severity == Severity::Error ? 1 : 0;
        Report(problem.where, problem.severity, problem.what);
    }

  private:
    void OutsideBounds() {
        if (bounds.empty()) {
            return;
        }
        const LevelFileRecord& area = bounds.back();
        std::vector<b2Vec2> corners;
        for (const LevelPoint& p : area.points) {
            corners.push_back(p.p);
        }
        if (CheckShape(corners) != ShapeVerdict::Ok) {
            return;  // already reported; nothing to measure against
        }
        // "(2:1)" in the level's words, "(bounds at 2:1)" in the source's.
        const std::string boundsAt = source != nullptr ? Named(area) : At(area.where);
        auto inside = [&](const LevelFileRecord& rec, const char* what) {
            const b2Vec2 p(rec.x, rec.y);
            if (!Inside(corners, p)) {
                Unplayable(rec.where, Called(rec, what) + " at " + Metres(p) +
                                          " is outside the level bounds (" + boundsAt + ")");
            }
        };
        for (const LevelFileRecord& rec : spawns) {
            inside(rec, "the spawn point");
        }
        for (const LevelFileRecord& rec : goals) {
            inside(rec, "the goal");
        }
        for (const LevelFileRecord& rec : friends) {
            inside(rec, "the friend");
        }
        // A hazard on the boundary's edge still pops the creature inside it.
        for (const LevelFileRecord& rec : obstacles) {
            const b2Vec2 p(rec.x, rec.y);
            if (!Inside(corners, p) && DistanceTo(corners, p) >= kObstacleRadius) {
                Unplayable(rec.where, Called(rec, "the hazard") + " at " + Metres(p) +
                                          " is outside the level bounds (" + boundsAt +
                                          "): its 1 m circle does not reach into them");
            }
        }
        // A cloud must lie wholly inside, a shuttle at both ends of its travel:
        // standing on it there would be out of the level.
        auto wholly = [&](const LevelFileRecord& rec, const std::vector<b2Vec2>& points,
                          const std::string& what) {
            for (const b2Vec2& p : points) {
                if (!Inside(corners, p)) {
                    Unplayable(rec.where, what + " reaches outside the level bounds (" + boundsAt +
                                              ") at " + Metres(p));
                    return false;
                }
            }
            return true;
        };
        for (const LevelFileRecord& rec : clouds) {
            wholly(rec, WorldPoints(rec),
                   Called(rec, "the cloud") + " at " + Metres(b2Vec2(rec.x, rec.y)));
        }
        for (const LevelFileRecord& rec : rotaters) {
            // It turns once it is beyond its range: up to one update further.
            const float travel = std::abs(rec.range) + kRotaterSpeed * kTimeStep;
            const std::string what =
                Called(rec, "the shuttle") + " at " + Metres(b2Vec2(rec.x, rec.y));
            if (wholly(rec, WorldPoints(rec, b2Vec2(-travel, 0.0f)), what + " (travelling left)")) {
                wholly(rec, WorldPoints(rec, b2Vec2(travel, 0.0f)), what + " (travelling right)");
            }
        }
    }

    // A spawn, goal or friend in solid ground: the creature would start in
    // the rock, or could never touch what is inside it.
    void Buried() {
        auto check = [&](const LevelFileRecord& rec, const char* what, float radius) {
            const b2Vec2 p(rec.x, rec.y);
            for (const LevelFileRecord& piece : ground) {
                const float d = DistanceTo(WorldPoints(piece), p);
                if (d == 0.0f) {
                    Unplayable(rec.where, Called(rec, what) + " at " + Metres(p) +
                                              " is inside solid ground (" + Named(piece) + ")");
                    return;
                }
                if (d < radius - kBuriedTolerance) {
                    char depth[32];
                    std::snprintf(depth, sizeof depth, "%.2f", static_cast<double>(radius - d));
                    Unplayable(rec.where, Called(rec, what) + " at " + Metres(p) +
                                              " overlaps solid ground (" + Named(piece) + ") by " +
                                              depth + " m");
                    return;
                }
            }
        };
        for (const LevelFileRecord& rec : spawns) {
            check(rec, "the spawn point", kCoreRadius);
        }
        for (const LevelFileRecord& rec : goals) {
            check(rec, "the goal", kGoalRadius);
        }
        for (const LevelFileRecord& rec : friends) {
            check(rec, "the friend", kFriendRadius);
        }
    }

    // Friends and the goal that no chain of walks and jumps from the spawn
    // touches, played on the level's own physics, or that only a jump timed
    // more finely than a person can time it touches alive.
    // Played only on a level without errors: on a broken one it says nothing new.
    void Reach(const std::string& text) {
        if (spawns.empty() || errors > 0) {
            return;
        }
        LevelReach reach(text);
        if (!reach.Ready()) {
            return;
        }
        const std::vector<ReachTarget> targets = ReachTargets(text);
        if (targets.size() != friends.size() + (goals.empty() ? 0 : 1)) {
            return;  // records the checker set aside: not the level it read
        }
        bool complete = false;
        std::vector<int> windows;
        const std::vector<bool> touched =
            reach.Touched(targets, kMaxStands, &complete, stop, &windows);
        if (!complete) {
            return;  // too large to play through here: nothing is proven
        }
        for (std::size_t i = 0; i < touched.size(); ++i) {
            const bool goal = i == friends.size();
            // "friend 0" counts the level's records; the source has its lines.
            const std::string what = (goal ? std::string("the goal")
                                           : Called(friends[i], "friend " + std::to_string(i))) +
                                     " at " + Metres(targets[i].at);
            const TextPos where = goal ? goals.back().where : friends[i].where;
            if (!touched[i]) {
                Report(where, Severity::Warning,
                       what +
                           " is out of reach: no chain of walks and jumps from the spawn "
                           "touches it");
            } else if (windows[i] < kForgivingWindow) {
                Report(where, Severity::Warning, what + " " + TightReach(windows[i]));
            }
        }
    }

    void Report(TextPos where, Severity severity, std::string what) {
        problems(LevelProblem{source != nullptr ? source->Of(where).where : where, severity,
                              std::move(what)});
    }

    // How a problem names a record: in the level's own words ("\"polygon\"
    // record", "\"polygon\" at 23:1"), or in those of the statement it was
    // built from ("box", "box at 14:1"). A record the builder added on its
    // own has no place in the source to name.
    std::string Kind(const LevelFileRecord& rec) const {
        const SourcePlace from = Source(rec);
        return from.where.line > 0 ? from.keyword
                                   : std::string("\"") + KeywordName(rec.kind) + "\" record";
    }
    std::string Named(const LevelFileRecord& rec) const {
        const SourcePlace from = Source(rec);
        if (source == nullptr) {
            return std::string("\"") + KeywordName(rec.kind) + "\" at " + At(rec.where);
        }
        return from.where.line > 0 ? from.keyword + " at " + At(from.where) : Kind(rec);
    }
    // "the hazard" in the level's words is "the spike" in the source's.
    std::string Called(const LevelFileRecord& rec, const std::string& words) const {
        const SourcePlace from = Source(rec);
        return from.where.line > 0 ? "the " + from.keyword : words;
    }
    SourcePlace Source(const LevelFileRecord& rec) const {
        return source != nullptr ? source->Of(rec.where) : SourcePlace{};
    }
    void Error(TextPos where, std::string what) { Report(where, Severity::Error, std::move(what)); }
    // An error in what the creature moves among: the reach would play
    // something else than the level meant.
    void Unplayable(TextPos where, std::string what) {
        ++errors;
        Error(where, std::move(what));
    }

    void Single(std::vector<LevelFileRecord>& list, const LevelFileRecord& rec) {
        list.push_back(rec);
        if (list.size() == 2) {
            const SourcePlace first = Source(list[0]);
            Error(rec.where, "a second " + Kind(rec) + " (the first is at " +
                                 At(first.where.line > 0 ? first.where : list[0].where) +
                                 "): the last one wins");
        }
    }

    void Count(const std::vector<LevelFileRecord>& list, const char* keyword) {
        if (list.empty()) {
            Unplayable(TextPos{1, 1}, std::string("the level has no \"") + keyword + "\" record");
        }
    }

    void File(const LevelFileRecord& rec, const char* what) {
        if (carried != nullptr && carried->count(LevelPackKey(rec.path)) > 0) {
            return;
        }
        std::error_code error;
        if (!std::filesystem::is_regular_file(dataDir / rec.path, error)) {
            Error(rec.pathWhere, std::string(what) + " \"" + rec.path + "\" is missing");
        }
    }

    void Scale(const LevelFileRecord& rec) {
        if (!(rec.scale > 0.0f)) {
            Error(rec.scaleWhere, "SCALE must be above 0");
        }
    }

    void CheckPoints(const LevelFileRecord& rec, const char* what) {
        std::vector<b2Vec2> points;
        for (const LevelPoint& p : rec.points) {
            points.push_back(p.p);
        }
        const ShapeVerdict verdict = CheckShape(points);
        if (verdict != ShapeVerdict::Ok) {
            Unplayable(rec.kind == LevelKeyword::Bounds ? rec.where
                       : rec.declaredWhere.line > 0     ? rec.declaredWhere
                                                        : rec.where,
                       Kind(rec) + ": " + what + " " + DescribeShapeVerdict(verdict) +
                           "; the body gets no shape");
        }
    }

    std::filesystem::path dataDir;
    const std::map<std::string, std::string>* carried;
    const LevelProblemSink& problems;
    std::vector<LevelFileRecord> spawns, goals, bounds, friends, layer3;
    std::vector<LevelFileRecord> ground, obstacles, clouds, rotaters;
    int errors = 0;  // that make the reach unplayable
    const std::atomic<bool>* stop;
    const SourcePlaces* source;  // null: the level is named in its own words
};

}  // namespace

void CheckLevel(std::istream& in, const std::filesystem::path& dataDir,
                const LevelProblemSink& problems, const std::atomic<bool>* stop,
                const SourcePlaces* source, const std::map<std::string, std::string>* carried) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Checker checker(dataDir, problems, stop, source, carried);
    std::istringstream records(text);
    ReadLevelFile(
        records, [&checker](const LevelFileRecord& rec) { checker.Record(rec); },
        [&checker](const LevelProblem& problem) { checker.Reader(problem); });
    checker.Finish(text);
}
