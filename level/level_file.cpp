/*
 * Turns the text of a level into records and judges whether their numbers can be used.
 * ReadLevelFile copies the whole input, then loops: TokenReader gives a word, kKeywords tells its
 * kind, ReadFields takes the fields of that kind, and the filled record goes to the callback. A
 * field that does not read leaves the stream failed, which ends the loop. Problems go to an
 * optional sink; without one the same records come out and no messages are built. CheckShape,
 * BeyondTheWorld and the tint functions keep no state and can be called on their own.
 */
#include "level/level_file.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

struct KeywordEntry {
    const char* name;
    LevelKeyword keyword;
};

// Searched both ways, by FindKeyword for reading and by KeywordName for messages, so each word and
// each enumerator may stand here only once. The word for Bounds is "level".
constexpr KeywordEntry kKeywords[] = {
    {"background", LevelKeyword::Background},
    {"spawn", LevelKeyword::Spawn},
    {"goal", LevelKeyword::Goal},
    {"obstacle", LevelKeyword::Obstacle},
    {"collectible", LevelKeyword::Collectible},
    {"level", LevelKeyword::Bounds},
    {"polygon", LevelKeyword::Polygon},
    {"cloud", LevelKeyword::Cloud},
    {"rotater", LevelKeyword::Rotater},
    {"gravity", LevelKeyword::Gravity},
    {"image", LevelKeyword::Image},
    {"sound", LevelKeyword::Sound},
    {"music", LevelKeyword::Music},
};

bool FindKeyword(const std::string& word, LevelKeyword& keyword) {
    for (const KeywordEntry& entry : kKeywords) {
        if (word == entry.name) {
            keyword = entry.keyword;
            return true;
        }
    }
    return false;
}

// The same six characters the stream skips as blanks in the classic locale, so TokenAt and
// CheckEnd split the text where the stream does.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Tokens of the level file, read with the stream's own rules (so "12abc" reads
// as 12 followed by the word "abc", as the game has always read it), plus the
// position of every token for the checker's messages.
class TokenReader {
  public:
    TokenReader(std::string contents, const LevelProblemSink& sink)
        : text(std::move(contents)), in(text), problems(sink) {}

    bool Good() const { return in.good(); }

    // The next word; false at the end of the input.
    bool Word(std::string& word, TextPos& where) {
        in >> std::ws;
        where = Here();
        return static_cast<bool>(in >> word);
    }

    bool Int(int& value, TextPos& where, const LevelFileRecord& record, const char* field) {
        in >> std::ws;
        // Taken after the blanks are skipped, so offset and position both name the token's first
        // character.
        const std::streamoff start = Offset();
        where = Here();
        if (!(in >> value)) {
            Failed(start, where, record, field, "a whole number");
            return false;
        }
        // A glued number is reported but still counts as read: "12.5" in a whole-number field
        // gives 12, and the next field starts at ".5".
        CheckEnd(start, where);
        return true;
    }

    bool Real(float& value, TextPos& where, const LevelFileRecord& record, const char* field) {
        in >> std::ws;
        const std::streamoff start = Offset();
        where = Here();
        if (!(in >> value)) {
            Failed(start, where, record, field, "a number");
            return false;
        }
        CheckEnd(start, where);
        return true;
    }

    bool Real(float& value, const LevelFileRecord& record, const char* field) {
        TextPos where;
        return Real(value, where, record, field);
    }

    // Any word will do as a path, even a number or a keyword, so a path left out shifts the fields
    // after it by one.
    bool Path(std::string& path, TextPos& where, const LevelFileRecord& record) {
        if (Word(path, where)) {
            return true;
        }
        EndsInside(record, "PATH");
        return false;
    }

    void Report(TextPos where, LevelProblem::Severity severity, std::string what) {
        if (problems) {
            problems(LevelProblem{where, severity, std::move(what)});
        }
    }

    // Lets callers skip putting together a message that nobody would receive.
    bool Reporting() const { return static_cast<bool>(problems); }

    void EndsInside(const LevelFileRecord& record, const char* field) {
        if (problems) {
            Report(record.where, LevelProblem::Severity::Error,
                   std::string("the input ends inside this \"") + KeywordName(record.kind) +
                       "\" record, before its " + field);
        }
    }

  private:
    // Negative when the buffer has no position to give; the result is tested for that before it is
    // used as an index into the text.
    std::streamoff Offset() {
        // Asked of the buffer, so the stream's state is left alone.
        return static_cast<std::streamoff>(
            in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
    }

    TextPos Here() {
        if (!problems) {
            return {};
        }
        const std::streamoff offset = Offset();
        if (offset < 0) {
            return {};
        }
        // Tokens are read front to back, so the position only moves forward.
        const std::size_t end = std::min(static_cast<std::size_t>(offset), text.size());
        // Counting goes on from where the last call stopped, so a whole file is scanned only once.
        // In "ab\ncd" the 'c' is at offset 3: two columns, then the line break, give 2:1. Columns
        // count bytes, so a tab is one and an accented UTF-8 letter more than one.
        for (; scanned < end; ++scanned) {
            if (text[scanned] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return TextPos{line, column};
    }

    // Reads from the text and not the stream, so it still works once a failed read has stopped the
    // stream. The start must not be negative.
    std::string TokenAt(std::streamoff start) const {
        std::string token;
        for (std::size_t i = static_cast<std::size_t>(start); i < text.size() && !IsBlank(text[i]);
             ++i) {
            token += text[i];
        }
        return token;
    }

    void Failed(std::streamoff start, TextPos where, const LevelFileRecord& record,
                const char* field, const char* kind) {
        if (!problems) {
            return;
        }
        // The blanks are already skipped, so a start at the end of the text means the field is
        // missing, not malformed.
        if (start < 0 || static_cast<std::size_t>(start) >= text.size()) {
            EndsInside(record, field);
            return;
        }
        Report(where, LevelProblem::Severity::Error,
               std::string(field) + " of the \"" + KeywordName(record.kind) + "\" record at " +
                   std::to_string(record.where.line) + ":" + std::to_string(record.where.column) +
                   " should be " + kind + ", not \"" + TokenAt(start) + "\" (loading stops here)");
    }

    // A number glued to more characters reads differently from what was meant.
    void CheckEnd(std::streamoff start, TextPos where) {
        if (!problems || start < 0) {
            return;
        }
        const std::streamoff end = Offset();
        // For "12abc" at offset 0 a whole number ends at 2; the 'a' there is not blank, so the
        // message quotes "12" as the part that is read. A number that ends the text has nothing
        // glued to it.
        if (end >= 0 && static_cast<std::size_t>(end) < text.size() &&
            !IsBlank(text[static_cast<std::size_t>(end)])) {
            Report(where, LevelProblem::Severity::Error,
                   "\"" + TokenAt(start) + "\" is not a number on its own: only \"" +
                       text.substr(static_cast<std::size_t>(start),
                                   static_cast<std::size_t>(end - start)) +
                       "\" is read as one");
        }
    }

    // Declared before the stream, which is built from it: members are initialised in this order,
    // and the constructor's parameter has been moved from by then. The sink below is only a
    // reference and must outlive the reader.
    std::string text;
    std::istringstream in;
    const LevelProblemSink& problems;
    std::size_t scanned = 0;
    int line = 1;
    int column = 1;
};

// Words that start no record, reported once per run on one line.
class SkippedWords {
  public:
    // Words on one line gather into one message, and a word on another line sends the earlier run
    // first. The text stops growing at the fifth word while the count goes on: six words give "a b
    // c d ..." and 6.
    void Add(TokenReader& reader, const std::string& word, TextPos where) {
        if (count > 0 && where.line != first.line) {
            Flush(reader);
        }
        if (count == 0) {
            first = where;
        }
        if (count < 4) {
            text += (count > 0 ? " " : "") + word;
        } else if (count == 4) {
            text += " ...";
        }
        ++count;
    }

    void Flush(TokenReader& reader) {
        if (count == 0) {
            return;
        }
        reader.Report(first, LevelProblem::Severity::Error,
                      count == 1 ? "\"" + text + "\" is not a keyword: skipped"
                                 : "\"" + text + "\" is not a record: " + std::to_string(count) +
                                       " words skipped");
        count = 0;
        text.clear();
    }

  private:
    TextPos first;
    std::string text;
    int count = 0;
};

// Reads N entries of "<word> PX PY"; only entries of the list's own word count.
bool ReadPointList(TokenReader& reader, LevelFileRecord& record, const char* pointWord) {
    // A count of zero or less reads nothing and succeeds. Nothing is reserved from the count, so a
    // huge one costs no memory before the input runs out.
    const int wanted = record.declaredPoints;
    int stored = 0;
    while (stored < wanted) {
        std::string word;
        TextPos where;
        if (!reader.Word(word, where)) {
            if (reader.Reporting()) {
                reader.Report(record.where, LevelProblem::Severity::Error,
                              std::string("the input ends inside the point list of this \"") +
                                  KeywordName(record.kind) + "\" record (" +
                                  std::to_string(stored) + " of " + std::to_string(wanted) +
                                  " points)");
            }
            return false;
        }
        LevelPoint point;
        point.where = where;
        // Both numbers are taken before the word is judged, so a foreign entry is passed over
        // whole and the next read starts on a word. With N = 3, four entries of which one is
        // foreign give three points. A list shorter than its N takes the next record's keyword for
        // an entry.
        if (!reader.Real(point.p.x, record, "PX of a point entry") ||
            !reader.Real(point.p.y, record, "PY of a point entry")) {
            return false;
        }
        if (word == pointWord) {
            record.points.push_back(point);
            ++stored;
        } else if (reader.Reporting()) {
            reader.Report(where, LevelProblem::Severity::Warning,
                          "entry \"" + word + "\" is not a \"" + pointWord +
                              "\": it is skipped and not counted");
        }
    }
    return true;
}

// Reads the fields of one record after its keyword. False when a field did not
// read; the input is then in its failed state and reading ends.
bool ReadFields(TokenReader& r, LevelFileRecord& rec) {
    // Receives the positions of fields whose place the record does not keep.
    TextPos at;
    // Each && chain is the file's field order: operands are evaluated left to right and stop at
    // the first failure, so they must not be rearranged.
    switch (rec.kind) {
        case LevelKeyword::Background:
            return r.Int(rec.red, at, rec, "R") && r.Int(rec.green, at, rec, "G") &&
                   r.Int(rec.blue, at, rec, "B");
        case LevelKeyword::Spawn:
        case LevelKeyword::Goal:
        case LevelKeyword::Collectible:
        case LevelKeyword::Gravity:
            return r.Real(rec.x, rec, "X") && r.Real(rec.y, rec, "Y");
        case LevelKeyword::Obstacle:
            return r.Path(rec.path, rec.pathWhere, rec) && r.Real(rec.x, rec, "X") &&
                   r.Real(rec.y, rec, "Y") && r.Real(rec.scale, rec.scaleWhere, rec, "SCALE") &&
                   r.Real(rec.rotation, rec, "ROTATION") &&
                   r.Int(rec.frames, rec.framesWhere, rec, "FRAMES") &&
                   r.Int(rec.frameWidth, at, rec, "FRAMEWIDTH") &&
                   r.Int(rec.frameHeight, at, rec, "FRAMEHEIGHT");
        case LevelKeyword::Bounds:
            for (int i = 0; i < 4; ++i) {
                LevelPoint corner;
                if (!r.Real(corner.p.x, corner.where, rec, "a corner's X") ||
                    !r.Real(corner.p.y, rec, "a corner's Y")) {
                    return false;
                }
                rec.points.push_back(corner);
            }
            return true;
        case LevelKeyword::Polygon:
            return r.Real(rec.x, rec, "X") && r.Real(rec.y, rec, "Y") &&
                   r.Int(rec.declaredPoints, rec.declaredWhere, rec, "N") &&
                   ReadPointList(r, rec, "point");
        case LevelKeyword::Cloud:
        case LevelKeyword::Rotater: {
            const bool rotater = rec.kind == LevelKeyword::Rotater;
            if (!(r.Int(rec.shade, at, rec, "SHADE") && r.Path(rec.path, rec.pathWhere, rec) &&
                  r.Real(rec.x, rec, "X") && r.Real(rec.y, rec, "Y") &&
                  r.Real(rec.scale, rec.scaleWhere, rec, "SCALE") &&
                  r.Real(rec.rotation, rec, "ROTATION") &&
                  r.Int(rec.declaredPoints, rec.declaredWhere, rec, "N"))) {
                return false;
            }
            // A rotater has this one field more than a cloud, between N and the points.
            if (rotater && !r.Real(rec.range, rec, "RANGE")) {
                return false;
            }
            return ReadPointList(r, rec, rotater ? "r_point" : "c_point");
        }
        case LevelKeyword::Image:
            return r.Int(rec.layer, rec.layerWhere, rec, "LAYER") &&
                   r.Path(rec.path, rec.pathWhere, rec) && r.Real(rec.x, rec, "X") &&
                   r.Real(rec.y, rec, "Y") && r.Real(rec.rotation, rec, "ROTATION") &&
                   r.Real(rec.scale, rec.scaleWhere, rec, "SCALE");
        case LevelKeyword::Sound:
            return r.Int(rec.soundKind, at, rec, "K") && r.Path(rec.path, rec.pathWhere, rec) &&
                   r.Real(rec.x, rec, "X") && r.Real(rec.y, rec, "Y");
        case LevelKeyword::Music:
            return r.Path(rec.path, rec.pathWhere, rec) &&
                   r.Real(rec.volume, rec.volumeWhere, rec, "VOLUME");
    }
    return false;
}

// The product of two floats fits a double exactly, so only the subtraction can round.
double Cross(b2Vec2 a, b2Vec2 b) {
    return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
}

// Convex and turning one way round: every corner turns left (in physics
// coordinates) or goes straight on, and the turns add up to one full turn.
bool IsConvexCounterClockwise(const std::vector<b2Vec2>& p) {
    const std::size_t n = p.size();
    // The sum tells a simple outline from one that winds round more than once. A square turns four
    // times by a quarter, one full turn; a five-pointed star drawn in one stroke also turns the
    // same way at every corner, but adds up to two full turns and is refused.
    double turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2 a = p[i];
        const b2Vec2 b = p[(i + 1) % n];
        const b2Vec2 c = p[(i + 2) % n];
        const b2Vec2 e1 = b - a;
        const b2Vec2 e2 = c - b;
        const double cross = Cross(e1, e2);
        const double dot = static_cast<double>(e1.x) * e2.x + static_cast<double>(e1.y) * e2.y;
        // Dividing the cross product by this would give the sine of the turn, so the tolerance
        // below is one on the angle, whatever the size of the shape.
        const double scale = std::sqrt(static_cast<double>(e1.LengthSquared()) *
                                       static_cast<double>(e2.LengthSquared()));
        if (cross < -1e-9 * scale) {
            return false;
        }
        // A reversal (cross 0, going back) counts as half a turn.
        turning += std::atan2(cross > 0.0 ? cross : 0.0, dot);
    }
    constexpr double kFullTurn = 2.0 * 3.14159265358979323846;
    return std::fabs(turning - kFullTurn) < 1e-3;
}

// Box2D's own hull and area, computed the way b2PolygonShape::Set does, so
// that an input it would assert on is caught first.
bool Box2DWouldAccept(const std::vector<b2Vec2>& ps) {
    // Expects at least one point, since it reads ps[0]; CheckShape has settled the number of
    // points before it calls this.
    const int n = static_cast<int>(ps.size());
    // The point with the largest x, and among equals the smallest y, is certain to be a hull
    // corner, so the wrapping can start and end there.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[static_cast<std::size_t>(i)].x;
        if (x > x0 ||
            (x == x0 && ps[static_cast<std::size_t>(i)].y < ps[static_cast<std::size_t>(i0)].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // If rounding keeps the walk from coming back to its start, this ends it before the array
        // overflows.
        if (m >= b2_maxPolygonVertices) {
            return false;
        }
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate must differ from the current corner, or the vector r would be zero and
            // no comparison would mean anything.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r =
                ps[static_cast<std::size_t>(ie)] - ps[static_cast<std::size_t>(hull[m])];
            const b2Vec2 v =
                ps[static_cast<std::size_t>(j)] - ps[static_cast<std::size_t>(hull[m])];
            // A negative cross product means that point j lies outside the line to the candidate
            // and replaces it. Of points on the same line the farthest wins, so points in the
            // middle of an edge drop out of the hull.
            const float c = b2Cross(r, v);
            if (c < 0.0f) {
                ie = j;
            }
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) {
                ie = j;
            }
        }
        ++m;
        ih = ie;
        if (ie == i0) {
            break;
        }
    }
    // Points on one line leave only the two ends.
    if (m < 3) {
        return false;
    }
    b2Vec2 vs[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) {
        vs[i] = ps[static_cast<std::size_t>(hull[i])];
    }
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = vs[i + 1 < m ? i + 1 : 0] - vs[i];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) {
            return false;
        }
    }
    float area = 0.0f;
    // Measuring from a corner instead of the origin keeps more digits for a small shape far away.
    // The triangles fan out from it: a unit square adds 0, 0.5, 0.5 and 0.
    const b2Vec2 s = vs[0];
    for (int i = 0; i < m; ++i) {
        const b2Vec2 p2 = vs[i] - s;
        const b2Vec2 p3 = i + 1 < m ? vs[i + 1] - s : vs[0] - s;
        area += 0.5f * b2Cross(p2, p3);
    }
    // A margin over Box2D's own limit, against rounding.
    return area > 4.0f * b2_epsilon;
}

}  // namespace

const char* KeywordName(LevelKeyword keyword) {
    for (const KeywordEntry& entry : kKeywords) {
        if (entry.keyword == keyword) {
            return entry.name;
        }
    }
    return "?";
}

// Records are handed over while reading, in file order, so those before a bad field have already
// reached the callback when reading ends there.
void ReadLevelFile(std::istream& in, const std::function<void(const LevelFileRecord&)>& onRecord,
                   const LevelProblemSink& problems) {
    // Copied through the stream buffer, which turns a failed read into a short
    // text: a folder opened as a file throws from its first read.
    std::ostringstream contents;
    contents << in.rdbuf();
    TokenReader reader(contents.str(), problems);
    SkippedWords skipped;
    // A last number without a line break after it also ends this loop, but its record has been
    // handed over by then.
    while (reader.Good()) {
        std::string word;
        TextPos where;
        if (!reader.Word(word, where)) {
            break;
        }
        LevelFileRecord record;
        // Reading resumes at the very next word, not the next line, so a keyword further along an
        // unknown line still starts a record.
        if (!FindKeyword(word, record.kind)) {
            if (reader.Reporting()) {
                skipped.Add(reader, word, where);
            }
            continue;
        }
        // Sent before the record is read, so that messages come out in the order of the file.
        skipped.Flush(reader);
        record.where = where;
        // A record cut short is dropped with the fields it had, except for music that has its
        // path.
        if (ReadFields(reader, record)) {
            onRecord(record);
        } else if (record.kind == LevelKeyword::Music && !record.path.empty()) {
            // A volume that does not read means full volume.
            record.volume = 100.0f;
            // The stream has failed all the same, so this is the last record.
            onRecord(record);
        }
    }
    skipped.Flush(reader);
}

bool BeyondTheWorld(const LevelFileRecord& record) {
    // A NaN fails this comparison and so counts as beyond the limit.
    const auto within = [](float value, float limit) { return std::fabs(value) <= limit; };
    switch (record.kind) {
        case LevelKeyword::Spawn:
        case LevelKeyword::Goal:
        case LevelKeyword::Obstacle:
        case LevelKeyword::Collectible:
        case LevelKeyword::Polygon:
        case LevelKeyword::Cloud:
        case LevelKeyword::Rotater:
            return !within(record.x, kMaxShapeCoordinate) || !within(record.y, kMaxShapeCoordinate);
        case LevelKeyword::Gravity:
            return !within(record.x, kMaxGravity) || !within(record.y, kMaxGravity);
        default:
            return false;
    }
}

// Returns the first fault found, and the order matters: the geometry further down relies on a
// usable number of points, all finite and apart from each other.
ShapeVerdict CheckShape(const std::vector<b2Vec2>& points) {
    if (points.size() < 3) {
        return ShapeVerdict::TooFewPoints;
    }
    if (points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        return ShapeVerdict::TooManyPoints;
    }
    for (const b2Vec2& p : points) {
        // Written as a negated "within", so that NaN and infinity are refused too.
        if (!(std::fabs(p.x) <= kMaxShapeCoordinate && std::fabs(p.y) <= kMaxShapeCoordinate)) {
            return ShapeVerdict::TooFar;
        }
    }
    // Half the slop is 0.0025 m, the distance under which Box2D merges two points of a polygon.
    // Comparing squares saves the root.
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (b2DistanceSquared(points[i], points[j]) < weld * weld) {
                return ShapeVerdict::PointsTooClose;
            }
        }
    }
    const bool counterClockwise = IsConvexCounterClockwise(points);
    // Trying the points backwards tells a good shape listed the wrong way round from one that is
    // not convex at all.
    const std::vector<b2Vec2> reversed(points.rbegin(), points.rend());
    if (!counterClockwise && !IsConvexCounterClockwise(reversed)) {
        return ShapeVerdict::NotConvex;
    }
    // Points on one line pass as convex either way round: the area tells.
    double area = 0.0;
    // The area is signed and comes out negative for the wrong order, hence the fabs below.
    // Box2DWouldAccept builds its own hull, so it can judge either order.
    for (std::size_t i = 0; i < points.size(); ++i) {
        area += 0.5 * Cross(points[i], points[(i + 1) % points.size()]);
    }
    if (std::fabs(area) <= 4.0 * static_cast<double>(b2_epsilon) || !Box2DWouldAccept(points)) {
        return ShapeVerdict::TooSmall;
    }
    // Tested last, so this verdict means that the other checks have passed and only the order of
    // the points is at fault.
    if (!counterClockwise) {
        return ShapeVerdict::WrongOrder;
    }
    return ShapeVerdict::Ok;
}

// The limits are written out in the words, so a change to kMaxShapeCoordinate, or a Box2D built
// with other limits, needs the texts changed as well.
const char* DescribeShapeVerdict(ShapeVerdict verdict) {
    switch (verdict) {
        case ShapeVerdict::Ok:
            return "usable";
        case ShapeVerdict::TooFewPoints:
            return "has fewer than 3 points";
        case ShapeVerdict::TooManyPoints:
            return "has more than 8 points";
        case ShapeVerdict::TooFar:
            return "has a point more than 10000 m from the body";
        case ShapeVerdict::PointsTooClose:
            return "has two points closer than 0.0025 m";
        case ShapeVerdict::NotConvex:
            return "is not convex";
        case ShapeVerdict::WrongOrder:
            return "goes the wrong way round (points must go counter-clockwise in physics "
                   "coordinates, y down: clockwise on the screen)";
        case ShapeVerdict::TooSmall:
            return "has no real area (its points are collinear)";
    }
    return "?";
}

sf::Color PictureTint(int chapter, int layer, const std::string& path, sf::Color background) {
    // Only the first eight characters count: "Common/a.png" without the "./" is not common. In
    // chapter 4 a common picture skips the greys and is tinted as in the other chapters.
    const bool common = path.compare(0, 8, "./Common") == 0;
    if (chapter == 4 && !common) {
        switch (layer) {
            case 0:
                return sf::Color(200, 200, 200, 255);
            case 1:
                return sf::Color(150, 150, 150, 255);
            case 2:
                return sf::Color(100, 100, 100, 255);
            default:
                return sf::Color::White;
        }
    }
    if (layer == 0 || layer == 1) {
        // The cap keeps bright channels from wrapping: 200 + 60 would become 4 in eight bits. A
        // background of (100, 200, 30) gives (160, 255, 90).
        auto lighter = [](sf::Uint8 c) {
            return static_cast<sf::Uint8>(std::min(255, static_cast<int>(c) + 60));
        };
        return sf::Color(lighter(background.r), lighter(background.g), lighter(background.b),
                         background.a);
    }
    return sf::Color::White;
}

// The tint multiplies the picture's colours, so the white for shades other than 0 and 1 leaves it
// unchanged.
sf::Color ShadeTint(int shade) {
    switch (shade) {
        case 0:
            return sf::Color(120, 120, 120, 255);
        case 1:
            return sf::Color(80, 80, 80, 255);
        default:
            return sf::Color::White;
    }
}
