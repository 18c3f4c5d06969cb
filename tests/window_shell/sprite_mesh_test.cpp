// A sprite drawn through its picture's cells shows exactly what the sprite
// drawn whole shows, turned, scaled, tinted and cut to a part of its picture;
// the clear cells are left out of it.
#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <string>

#include "shell/picture_cells.h"
#include "shell/sprite_mesh.h"

namespace {

// A frame: an opaque border with a soft inner edge round a clear middle, and a
// soft shadow outside; the kind of picture the cells are for. The soft inner
// edge begins and ends on cell edges (96 and 128 pixels in), where a cell
// that ignored what smoothing reads across its edge would go wrong.
sf::Image FramePicture() {
    sf::Image image;
    image.create(384, 384, sf::Color(0, 0, 0, 0));
    for (unsigned y = 0; y < 384; ++y) {
        for (unsigned x = 0; x < 384; ++x) {
            const int inset = static_cast<int>(std::min({x, y, 383 - x, 383 - y}));
            sf::Uint8 alpha = 0;
            if (inset < 4) {
                alpha = static_cast<sf::Uint8>(60 * inset);
            } else if (inset < 96) {
                alpha = 255;
            } else if (inset < 128) {
                alpha = static_cast<sf::Uint8>(250 - 6 * (inset - 96));
            }
            image.setPixel(
                x, y, sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 200, alpha));
        }
    }
    return image;
}

struct Pose {
    std::string name;
    sf::IntRect part;
    float angle;
    float scale;
    sf::Color tint;
};

class SpriteMeshTest : public ::testing::TestWithParam<Pose> {};

sf::Image Draw(const sf::Drawable& drawable) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(400, 400));
    target.clear(sf::Color(30, 140, 60, 255));
    target.draw(drawable);
    target.display();
    return target.getTexture().copyToImage();
}

TEST_P(SpriteMeshTest, ShowsWhatTheSpriteShows) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
    const Pose& pose = GetParam();
    const sf::Image picture = FramePicture();
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(picture));
    texture.setSmooth(true);
    const PictureCells cells = MeasureCells(picture);

    sf::Sprite sprite(texture, pose.part);
    sprite.setOrigin(static_cast<float>(pose.part.width) / 2.0f,
                     static_cast<float>(pose.part.height) / 2.0f);
    sprite.setPosition(200.3f, 199.7f);
    sprite.setRotation(pose.angle);
    sprite.setScale(pose.scale, pose.scale);
    sprite.setColor(pose.tint);
    SpriteMesh mesh;
    mesh.Add(sprite, &cells);

    const sf::Image whole = Draw(sprite);
    const sf::Image cut = Draw(mesh);
    int differing = 0;
    ASSERT_EQ(whole.getSize(), cut.getSize());
    for (unsigned y = 0; y < whole.getSize().y; ++y) {
        for (unsigned x = 0; x < whole.getSize().x; ++x) {
            const sf::Color a = whole.getPixel(x, y);
            const sf::Color b = cut.getPixel(x, y);
            // Split quads may round a texture coordinate the other way.
            const bool close =
                std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
            differing += close ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, SpriteMeshTest,
    ::testing::Values(
        Pose{"Plain", {0, 0, 384, 384}, 0.0f, 1.0f, sf::Color::White},
        Pose{"TurnedAndShrunk", {0, 0, 384, 384}, 33.0f, 0.6f, sf::Color::White},
        Pose{"Enlarged", {0, 0, 384, 384}, 0.0f, 2.667f, sf::Color::White},
        Pose{"Tinted", {0, 0, 384, 384}, 0.0f, 1.0f, sf::Color(200, 150, 100)},
        Pose{"SeeThroughTint", {0, 0, 384, 384}, 10.0f, 1.0f, sf::Color(255, 255, 255, 120)},
        Pose{"PartOfThePicture", {45, 20, 200, 170}, 0.0f, 1.5f, sf::Color::White}),
    [](const ::testing::TestParamInfo<Pose>& row) { return row.param.name; });

TEST(SpriteMesh, LeavesTheClearMiddleOutAndBlendsOnlyWhereNeeded) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
    const sf::Image picture = FramePicture();
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(picture));
    const PictureCells cells = MeasureCells(picture);
    // 12 by 12 cells of 32. Cells 5 and 6 read pixels 159 to 224, one over
    // each edge, all 128 or more in: clear; cell 4 reads the soft edge at
    // 127. Cell 1 reads pixels 31 to 64 in, all opaque; cell 2 reads 96.
    ASSERT_EQ(cells.columns, 12u);
    ASSERT_EQ(cells.rows, 12u);
    EXPECT_EQ(cells.At(5, 6), CellKind::Clear);
    EXPECT_EQ(cells.At(4, 5), CellKind::Mixed);
    EXPECT_EQ(cells.At(1, 1), CellKind::Opaque);
    EXPECT_EQ(cells.At(2, 2), CellKind::Mixed);
    EXPECT_EQ(cells.At(0, 0), CellKind::Mixed);

    SpriteMesh mesh;
    mesh.Add(sf::Sprite(texture), &cells);
    EXPECT_GT(mesh.OpaqueVertices(), 0u);
    EXPECT_GT(mesh.BlendedVertices(), 0u);

    // A tint one can see through blends everything; no cells: one whole quad.
    sf::Sprite faded(texture);
    faded.setColor(sf::Color(255, 255, 255, 100));
    SpriteMesh fadedMesh;
    fadedMesh.Add(faded, &cells);
    EXPECT_EQ(fadedMesh.OpaqueVertices(), 0u);
    SpriteMesh unmeasured;
    unmeasured.Add(sf::Sprite(texture), nullptr);
    EXPECT_EQ(unmeasured.OpaqueVertices(), 0u);
    EXPECT_EQ(unmeasured.BlendedVertices(), 6u);
}

}  // namespace
