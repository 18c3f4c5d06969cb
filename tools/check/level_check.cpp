#include "level_check.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFriendsPerLevel = 5;
// Metres a friend's bubble picture may lie from the friend itself.
constexpr float kBubbleTolerance = 0.05f;
// The largest frame count and frame size an obstacle sheet may sensibly have.
constexpr int kMaxFrames = 256;
constexpr int kMaxFrameSize = 4096;  // pixels

using Severity = LevelProblem::Severity;

std::string At(TextPos where) {
    return std::to_string(where.line) + ":" + std::to_string(where.column);
}

std::string Metres(b2Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text;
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

class Checker {
  public:
    Checker(const std::filesystem::path& data, const LevelProblemSink& sink)
        : dataDir(data), problems(sink) {}

    void Record(const LevelFileRecord& rec) {
        if (BeyondTheWorld(rec)) {
            const bool gravity = rec.kind == LevelKeyword::Gravity;
            Error(rec.where, std::string("\"") + KeywordName(rec.kind) + "\" record " +
                                 (gravity ? "of " : "at ") + Metres(b2Vec2(rec.x, rec.y)) +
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
                break;
            case LevelKeyword::Cloud:
            case LevelKeyword::Rotater:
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

    void Finish() {
        Count(spawns, "spawn");
        Count(goals, "goal");
        Count(bounds, "level");
        if (friends.size() != static_cast<std::size_t>(kFriendsPerLevel)) {
            Error(friends.size() > static_cast<std::size_t>(kFriendsPerLevel)
                      ? friends[kFriendsPerLevel].where
                      : TextPos{1, 1},
                  "the level has " + std::to_string(friends.size()) +
                      " \"collectible\" records; it needs 5");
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
        auto inside = [&](const LevelFileRecord& rec, const char* what) {
            const b2Vec2 p(rec.x, rec.y);
            if (!Inside(corners, p)) {
                Error(rec.where, std::string(what) + " at " + Metres(p) +
                                     " is outside the level bounds (" + At(area.where) + ")");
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
    }

  private:
    void Report(TextPos where, Severity severity, std::string what) {
        problems(LevelProblem{where, severity, std::move(what)});
    }
    void Error(TextPos where, std::string what) { Report(where, Severity::Error, std::move(what)); }

    void Single(std::vector<LevelFileRecord>& list, const LevelFileRecord& rec) {
        list.push_back(rec);
        if (list.size() == 2) {
            Error(rec.where, std::string("a second \"") + KeywordName(rec.kind) +
                                 "\" record (the first is at " + At(list[0].where) +
                                 "): the last one wins");
        }
    }

    void Count(const std::vector<LevelFileRecord>& list, const char* keyword) {
        if (list.empty()) {
            Error(TextPos{1, 1}, std::string("the level has no \"") + keyword + "\" record");
        }
    }

    void File(const LevelFileRecord& rec, const char* what) {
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
            Error(rec.kind == LevelKeyword::Bounds ? rec.where
                  : rec.declaredWhere.line > 0     ? rec.declaredWhere
                                                   : rec.where,
                  std::string("\"") + KeywordName(rec.kind) + "\" record: " + what + " " +
                      DescribeShapeVerdict(verdict) + "; the body gets no shape");
        }
    }

    std::filesystem::path dataDir;
    const LevelProblemSink& problems;
    std::vector<LevelFileRecord> spawns, goals, bounds, friends, layer3;
};

}  // namespace

void CheckLevel(std::istream& in, const std::filesystem::path& dataDir,
                const LevelProblemSink& problems) {
    Checker checker(dataDir, problems);
    ReadLevelFile(
        in, [&checker](const LevelFileRecord& rec) { checker.Record(rec); }, problems);
    checker.Finish();
}
