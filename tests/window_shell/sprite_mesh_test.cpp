// A sprite drawn through its picture's cells shows exactly what the sprite
// drawn whole shows, turned, scaled, tinted and cut to a part of its picture;
// the clear cells are left out of it. A backdrop left out where ground drawn
// over it hides it shows the same picture too, through views of their own.
#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <string>
#include <utility>

#include "shell/picture_cells.h"
#include "shell/sprite_mesh.h"
#include "tests/window_shell/shell_pictures.h"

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
    ASSERT_EQ(whole.getSize(), cut.getSize());
    EXPECT_EQ(Differing(whole, cut), 0);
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

TEST(SpriteMesh, WhatTheGroundHidesIsLeftOutUnseen) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
    const sf::Image sky = SkyPicture();
    const sf::Image ground = RockPicture();
    sf::Texture skyTexture;
    sf::Texture groundTexture;
    ASSERT_TRUE(skyTexture.loadFromImage(sky));
    ASSERT_TRUE(groundTexture.loadFromImage(ground));
    skyTexture.setSmooth(true);
    groundTexture.setSmooth(true);
    const PictureCells skyCells = MeasureCells(sky);
    const PictureCells groundCells = MeasureCells(ground);

    sf::Sprite backdrop(skyTexture);
    backdrop.setScale(2.13f, 2.71f);
    sf::Sprite rock(groundTexture);
    rock.setPosition(-40.3f, 17.6f);
    rock.setScale(1.3f, 1.3f);
    SpriteMesh backdropMesh;
    backdropMesh.Add(backdrop, &skyCells);
    SpriteMesh rockMesh;
    rockMesh.Add(rock, &groundCells);

    // Each layer through a view of its own, as the level's parallax does.
    sf::View backView(sf::FloatRect(3.5f, -2.25f, 400, 400));
    sf::View groundView(sf::FloatRect(-60.2f, 10.7f, 500, 500));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(400, 400));
    const auto paint = [&](bool leaveOut) {
        target.clear(sf::Color::Black);
        CoverMap cover;
        cover.Reset(target.getSize());
        target.setView(groundView);
        if (leaveOut) {
            rockMesh.CoverWith(target, cover);
        }
        target.setView(backView);
        backdropMesh.DrawUncovered(target, cover);
        const std::size_t backdropVertices = backdropMesh.DrawnVertices();
        target.setView(groundView);
        target.draw(rockMesh);
        target.display();
        return std::make_pair(target.getTexture().copyToImage(), backdropVertices);
    };
    const auto [whole, allVertices] = paint(false);
    const auto [cut, someVertices] = paint(true);
    EXPECT_EQ(Differing(whole, cut), 0);
    // Cut into pieces round the frame's clear middle, so more vertices, but
    // far fewer pixels: the drawn pieces leave the frame's opaque band out.
    EXPECT_GT(someVertices, 0u);
    EXPECT_NE(someVertices, allVertices);
}

}  // namespace
