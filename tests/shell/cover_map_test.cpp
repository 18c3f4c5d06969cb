// Which tiles of the window count as hidden: only those whose every sample
// point (four by four in a pixel, at odd eighths) lies strictly inside the
// opaque rectangles given, together; the tiles cut by the window's edge never.
// And whether the whole window is hidden, to its last sample point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell/cover_map.h"

namespace {

struct Case {
    std::string name;
    std::vector<sf::FloatRect> rects;
    std::vector<std::string> tiles;  // rows of the 7 by 3 tiles: '#' covered
    bool full = false;               // every sample point of the window covered
};

class CoverMapTest : public ::testing::TestWithParam<Case> {};

TEST_P(CoverMapTest, CoversWholeTilesOnly) {
    CoverMap cover;
    cover.Reset(sf::Vector2u(100, 40));  // 7 by 3 tiles of 16, the last ones cut short
    ASSERT_EQ(cover.TileColumns(), 7);
    ASSERT_EQ(cover.TileRows(), 3);
    for (const sf::FloatRect& rect : GetParam().rects) {
        cover.Cover(rect);
    }
    std::vector<std::string> seen;
    for (int row = 0; row < cover.TileRows(); ++row) {
        std::string line;
        for (int column = 0; column < cover.TileColumns(); ++column) {
            line += cover.TileCovered(column, row) ? '#' : '.';
        }
        seen.push_back(line);
    }
    EXPECT_EQ(seen, GetParam().tiles);
    EXPECT_EQ(cover.Full(), GetParam().full);
    EXPECT_FALSE(cover.TileCovered(-1, 0));
    EXPECT_FALSE(cover.TileCovered(0, 3));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kHuge = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, CoverMapTest,
    ::testing::Values(
        Case{"Nothing", {}, {".......", ".......", "......."}},
        Case{"ExactTiles", {{0, 0, 64, 32}}, {"####...", "####...", "......."}},
        // The last samples of pixel 63 sit at 63.875: a rectangle ending at
        // 63.8 misses them, one ending at 63.9 does not.
        Case{"ASampleShort",
             {{1, 0, 62, 32}, {16, 0, 47.8f, 16}, {16, 16, 47.9f, 16}},
             {".##....", ".###...", "......."}},
        // A rectangle edge on a sample leaves it to the rasterizer: not counted.
        Case{"EdgeOnASample", {{0.125f, 0, 64, 16}}, {".###...", ".......", "......."}},
        // Halves that meet anywhere, even inside a pixel, cover together; a
        // gap that holds a sample does not.
        Case{"TwoHalvesOnAnEdge",
             {{0, 0, 32, 16}, {32, 0, 32, 16}},
             {"####...", ".......", "......."}},
        Case{"TwoHalvesInsideAPixel",
             {{0, 0, 64, 16.3f}, {0, 16.3f, 64, 15.7f}},
             {"####...", "####...", "......."}},
        Case{"AGapWithASample",
             {{0, 0, 64, 16.3f}, {0, 16.4f, 64, 15.6f}},
             {"####...", ".......", "......."}},
        Case{"GapWithoutASample",
             {{0, 0, 64, 16.3f}, {0, 16.35f, 64, 15.65f}},
             {"####...", "####...", "......."}},
        Case{"PastTheWindow", {{-50, -50, 500, 500}}, {"######.", "######.", "......."}, true},
        Case{"TheWindowInTwoHalvesMeetingInsideAPixel",
             {{0, 0, 100, 20.3f}, {0, 20.3f, 100, 19.7f}},
             {"######.", "######.", "......."},
             true},
        Case{"TheWindowButItsLastSamples", {{0, 0, 99.8f, 40}}, {"######.", "######.", "......."}},
        Case{"Nonsense",
             {{kNaN, 0, 64, 32}, {0, 0, -64, 32}, {0, 0, kNaN, kNaN}, {-kHuge, 0, kHuge, 32}},
             {".......", ".......", "......."}},
        Case{"Huge", {{-1e30f, -1e30f, 2e30f, 2e30f}}, {"######.", "######.", "......."}, true}),
    [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
