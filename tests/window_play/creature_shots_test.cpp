// The creature as drawn: clinging to a floor, a wall and a ceiling, and in
// mid-jump, on the surfaces fixture (black background, the ground itself is
// not drawn). Each frame is saved under <build>/play-shots/ for a look, and
// checked along the ground normal: the body bulges away from the surface, the
// feet reach down to it, nothing lies beyond it.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <filesystem>

#include "../play/play_test_support.h"

namespace play {
namespace {

class CreatureShots : public PlayTest {
  protected:
    static void SetUpTestSuite() {
        PlayTest::SetUpTestSuite();
        window.create(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kWindowTitle,
                      sf::Style::Close);
    }
    static void TearDownTestSuite() { window.close(); }

    sf::Image Shoot(const std::string& name) {
        window.clear(sf::Color::Black);
        scene.Draw();
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        window.display();
        const sf::Image image = texture.copyToImage();
        const std::filesystem::path dir = std::filesystem::path(GLORBLE_BINARY_DIR) / "play-shots";
        std::filesystem::create_directories(dir);
        image.saveToFile((dir / (name + ".png")).string());
        return image;
    }

    // Whether anything is drawn at a point `along` metres along the ground
    // normal and `across` metres along the surface from the creature's centre.
    bool DrawnAt(const sf::Image& image, b2Vec2 normal, float along, float across) {
        const b2Vec2 c = scene.playerBody->GetPosition();
        const b2Vec2 tangent(-normal.y, normal.x);
        const b2Vec2 p = c + along * normal + across * tangent;
        const sf::Vector2i pixel = window.mapCoordsToPixel(sf::Vector2f(p.x * 100.0f, p.y * 100.0f),
                                                           scene.camera.worldView);
        const sf::Color colour =
            image.getPixel(static_cast<unsigned>(pixel.x), static_cast<unsigned>(pixel.y));
        return colour.r + colour.g + colour.b > 60;
    }
};

struct ShotCase {
    const char* name;
    float x, y;
    b2Vec2 normal;
};

class ClingingShot : public CreatureShots, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ClingingShot, BulgesAwayAndReachesTheSurface) {
    const ShotCase& c = GetParam();
    Enter("surfaces.lvl");
    PlaceAt(c.x, c.y);
    Step(60);
    ASSERT_TRUE(scene.onSurface);
    ASSERT_EQ(scene.fadeOverlay.getFillColor().a, 0);
    ASSERT_NEAR(scene.groundNormal.x, c.normal.x, 1e-3f);
    ASSERT_NEAR(scene.groundNormal.y, c.normal.y, 1e-3f);
    const sf::Image image = Shoot(c.name);
    // The ellipse reaches 0.61 m away from the surface and 0.46 m to either
    // side; the core rests 0.4 m from the surface, and the feet spread along
    // it to about 0.57 m either side.
    EXPECT_TRUE(DrawnAt(image, c.normal, 0.5f, 0.0f)) << "the bulge";
    EXPECT_FALSE(DrawnAt(image, c.normal, 0.72f, 0.0f)) << "above the bulge";
    EXPECT_TRUE(DrawnAt(image, c.normal, 0.0f, 0.35f)) << "one side";
    EXPECT_TRUE(DrawnAt(image, c.normal, 0.0f, -0.35f)) << "the other side";
    EXPECT_FALSE(DrawnAt(image, c.normal, 0.0f, 0.6f)) << "beside it";
    EXPECT_TRUE(DrawnAt(image, c.normal, -0.38f, 0.0f)) << "down to the surface";
    EXPECT_TRUE(DrawnAt(image, c.normal, -0.38f, 0.52f)) << "the feet on one side";
    EXPECT_TRUE(DrawnAt(image, c.normal, -0.38f, -0.52f)) << "the feet on the other side";
    EXPECT_FALSE(DrawnAt(image, c.normal, -0.38f, 0.66f)) << "beyond the feet";
    EXPECT_FALSE(DrawnAt(image, c.normal, -0.6f, 0.0f)) << "beyond the surface";
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ClingingShot,
                         ::testing::Values(ShotCase{"floor", 0.0f, 4.45f, {0.0f, -1.0f}},
                                           ShotCase{"wall", 20.45f, 0.0f, {-1.0f, 0.0f}},
                                           ShotCase{"ceiling", 40.0f, -4.45f, {0.0f, 1.0f}}),
                         [](const ::testing::TestParamInfo<ShotCase>& p) { return p.param.name; });

TEST_F(CreatureShots, InMidJumpTheFeetAreGone) {
    Enter("surfaces.lvl");
    PlaceAt(0.0f, 4.45f);
    Step(60);
    Press("jump");
    Step(12);
    ASSERT_TRUE(scene.jumping);
    const sf::Image image = Shoot("jump");
    const b2Vec2 up(0.0f, -1.0f);
    EXPECT_TRUE(DrawnAt(image, up, 0.5f, 0.0f));     // the body keeps its floor turn
    EXPECT_FALSE(DrawnAt(image, up, -0.53f, 0.0f));  // no feet below it
}

}  // namespace
}  // namespace play
