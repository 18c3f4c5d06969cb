/*
 * Runs short inline level texts through the level reader and the loader and compares the results
 * with expected values. Some tests stop at the reader and look at the records and problems it
 * hands on; others construct a LoadedLevel and then inspect the levelScene and the physics world
 * it filled. The tint and shape rules are also called directly, through tables of cases.
 * levelScene, progressTable and currentMusicPath are globals shared by the tests, so a test that
 * sets the chapter or the track path leaves 0 or an empty path behind on its last line.
 */
#include <gmock/gmock.h>
#include <SFML/Graphics/Color.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "level_test_support.h"
#include "shell/progress.h"

using ::testing::UnorderedElementsAre;

// Colours print as numbers in failure messages.
namespace sf {
// GoogleTest finds this through argument-dependent lookup, so it has to sit in namespace sf beside
// Color. The channels are eight-bit integers, which a stream would print as characters without the
// int casts.
void PrintTo(const Color& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace sf

namespace {

// One row of the tint table. The name becomes part of the test's name, so it must be unique in the
// table and made of letters and digits.
struct TintCase {
    const char* name;
    int chapter;
    int layer;
    const char* path;
    sf::Color background;
    sf::Color expected;
};

class PictureTintTest : public ::testing::TestWithParam<TintCase> {};

TEST_P(PictureTintTest, FollowsChapterLayerAndPath) {
    const TintCase& c = GetParam();
    EXPECT_EQ(PictureTint(c.chapter, c.layer, c.path, c.background), c.expected);
}

const sf::Color kRed(250, 10, 10, 255);
const sf::Color kBlack(0, 0, 0, 255);

// Outside chapter 4, layers 0 and 1 take the background with 60 added to each channel and capped
// at 255: 250, 10, 10 becomes 255, 70, 70. Chapter 4 ignores the background and uses a grey that
// falls by 50 a layer, 200, 150, 100. A path beginning with "./Common" goes back to the ordinary
// rule, and that match is literal: without the leading dot the grey applies. White leaves a
// sprite's own colours unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rules, PictureTintTest,
    ::testing::Values(
        TintCase{"BackgroundLightenedAndCapped", 1, 0, "a.png", kRed, sf::Color(255, 70, 70, 255)},
        TintCase{"BlackBackground", 2, 1, "a.png", kBlack, sf::Color(60, 60, 60, 255)},
        TintCase{"LayerTwoUntinted", 1, 2, "a.png", kRed, sf::Color::White},
        TintCase{"LayerFourUntinted", 5, 4, "a.png", kRed, sf::Color::White},
        TintCase{"ChapterFourLayerZero", 4, 0, "a.png", kRed, sf::Color(200, 200, 200, 255)},
        TintCase{"ChapterFourLayerOne", 4, 1, "a.png", kRed, sf::Color(150, 150, 150, 255)},
        TintCase{"ChapterFourLayerTwo", 4, 2, "a.png", kRed, sf::Color(100, 100, 100, 255)},
        TintCase{"ChapterFourLayerThree", 4, 3, "a.png", kRed, sf::Color::White},
        TintCase{"ChapterFourCommonUsesBackground", 4, 1, "./Common/x.png", kRed,
                 sf::Color(255, 70, 70, 255)},
        TintCase{"ChapterFourCommonWithoutDotIsTinted", 4, 1, "Common/x.png", kRed,
                 sf::Color(150, 150, 150, 255)},
        TintCase{"ChapterFourCommonLayerTwoUntinted", 4, 2, "./Common/x.png", kRed,
                 sf::Color::White}),
    [](const ::testing::TestParamInfo<TintCase>& p) { return p.param.name; });

// The shade is a choice between two greys, not a scale: a value other than 0 or 1, negative ones
// included, falls through to white.
TEST(ShadeTint, ZeroOneAndOthers) {
    EXPECT_EQ(ShadeTint(0), sf::Color(120, 120, 120, 255));
    EXPECT_EQ(ShadeTint(1), sf::Color(80, 80, 80, 255));
    EXPECT_EQ(ShadeTint(2), sf::Color::White);
    EXPECT_EQ(ShadeTint(-1), sf::Color::White);
}

// The tint is taken from the background as read so far.
TEST(LoadLevel, ImageTintUsesTheBackgroundReadBeforeIt) {
    progressTable.currentChapter = 1;
    {
        LoadedLevel level("background 250 10 10 image 0 a.png 0 0 0 1");
        ASSERT_EQ(levelScene.layers[0].size(), 1u);
        EXPECT_EQ(levelScene.layers[0][0].getColor(), sf::Color(255, 70, 70, 255));
    }
    {
        // The background is black again when this load starts, although the block above set it to
        // 250, 10, 10. The image is read first and so gets 0 + 60 in each channel, while the scene
        // still ends up with the later background.
        LoadedLevel level("image 0 a.png 0 0 0 1 background 250 10 10");
        ASSERT_EQ(levelScene.layers[0].size(), 1u);
        EXPECT_EQ(levelScene.layers[0][0].getColor(), sf::Color(60, 60, 60, 255));
        EXPECT_EQ(levelScene.backgroundColour, sf::Color(250, 10, 10, 255));
    }
    progressTable.currentChapter = 4;
    {
        // No background record is given, so the common picture is lightened from black to 60, 60,
        // 60, while its neighbour on the same layer gets the chapter's grey of 150.
        LoadedLevel level("image 1 ./Common/a.png 0 0 0 1 image 1 b.png 0 0 0 1");
        ASSERT_EQ(levelScene.layers[1].size(), 2u);
        EXPECT_EQ(levelScene.layers[1][0].getColor(), sf::Color(60, 60, 60, 255));
        EXPECT_EQ(levelScene.layers[1][1].getColor(), sf::Color(150, 150, 150, 255));
    }
    // The chapter is global and outlives the test; leaving 4 here would change the tints in tests
    // that run later.
    progressTable.currentChapter = 0;
}

// One point list, in the order a level would give it, with the verdict expected for it.
struct ShapeCase {
    const char* name;
    std::vector<b2Vec2> points;
    ShapeVerdict expected;
};

class ShapeRulesTest : public ::testing::TestWithParam<ShapeCase> {};

// Every list that passes must also be taken by Box2D without an abort.
TEST_P(ShapeRulesTest, Verdict) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(CheckShape(c.points), c.expected);
    // Only lists expected to pass go to Box2D, because its own checks are assertions that end the
    // program. This ties CheckShape to the library: a list it lets through by mistake shows up
    // here.
    if (c.expected == ShapeVerdict::Ok) {
        b2PolygonShape shape;
        shape.Set(c.points.data(), static_cast<int32>(c.points.size()));
        // The count is not compared with the number of points given, since Box2D builds a hull and
        // can drop a point lying on an edge, as in PointOnAnEdge.
        EXPECT_GE(shape.m_count, 3);
    }
}

// Most bad lists break one rule so that the verdict is unambiguous. NinePoints is the passing
// octagon plus a point just below its bottom edge, still convex, so the count alone is wrong.
// Concave runs counter-clockwise but turns the other way at (1, 1). In Pentagram each turn goes
// left, yet the outline winds round twice, so testing the turns alone would pass it. Sliver has an
// area of about 5e-8, below the float epsilon of about 1.2e-7. FarAway has coordinates whose
// products overflow a float.
INSTANTIATE_TEST_SUITE_P(
    PointLists, ShapeRulesTest,
    ::testing::Values(
        ShapeCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ShapeVerdict::Ok},
        ShapeCase{"Triangle", {{0, 0}, {2, 0}, {1, 1}}, ShapeVerdict::Ok},
        ShapeCase{"EightPoints",
                  {{2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}},
                  ShapeVerdict::Ok},
        ShapeCase{"PointOnAnEdge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, ShapeVerdict::Ok},
        ShapeCase{"TwoPoints", {{0, 0}, {1, 0}}, ShapeVerdict::TooFewPoints},
        ShapeCase{"NoPoints", {}, ShapeVerdict::TooFewPoints},
        ShapeCase{"NinePoints",
                  {{2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {1.5f, -0.1f}},
                  ShapeVerdict::TooManyPoints},
        ShapeCase{"ClockwiseInPhysics", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, ShapeVerdict::WrongOrder},
        ShapeCase{"Concave", {{0, 0}, {2, 1}, {0, 2}, {1, 1}}, ShapeVerdict::NotConvex},
        ShapeCase{"Crossed", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, ShapeVerdict::NotConvex},
        ShapeCase{
            "Pentagram",
            {{0, -1}, {0.588f, 0.809f}, {-0.951f, -0.309f}, {0.951f, -0.309f}, {-0.588f, 0.809f}},
            ShapeVerdict::NotConvex},
        ShapeCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, ShapeVerdict::TooSmall},
        ShapeCase{"Duplicate", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, ShapeVerdict::PointsTooClose},
        ShapeCase{
            "WeldedTogether", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, ShapeVerdict::PointsTooClose},
        ShapeCase{"Sliver", {{0, 0}, {1, 0}, {2, 1e-7f}}, ShapeVerdict::TooSmall},
        ShapeCase{"FarAway", {{0, 0}, {1e30f, 0}, {0, 1e30f}}, ShapeVerdict::TooFar}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

// Gives the corners of the body's first fixture, relative to the body, or an empty list when there
// is no body or no fixture. The shape's type is not checked before the cast, so call it just for
// bodies whose fixture is a polygon.
std::vector<b2Vec2> FixtureVertices(b2Body* body) {
    std::vector<b2Vec2> vertices;
    if (body == nullptr || body->GetFixtureList() == nullptr) {
        return vertices;
    }
    const auto* shape = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    for (int i = 0; i < shape->m_count; ++i) {
        vertices.push_back(shape->m_vertices[i]);
    }
    return vertices;
}

// Compares exactly, without a tolerance, which works here because small whole numbers are
// represented exactly in a float.
MATCHER_P2(IsPoint, x, y, "") {
    return arg.x == x && arg.y == y;
}

// An entry with another word is skipped and not counted.
TEST(LoadLevel, PointListSkipsForeignEntries) {
    // The count of 4 is followed by five entries. If "other 9 9" used up one of the four places,
    // the corner (0, 1) would be missing from the shape.
    LoadedLevel level("polygon 2 3 4 point 0 0 other 9 9 point 1 0 point 1 1 point 0 1 spawn 5 6");
    ASSERT_EQ(levelScene.polygons.size(), 1u);
    b2Body* body = levelScene.polygons[0]->body;
    EXPECT_EQ(body->GetPosition(), b2Vec2(2, 3));
    EXPECT_EQ(body->GetType(), b2_staticBody);
    // The order is left open because Box2D may start the hull at another corner than the file
    // does. The corners stay as written, not shifted by the body's position (2, 3).
    EXPECT_THAT(FixtureVertices(body),
                UnorderedElementsAre(IsPoint(0, 0), IsPoint(1, 0), IsPoint(1, 1), IsPoint(0, 1)));
    EXPECT_EQ(levelScene.spawnX, 5.0f);  // reading went on after the list
}

// Line breaks are plain white space to the reader: a record may span lines and several may share
// one. The same five records are read both ways, the second time with a tab in front and each
// newline turned into a space.
TEST(ReadLevelFile, OneLineReadsLikeOneRecordPerLine) {
    const std::string lines =
        "spawn 1 2\ngoal 3 4\nlevel -9 -9 9 -9 9 9 -9 9\n"
        "cloud 0 c.png 1 1 1 0 3\n c_point 0 0\n c_point 1 0\n c_point 0 1\nmusic m.ogg 50\n";
    std::string oneLine = lines;
    for (char& c : oneLine) {
        if (c == '\n') {
            c = ' ';
        }
    }
    const auto a = ReadRecords(lines);
    const auto b = ReadRecords("\t" + oneLine);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].points.size(), b[i].points.size());
    }
}

// A level text and the kinds of the records handed on for it, in order. A record cut short by bad
// or ending input is not handed on, so it must not be in the list.
struct ReadCase {
    const char* name;
    const char* text;
    std::vector<LevelKeyword> expected;
};

class ReadRulesTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRulesTest, RecordsHandedOn) {
    std::vector<LevelKeyword> kinds;
    for (const LevelFileRecord& rec : ReadRecords(GetParam().text)) {
        kinds.push_back(rec.kind);
    }
    EXPECT_EQ(kinds, GetParam().expected);
}

using K = LevelKeyword;
// An unknown word costs only itself and reading goes on at the next word, so "Spawn 5 5" takes
// three skips before goal is found. A known keyword with a bad number is different: in
// BadNumberStops the later "spawn 7 7" is well formed but never reached. The huge count must not
// be used to size memory ahead of the points, as two billion pairs of floats would take sixteen
// gigabytes.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ReadRulesTest,
    ::testing::Values(
        // The numbers after a misspelt keyword are skipped one by one.
        ReadCase{"CapitalisedKeyword", "Spawn 5 5 goal 1 1", {K::Goal}},
        ReadCase{"LetterAdded", "spawns 5 5 goal 1 1", {K::Goal}},
        ReadCase{"AllThirteen",
                 "background 1 2 3 spawn 0 0 goal 0 0 obstacle o.png 0 0 1 0 4 8 8 "
                 "collectible 0 0 level 0 0 1 0 1 1 0 1 polygon 0 0 0 cloud 0 c.png 0 0 1 0 0 "
                 "rotater 0 r.png 0 0 1 0 0 2 gravity 0 5 image 2 i.png 0 0 0 1 "
                 "sound 0 s.wav 0 0 music m.ogg 30",
                 {K::Background, K::Spawn, K::Goal, K::Obstacle, K::Collectible, K::Bounds,
                  K::Polygon, K::Cloud, K::Rotater, K::Gravity, K::Image, K::Sound, K::Music}},
        // A number that does not read ends loading with its record.
        ReadCase{"BadNumberStops", "spawn 1 2 goal 3 x spawn 7 7", {K::Spawn}},
        ReadCase{"EndInsidePointList", "spawn 1 2 polygon 0 0 4 point 0 0 point 1 0", {K::Spawn}},
        ReadCase{"EndInsideRecord", "goal 1 2 spawn 3", {K::Goal}},
        // A music volume that does not read is 100; loading still ends.
        ReadCase{"MusicWithoutVolume", "music m.ogg loud spawn 1 1", {K::Music}},
        ReadCase{"HugeCountEndsWithTheInput", "polygon 0 0 2000000000 point 0 0 x 1 1", {}}),
    [](const ::testing::TestParamInfo<ReadCase>& p) { return p.param.name; });

TEST(ReadLevelFile, MusicWithoutVolumePlaysAtFullVolume) {
    const auto records = ReadRecords("music m.ogg loud");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].volume, 100.0f);
}

// A folder opens as a file and throws from its first read: it reads as
// nothing, as a missing file does, and never ends the program.
TEST(ReadLevelFile, AFolderReadsAsNothing) {
    std::ifstream folder(std::filesystem::temp_directory_path());
    int records = 0;
    int problems = 0;
    // Both callbacks count, because reading nothing must be silent as well: a folder gives no
    // record and no problem report.
    ReadLevelFile(
        folder, [&records](const LevelFileRecord&) { ++records; },
        [&problems](const LevelProblem&) { ++problems; });
    EXPECT_EQ(records, 0);
    EXPECT_EQ(problems, 0);
}

// The bodies of the records, as the contact rules expect them.
TEST(LoadLevel, BodiesOfTheRecords) {
    LoadedLevel level(
        "goal 1 2 collectible 3 4 obstacle o.png 5 6 1 0 4 64 64 "
        "level -10 -10 10 -10 10 10 -10 10 "
        "rotater 0 r.png 7 8 1 0 3 2 r_point 0 0 r_point 1 0 r_point 0 1");
    // What one record's body and its single fixture should look like.
    struct Expect {
        b2Body* body;
        b2BodyType type;
        b2Shape::Type shape;
        float radius;
        float friction;
        float density;
        bool sensor;
    };
    // These assertions come before the table because it indexes the vectors and copies the
    // pointers, which the loop below then follows.
    ASSERT_NE(levelScene.goalBody, nullptr);
    ASSERT_NE(levelScene.boundsBody, nullptr);
    ASSERT_EQ(levelScene.friendBodies.size(), 1u);
    ASSERT_EQ(levelScene.obstacles.size(), 1u);
    ASSERT_EQ(levelScene.rotaters.size(), 1u);
    // The rotater is the only solid and moving body here. The others are static sensors, which
    // report contacts without pushing anything.
    const Expect table[] = {
        {levelScene.goalBody, b2_staticBody, b2Shape::e_circle, 0.5f, 1.0f, 0.07f, true},
        {levelScene.friendBodies[0], b2_staticBody, b2Shape::e_circle, 0.4f, 1.0f, 0.07f, true},
        {levelScene.obstacles[0].body, b2_staticBody, b2Shape::e_circle, 1.0f, 1.0f, 0.07f, true},
        {levelScene.boundsBody, b2_staticBody, b2Shape::e_polygon, 0.01f, 0.8f, 0.07f, true},
        {levelScene.rotaters[0]->body, b2_kinematicBody, b2Shape::e_polygon, b2_polygonRadius, 0.2f,
         0.0f, false},
    };
    for (const Expect& e : table) {
        ASSERT_NE(e.body->GetFixtureList(), nullptr);
        const b2Fixture& f = *e.body->GetFixtureList();
        EXPECT_EQ(e.body->GetType(), e.type);
        EXPECT_EQ(f.GetType(), e.shape);
        EXPECT_FLOAT_EQ(f.GetShape()->m_radius, e.radius);
        EXPECT_FLOAT_EQ(f.GetFriction(), e.friction);
        EXPECT_FLOAT_EQ(f.GetDensity(), e.density);
        EXPECT_EQ(f.IsSensor(), e.sensor);
        // A second fixture on a body would make it report the same contact twice, so there must be
        // exactly one.
        EXPECT_EQ(f.GetNext(), nullptr);
    }
    // The rotater starts off to the right at 1 m/s. Its origin is the x of the record, and its
    // range is the number after the point count, here 2.
    EXPECT_EQ(levelScene.rotaters[0]->body->GetLinearVelocity(), b2Vec2(1, 0));
    EXPECT_EQ(levelScene.rotaters[0]->originX, 7.0f);
    EXPECT_EQ(levelScene.rotaters[0]->range, 2.0f);
    EXPECT_EQ(levelScene.obstacles[0].frameCount, 4);
    // The obstacle record contains no 8, so the loader itself supplies the ticks per frame.
    EXPECT_EQ(levelScene.obstacles[0].ticksPerFrame, 8);
    EXPECT_TRUE(levelScene.obstacles[0].looping);
    EXPECT_EQ(levelScene.friendIds, std::vector<int>{0});
}

struct BadShapeCase {
    const char* name;
    const char* text;
};

class BadShapeTest : public ::testing::TestWithParam<BadShapeCase> {};

// Points Box2D would abort on give a body without a fixture.
TEST_P(BadShapeTest, BodyWithoutFixture) {
    // With a single body in the world, the head of the body list is the one made from the record.
    // The body has to exist even though its shape was refused.
    LoadedLevel level(GetParam().text);
    ASSERT_EQ(level.World().GetBodyCount(), 1);
    EXPECT_EQ(level.World().GetBodyList()->GetFixtureList(), nullptr);
}

// A count of zero or below reads no points and is not an error to the reader. The nine points are
// the same convex outline as in the shape table. A level record has no count and takes four
// points, so BoundsCollinear places all four on one line.
INSTANTIATE_TEST_SUITE_P(
    Records, BadShapeTest,
    ::testing::Values(
        BadShapeCase{"PolygonNoPoints", "polygon 0 0 0"},
        BadShapeCase{"PolygonNegativeCount", "polygon 0 0 -3"},
        BadShapeCase{"PolygonTwoPoints", "polygon 0 0 2 point 0 0 point 1 0"},
        BadShapeCase{"PolygonNinePoints",
                     "polygon 0 0 9 point 2 0 point 3 1 point 3 2 point 2 3 point 1 3 "
                     "point 0 2 point 0 1 point 1 0 point 1.5 -0.1"},
        BadShapeCase{"PolygonCollinear", "polygon 0 0 3 point 0 0 point 1 0 point 2 0"},
        BadShapeCase{"PolygonDuplicates", "polygon 0 0 3 point 0 0 point 0 0 point 0 0"},
        BadShapeCase{"CloudTiny", "cloud 0 c.png 0 0 1 0 3 c_point 0 0 c_point 1 0 c_point 1 1e-7"},
        BadShapeCase{"RotaterConcave",
                     "rotater 0 r.png 0 0 1 0 4 2 r_point 0 0 r_point 2 1 r_point 0 2 r_point 1 1"},
        BadShapeCase{"BoundsCollinear", "level 0 0 1 0 2 0 3 0"},
        BadShapeCase{"BoundsClockwise", "level 0 0 0 1 1 1 1 0"}),
    [](const ::testing::TestParamInfo<BadShapeCase>& p) { return p.param.name; });

// A text with out-of-range or borderline values, and the state expected after loading it.
struct FarCase {
    const char* name;
    const char* text;
    int bodies;      // in the world after loading
    b2Vec2 spawn;    // (7, 7) before loading
    b2Vec2 gravity;  // (0, 10) before loading
};

class FarRecordTest : public ::testing::TestWithParam<FarCase> {};

// Far from the origin floats are too coarse for the physics: a body or spawn
// point beyond 10000 m on an axis, or a gravity beyond 1000 m/s2, is not applied.
TEST_P(FarRecordTest, AppliedOnlyWithinTheWorld) {
    const FarCase& c = GetParam();
    // Set before the load, since loading leaves the spawn point alone unless a spawn record is
    // applied. A 7 found afterwards therefore means that the record was refused.
    levelScene.spawnX = 7.0f;
    levelScene.spawnY = 7.0f;
    LoadedLevel level(c.text);
    EXPECT_EQ(level.World().GetBodyCount(), c.bodies);
    EXPECT_EQ(levelScene.spawnX, c.spawn.x);
    EXPECT_EQ(levelScene.spawnY, c.spawn.y);
    EXPECT_EQ(level.World().GetGravity(), c.gravity);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FarRecordTest,
    ::testing::Values(
        FarCase{"SpawnAtTheEdge", "spawn 10000 -10000", 0, {10000, -10000}, {0, 10}},
        FarCase{"SpawnBeyond", "spawn 0 -3.4e38", 0, {7, 7}, {0, 10}},
        FarCase{"SpawnJustBeyond", "spawn 10000.01 0", 0, {7, 7}, {0, 10}},
        FarCase{"PolygonsBeyond",
                "polygon 0 -3.4e38 3 point 0 0 point 1 0 point 0 1 "
                "polygon 2e4 0 3 point 0 0 point 1 0 point 0 1",
                0,
                {7, 7},
                {0, 10}},
        FarCase{"EachBodyBeyond",
                "goal 0 2e4 collectible -2e4 0 obstacle o.png 1e5 0 1 0 4 64 64 "
                "cloud 0 c.png 0 1e6 1 0 3 c_point 0 0 c_point 1 0 c_point 0 1 "
                "rotater 0 r.png 3e38 0 1 0 3 2 r_point 0 0 r_point 1 0 r_point 0 1",
                0,
                {7, 7},
                {0, 10}},
        FarCase{"BodiesWithin",
                "goal 0 1e4 collectible -1e4 0 polygon 9999 9999 3 point 0 0 point 1 0 point 0 1",
                3,
                {7, 7},
                {0, 10}},
        FarCase{"GravityAtTheLimit", "gravity -1000 1000", 0, {7, 7}, {-1000, 1000}},
        FarCase{"GravityBeyond", "gravity 0 3e38 gravity 1001 0", 0, {7, 7}, {0, 10}}),
    [](const ::testing::TestParamInfo<FarCase>& p) { return p.param.name; });

TEST(LoadLevel, ImageLayerOutsideZeroToFourIsLeftOut) {
    // The valid picture comes last, so it also shows that a bad layer drops its own record without
    // ending the load. The sum over the layers would reveal a picture filed under a wrong layer.
    LoadedLevel level("image 5 a.png 0 0 0 1 image -1 a.png 0 0 0 1 image 4 a.png 0 0 0 1");
    std::size_t pictures = 0;
    for (const auto& layer : levelScene.layers) {
        pictures += layer.size();
    }
    EXPECT_EQ(pictures, 1u);
    EXPECT_EQ(levelScene.layers[4].size(), 1u);
}

// Missing files still give their (empty) picture and (silent) sound.
TEST(LoadLevel, MissingFilesStillAddTheirItems) {
    LoadedLevel level(
        "image 2 missing.png 1 2 90 2 sound 0 missing.wav 3 4 "
        "obstacle missing.png 0 0 1 0 0 64 64");
    ASSERT_EQ(levelScene.layers[2].size(), 1u);
    const sf::Sprite& sprite = levelScene.layers[2][0];
    // Pictures are placed in pixels at 100 to the metre, so (1, 2) becomes (100, 200). The sound
    // below keeps its position in metres.
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(100, 200));
    EXPECT_EQ(sprite.getRotation(), 90.0f);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(2, 2));
    ASSERT_EQ(levelScene.levelSounds.size(), 1u);
    EXPECT_EQ(levelScene.levelSounds[0]->getPosition(), sf::Vector3f(3, 4, 0));
    // A sound relative to the listener would follow the player instead of staying at its place in
    // the level.
    EXPECT_FALSE(levelScene.levelSounds[0]->isRelativeToListener());
    // A frame count of 0 would divide by zero in the frame step.
    ASSERT_EQ(levelScene.obstacles.size(), 1u);
    EXPECT_EQ(levelScene.obstacles[0].frameCount, 1);
}

// Single records: the last one wins; goal and bounds start out as none.
TEST(LoadLevel, SingleRecordsAndTheirReset) {
    {
        LoadedLevel level("goal 1 1 goal 2 2 gravity 0 -3 background 1 2 3");
        ASSERT_NE(levelScene.goalBody, nullptr);
        EXPECT_EQ(levelScene.goalBody->GetPosition(), b2Vec2(2, 2));
        // The first goal's body stays in the world, so there are two bodies, while goalBody points
        // to the later one.
        EXPECT_EQ(level.World().GetBodyCount(), 2);
        EXPECT_EQ(level.World().GetGravity(), b2Vec2(0, -3));
        EXPECT_EQ(levelScene.backgroundColour, sf::Color(1, 2, 3, 255));
    }
    // The address is no real object. Loading may overwrite these pointers but must not follow
    // them, and starting from non-null shows that the null afterwards comes from the load.
    levelScene.goalBody = reinterpret_cast<b2Body*>(0x1);  // left over from an older world
    levelScene.boundsBody = reinterpret_cast<b2Body*>(0x1);
    LoadedLevel level("spawn 0 0");
    EXPECT_EQ(levelScene.goalBody, nullptr);
    EXPECT_EQ(levelScene.boundsBody, nullptr);
    EXPECT_EQ(levelScene.backgroundColour, sf::Color(0, 0, 0, 255));
}

TEST(LoadLevel, MusicRecordSetsTheTrackPathOnce) {
    // Covers a record naming the track already set, then a new track named twice. Either way the
    // path afterwards is that of the record.
    currentMusicPath = "old.ogg";
    {
        LoadedLevel level("music old.ogg 10");
        EXPECT_EQ(currentMusicPath, "old.ogg");
    }
    {
        LoadedLevel level("music new.ogg 10 music new.ogg 20");
        EXPECT_EQ(currentMusicPath, "new.ogg");
    }
    currentMusicPath.clear();
}

TEST(LoadLevel, FriendsAreNumberedInFileOrder) {
    // The spawn record in between must not use up a number: the ids count collectibles, not
    // records, and run parallel to friendBodies.
    LoadedLevel level("collectible 0 0 spawn 1 1 collectible 1 0 collectible 2 0");
    EXPECT_EQ(levelScene.friendIds, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(levelScene.friendBodies.size(), 3u);
    EXPECT_EQ(levelScene.friendBodies[2]->GetPosition(), b2Vec2(2, 0));
}

// The checker's reports name the token.
TEST(ReadLevelFile, ProblemsNameLineAndColumn) {
    std::vector<LevelProblem> problems;
    // Lines and columns count from 1. "Goal" follows two blanks and so is at column 3; the x in
    // "goal 1 x" is the eighth character. The three skipped words are gathered into one report
    // placed at the first of them, not reported one by one.
    std::istringstream in("spawn 1 2\n  Goal 3 4\ngoal 1 x\n");
    ReadLevelFile(
        in, [](const LevelFileRecord&) {},
        [&problems](const LevelProblem& p) { problems.push_back(p); });
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].where.line, 2);
    EXPECT_EQ(problems[0].where.column, 3);
    EXPECT_EQ(problems[0].what, "\"Goal 3 4\" is not a record: 3 words skipped");
    EXPECT_EQ(problems[1].where.line, 3);
    EXPECT_EQ(problems[1].where.column, 8);
}

}  // namespace

namespace {

// A directory is no sound or picture: the decoders would read it forever.
TEST(LoadLevel, PathsNamingADirectoryGiveEmptyItems) {
    currentMusicPath.clear();
    LoadedLevel level("sound 0 / 0 0 image 2 / 0 0 0 1 music / 50");
    ASSERT_EQ(levelScene.levelSounds.size(), 1u);
    EXPECT_EQ(levelScene.levelSounds[0]->getBuffer()->getSampleCount(), 0u);
    ASSERT_EQ(levelScene.layers[2].size(), 1u);
    EXPECT_EQ(levelScene.layers[2][0].getTexture()->getSize(), sf::Vector2u(0, 0));
    // The path is recorded even though no track can be opened from it.
    EXPECT_EQ(currentMusicPath, "/");
    currentMusicPath.clear();
}

}  // namespace
