#pragma once

// The level file: a stream of whitespace-separated tokens, one record per
// keyword. One reader serves both the game (which applies each record to the
// level scene and stays silent) and the level checker (which also collects the
// problems the reader finds, each with the line and column of its token).

#include <box2d/b2_math.h>
#include <SFML/Graphics/Color.hpp>

#include <functional>
#include <istream>
#include <string>
#include <vector>

// Where a token starts: 1-based line and column (columns count bytes).
struct TextPos {
    int line = 0;
    int column = 0;
};

struct LevelProblem {
    enum class Severity { Warning, Error };
    TextPos where;
    Severity severity = Severity::Error;
    std::string what;
};

// Receives the problems a reader finds. An empty sink means: stay silent.
using LevelProblemSink = std::function<void(const LevelProblem&)>;

enum class LevelKeyword {
    Background,
    Spawn,
    Goal,
    Obstacle,
    Collectible,
    Bounds,  // "level"
    Polygon,
    Cloud,
    Rotater,
    Gravity,
    Image,
    Sound,
    Music,
};

// The word that starts a record of this kind ("level" for the bounds).
const char* KeywordName(LevelKeyword keyword);

struct LevelPoint {
    b2Vec2 p{0.0f, 0.0f};  // metres
    TextPos where;         // the entry's word ("point", ...) or, for the bounds, its X
};

// One record as read. Only the fields of its kind are meaningful.
struct LevelFileRecord {
    LevelKeyword kind = LevelKeyword::Spawn;
    TextPos where;  // the keyword

    int red = 0, green = 0, blue = 0;  // "background"
    int shade = -1;                    // "cloud", "rotater"
    int layer = 0;                     // "image"
    TextPos layerWhere;
    int soundKind = 0;  // "sound": read and not used
    std::string path;   // pictures, sounds, music
    TextPos pathWhere;
    float x = 0.0f, y = 0.0f;  // metres (for "gravity": GX GY)
    float scale = 1.0f;
    TextPos scaleWhere;
    float rotation = 0.0f;                            // degrees
    int frames = 0, frameWidth = 0, frameHeight = 0;  // "obstacle"
    TextPos framesWhere;
    float range = 0.0f;     // "rotater", metres
    float volume = 100.0f;  // "music", 0 to 100
    TextPos volumeWhere;
    int declaredPoints = 0;  // N of a point list
    TextPos declaredWhere;
    // A point list's vertices in the body's frame, or the bounds' four corners
    // in world coordinates.
    std::vector<LevelPoint> points;
};

// Reads every record of the stream in file order and hands each one that was
// read in full to onRecord. Reading ends at the end of the input or at the
// first token that does not read as the number its record expects; a record
// cut short that way is not handed on, except "music", whose volume is then
// 100. Words that start no record are skipped one by one.
void ReadLevelFile(std::istream& in, const std::function<void(const LevelFileRecord&)>& onRecord,
                   const LevelProblemSink& problems = {});

// What the physics engine would make of a point list. Box2D builds its own
// convex hull and aborts on degenerate input, so a shape is only built from
// lists that pass here: 3 to 8 points, no two closer than its welding distance,
// convex, counter-clockwise in physics coordinates (y down: clockwise on the
// screen), with a real area.
enum class ShapeVerdict {
    Ok,
    TooFewPoints,
    TooManyPoints,
    TooFar,          // a coordinate beyond kMaxShapeCoordinate
    PointsTooClose,  // Box2D would weld two points into one
    NotConvex,
    WrongOrder,  // clockwise in physics coordinates
    TooSmall,    // (nearly) no area: collinear points
};
constexpr float kMaxShapeCoordinate = 10000.0f;  // metres

// Far from the origin floats grow too coarse for the physics: bodies and the
// spawn point beyond kMaxShapeCoordinate on either axis, or a gravity beyond
// kMaxGravity, would give rays of no length and runaway bodies. Such a record
// is not applied (the checker reports it).
constexpr float kMaxGravity = 1000.0f;  // metres per second squared, per axis
bool BeyondTheWorld(const LevelFileRecord& record);

ShapeVerdict CheckShape(const std::vector<b2Vec2>& points);
const char* DescribeShapeVerdict(ShapeVerdict verdict);

// The tint of an "image" picture: in chapter 4 the far layers are darkened
// (pictures under "./Common" excepted); elsewhere layers 0 and 1 take the
// background colour read so far, lightened by 60.
sf::Color PictureTint(int chapter, int layer, const std::string& path, sf::Color background);
// The tint of a cloud or rotater picture from its SHADE.
sf::Color ShadeTint(int shade);
