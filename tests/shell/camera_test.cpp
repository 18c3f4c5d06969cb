// The scene camera's arithmetic: fitting the views to a window size, easing
// toward a physics body, and centring on a point.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "shell/globals.h"
#include "shell/scene_camera.h"

namespace {

// Builds a fresh camera for each test case, drives it through CenterOn, Resize or Follow, and
// compares view centres and sizes in pixels with hand-worked numbers. Two tables feed the
// parameterised tests, one row per test, and the plain tests cover zero sizes and centring.
// CenterOn comes first wherever centres matter, because it gives the views known, distinct
// starting points. Follow takes its elapsed time from the global frameTime, so that has to be set
// before the call and put back afterwards.
constexpr float kTolerance = 0.01f;

// Uses EXPECT rather than ASSERT, so one wrong view does not hide the results for the others; the
// label tells which view failed.
void ExpectVector(const sf::Vector2f& actual, float x, float y, const char* what) {
    EXPECT_NEAR(actual.x, x, kTolerance) << what;
    EXPECT_NEAR(actual.y, y, kTolerance) << what;
}

struct ResizeCase {
    const char* name;
    float width;
    float height;
    // With W at 1280, H is 1280 * height / width: 960 by 620 gives 826.6667. Where H is clamped, W
    // is recomputed to keep the window's proportions: 1280 by 1024 gives H = 900 and W = 900 *
    // 1280 / 1024 = 1125.
    float halfWidth;  // W and H: every view spans 2W by 2H afterwards
    float halfHeight;
};

const ResizeCase kResizeCases[] = {
    {"StartWindow", 960.0f, 620.0f, 1280.0f, 826.6667f},
    {"WidthOf1280TallIsClampedTo900", 1280.0f, 1024.0f, 1125.0f, 900.0f},
    {"WidthOf1280FlatIsClampedTo720", 1280.0f, 600.0f, 1536.0f, 720.0f},
    {"WidthOf1280InsideTheBandIsKept", 1280.0f, 800.0f, 1280.0f, 800.0f},
    {"FullHd", 1920.0f, 1080.0f, 1280.0f, 720.0f},
    {"OtherWidthsAreNotClamped", 640.0f, 1024.0f, 1280.0f, 2048.0f},
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTest, ViewsSpanTwiceTheFittedSize) {
    const ResizeCase& c = GetParam();
    SceneCamera camera;
    // Puts the screen view at (300, 200) as well, so its later centre of (W, H) can only come from
    // Resize.
    camera.CenterOn(300.0f, 200.0f);

    camera.Resize(c.width, c.height);

    const float w = 2.0f * c.halfWidth;
    const float h = 2.0f * c.halfHeight;
    // The screen view shows (0, 0) to (2W, 2H).
    ExpectVector(camera.screenView.getCenter(), c.halfWidth, c.halfHeight, "screen centre");
    ExpectVector(camera.screenView.getSize(), w, h, "screen size");
    // The other views keep their centres.
    ExpectVector(camera.worldView.getSize(), w, h, "world size");
    ExpectVector(camera.worldView.getCenter(), 300.0f, 200.0f, "world centre");
    ExpectVector(camera.backgroundView.getSize(), w, h, "background size");
    ExpectVector(camera.backgroundView.getCenter(), 120.0f, 80.0f, "background centre");
    ExpectVector(camera.foregroundView.getSize(), w, h, "foreground size");
    ExpectVector(camera.foregroundView.getCenter(), 525.0f, 350.0f, "foreground centre");
    ExpectVector(camera.spareView.getSize(), w, h, "spare size");
    ExpectVector(camera.spareView.getCenter(), 500.0f, 500.0f, "spare centre");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A minimised window reports a zero size; the views stay as the last real
// resize left them, and the next real one applies as usual.
TEST(CameraTest, ZeroSizesKeepTheViews) {
    SceneCamera camera;
    camera.Resize(1920.0f, 1080.0f);
    for (const sf::Vector2f size :
         {sf::Vector2f(0.0f, 620.0f), sf::Vector2f(960.0f, 0.0f), sf::Vector2f(0.0f, 0.0f)}) {
        // One zero side is enough for the call to be ignored, which is why each side is tried
        // alone before both together.
        camera.Resize(size.x, size.y);
        ExpectVector(camera.screenView.getSize(), 2560.0f, 1440.0f, "screen size");
        ExpectVector(camera.screenView.getCenter(), 1280.0f, 720.0f, "screen centre");
        ExpectVector(camera.worldView.getSize(), 2560.0f, 1440.0f, "world size");
    }
    camera.Resize(1280.0f, 600.0f);
    // The height is 1440 before and after this resize, so the width going from 2560 to 3072 is
    // what proves it was applied.
    ExpectVector(camera.worldView.getSize(), 3072.0f, 1440.0f, "world size");
}

TEST(CameraTest, CenterOnPlacesTheParallaxViewsAtTheirFactors) {
    SceneCamera camera;
    camera.CenterOn(1000.0f, 500.0f);
    ExpectVector(camera.worldView.getCenter(), 1000.0f, 500.0f, "world");
    ExpectVector(camera.screenView.getCenter(), 1000.0f, 500.0f, "screen");
    // The background centre is 0.4 times the point and the foreground centre 1.75 times; the spare
    // view stays at (500, 500).
    ExpectVector(camera.backgroundView.getCenter(), 400.0f, 200.0f, "background");
    ExpectVector(camera.foregroundView.getCenter(), 1750.0f, 875.0f, "foreground");
    ExpectVector(camera.spareView.getCenter(), 500.0f, 500.0f, "spare");
}

struct FollowCase {
    const char* name;
    bool hasTarget;
    // One metre is 100 pixels, so a body at (12, 7) is a target at (1200, 700).
    float bodyX;  // metres
    float bodyY;
    float frameSeconds;
    sf::Vector2f world;  // expected centres afterwards, pixels
    sf::Vector2f background;
    sf::Vector2f foreground;
};

// The views start centred on (200, 100): background (80, 40), foreground (350, 175).
const FollowCase kFollowCases[] = {
    {"NoTimeNoMove", true, 12.0f, 7.0f, 0.0f, {200, 100}, {80, 40}, {350, 175}},
    {"HalfASecondLandsOnTheTarget", true, 12.0f, 7.0f, 0.5f, {1200, 700}, {480, 280}, {2100, 1225}},
    {"ThreeQuartersOvershoots", true, 12.0f, 7.0f, 0.75f, {1700, 1000}, {680, 400}, {2975, 1750}},
    {"ASixtiethClosesAThirtieth",
     true,
     12.0f,
     7.0f,
     1.0f / 60.0f,
     {200 + 1000.0f / 30, 100 + 600.0f / 30},
     {80 + 400.0f / 30, 40 + 240.0f / 30},
     {350 + 1750.0f / 30, 175 + 1050.0f / 30}},
    {"TargetAtTheCentre", true, 2.0f, 1.0f, 0.5f, {200, 100}, {80, 40}, {350, 175}},
    {"NoTarget", false, 12.0f, 7.0f, 0.5f, {200, 100}, {80, 40}, {350, 175}},
};

class FollowTest : public ::testing::TestWithParam<FollowCase> {
  protected:
    // frameTime outlives the test, so it is reset here even when an expectation fails.
    void TearDown() override { frameTime = 0.0f; }
};

TEST_P(FollowTest, ViewCentresAfterOneFollow) {
    const FollowCase& c = GetParam();
    // The world is never stepped, so gravity does not move the body from its given position.
    b2World world(b2Vec2(0.0f, 10.0f));
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position.Set(c.bodyX, c.bodyY);
    b2Body* body = world.CreateBody(&bodyDef);
    SceneCamera camera;
    camera.CenterOn(200.0f, 100.0f);
    camera.target = c.hasTarget ? body : nullptr;
    frameTime = c.frameSeconds;

    // Each centre moves by 2 * frameTime of its remaining distance: at 0.75 s the factor is 1.5,
    // and world x goes from 200 to 200 + 1.5 * 1000 = 1700.
    camera.Follow();

    ExpectVector(camera.worldView.getCenter(), c.world.x, c.world.y, "world");
    ExpectVector(camera.backgroundView.getCenter(), c.background.x, c.background.y, "background");
    ExpectVector(camera.foregroundView.getCenter(), c.foreground.x, c.foreground.y, "foreground");
    // Follow leaves the screen view where CenterOn put it.
    ExpectVector(camera.screenView.getCenter(), 200.0f, 100.0f, "screen");
    ExpectVector(camera.spareView.getCenter(), 500.0f, 500.0f, "spare");
}

INSTANTIATE_TEST_SUITE_P(Ease, FollowTest, ::testing::ValuesIn(kFollowCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
