// The layer painter shows what drawing every layer whole over the clear
// colour shows, while it leaves out what opaque layers hide and the clear
// where they hide the whole window; what it worked out for one frame must
// not stay once the views or the pictures change.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "shell/layer_painter.h"
#include "tests/window_shell/shell_pictures.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kSize = 400;
const sf::Color kClear(20, 30, 200);
const sf::Color kBefore(255, 0, 255);  // what the target held before the frame

class LayerPainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "window tests need an X server";
        fs::create_directories(dir);
        fs::current_path(dir);
        const sf::Image sky = SkyPicture();
        const sf::Image ground = RockPicture();
        ASSERT_TRUE(sky.saveToFile("sky.png"));
        ASSERT_TRUE(ground.saveToFile("rock.png"));
        sf::Texture* skyTexture = GetImage("sky.png");
        sf::Texture* rockTexture = GetImage("rock.png");
        skyTexture->setSmooth(true);
        rockTexture->setSmooth(true);
        backdrop.assign(1, sf::Sprite(*skyTexture));
        rocks.assign(1, sf::Sprite(*rockTexture));
        rocks[0].setPosition(-40.3f, 17.6f);
        rocks[0].setScale(1.3f, 1.3f);
        ball.setRadius(30.0f);
        ball.setPosition(100.0f, 120.0f);
        ball.setFillColor(sf::Color(250, 240, 20, 160));
        ASSERT_TRUE(target.create(kSize, kSize));
    }

    void TearDown() override {
        imageCache.Clear();
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    // Back to front: the backdrop and the rock, opaque, each through a view
    // of its own; a ball drawn as it stands; the rock again, blended, in front.
    sf::Image Paint() {
        target.clear(kBefore);
        painter.Begin(kClear);
        painter.AddStill(0, backView, backdrop, LayerPainter::Cover::Opaque);
        painter.AddStill(1, groundView, rocks, LayerPainter::Cover::Opaque);
        painter.AddDrawn(groundView);
        painter.Put(ball);
        painter.AddCells(backView, {&rocks[0]});
        painter.Paint(target);
        target.display();
        return target.getTexture().copyToImage();
    }

    // The same layers drawn whole over the clear colour.
    sf::Image DrawWhole() {
        target.clear(kClear);
        target.setView(backView);
        target.draw(backdrop[0]);
        target.setView(groundView);
        target.draw(rocks[0]);
        target.draw(ball);
        target.setView(backView);
        target.draw(rocks[0]);
        target.setView(target.getDefaultView());
        target.display();
        return target.getTexture().copyToImage();
    }

    static int Count(const sf::Image& image, sf::Color colour) {
        int count = 0;
        for (unsigned y = 0; y < kSize; ++y) {
            for (unsigned x = 0; x < kSize; ++x) {
                count += image.getPixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    const fs::path previous = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("glorble-painter-" + std::to_string(getpid()));
    std::vector<sf::Sprite> backdrop;
    std::vector<sf::Sprite> rocks;
    sf::CircleShape ball;
    sf::View backView{sf::FloatRect(3.5f, 2.25f, 400, 400)};
    sf::View groundView{sf::FloatRect(-60.2f, 10.7f, 500, 500)};
    sf::RenderTexture target;
    LayerPainter painter;
};

struct BackdropCase {
    const char* name;
    float scaleX;
    float scaleY;
    bool covers;  // the backdrop alone hides the window
};

const BackdropCase kBackdropCases[] = {
    {"FillsTheWindow", 2.13f, 2.71f, true},
    {"LeavesTheRightEdge", 1.9f, 2.71f, false},
    {"SmallInTheCorner", 0.8f, 0.6f, false},
};

TEST_F(LayerPainterTest, ShowsWhatDrawingEveryLayerWholeShows) {
    for (const BackdropCase& c : kBackdropCases) {
        SCOPED_TRACE(c.name);
        backdrop[0].setScale(c.scaleX, c.scaleY);
        painter.Forget();
        const sf::Image painted = Paint();
        EXPECT_EQ(painter.WindowCovered(), c.covers);
        EXPECT_EQ(Count(painted, kBefore), 0);  // every pixel painted, cleared or not
        EXPECT_EQ(Differing(painted, DrawWhole()), 0);
    }
}

// The back layer's covering is kept between frames: a view that moves it off
// part of the window must bring the clear back, and Forget must take new
// pictures in.
TEST_F(LayerPainterTest, FollowsTheViewsAndForgetsThePictures) {
    backdrop[0].setScale(2.13f, 2.71f);
    Paint();
    ASSERT_TRUE(painter.WindowCovered());

    backView.move(60.0f, 0.0f);
    groundView.move(-15.0f, 8.0f);
    const sf::Image moved = Paint();
    EXPECT_FALSE(painter.WindowCovered());
    EXPECT_GT(Count(moved, kClear), 1000);
    EXPECT_EQ(Differing(moved, DrawWhole()), 0);

    // Still layers are taken as they stood when first handed in...
    rocks[0].move(90.0f, 40.0f);
    const sf::Image stale = Paint();
    EXPECT_GT(Differing(stale, DrawWhole()), 1000);
    // ...until forgotten.
    painter.Forget();
    const sf::Image taken = Paint();
    EXPECT_EQ(Differing(taken, DrawWhole()), 0);
}

}  // namespace
