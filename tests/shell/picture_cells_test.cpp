// How a picture's cells are marked: clear and opaque only when smoothing
// cannot read anything else into them from across their edges, also in a
// picture held at half size, whose own pixels are what is drawn.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <string>
#include <vector>

#include "shell/picture_cells.h"

namespace {

constexpr unsigned N = PictureCells::kCellSize;

struct Case {
    std::string name;
    unsigned width;
    unsigned height;
    // Pixels set to an alpha on a clear picture, after a rectangle filled opaque.
    sf::IntRect opaque;
    std::vector<std::pair<sf::Vector2u, sf::Uint8>> pixels;
    std::vector<CellKind> expected;  // row by row
};

using K = CellKind;

class PictureCellsTest : public ::testing::TestWithParam<Case> {};

TEST_P(PictureCellsTest, MarksEachCell) {
    const Case& c = GetParam();
    sf::Image image;
    image.create(c.width, c.height, sf::Color(10, 20, 30, 0));
    for (int y = c.opaque.top; y < c.opaque.top + c.opaque.height; ++y) {
        for (int x = c.opaque.left; x < c.opaque.left + c.opaque.width; ++x) {
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(200, 100, 50, 255));
        }
    }
    for (const auto& [at, alpha] : c.pixels) {
        image.setPixel(at.x, at.y, sf::Color(1, 2, 3, alpha));
    }
    const PictureCells cells = MeasureCells(image);
    EXPECT_EQ(cells.width, c.width);
    EXPECT_EQ(cells.height, c.height);
    EXPECT_EQ(cells.kinds, c.expected);
    EXPECT_EQ(cells.kinds.size(), std::size_t{cells.columns} * cells.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureCellsTest,
    ::testing::Values(  // Smoothing reads one pixel over each edge: a clear cell and an opaque one
                        // cannot touch, there is a mixed one between them.
        Case{"ClearMixedOpaque",
             3 * N,
             N,
             {static_cast<int>(N + N / 2), 0, static_cast<int>(N + N / 2), static_cast<int>(N)},
             {},
             {K::Clear, K::Mixed, K::Opaque}},
        // One pixel across, and no further.
        Case{"TwoPixelsBeyondDoNot",
             2 * N,
             N,
             {static_cast<int>(N + 2), 0, static_cast<int>(N - 2), static_cast<int>(N)},
             {},
             {K::Clear, K::Mixed}},
        Case{"EdgeReadAcross",
             2 * N,
             N,
             {static_cast<int>(N), 0, static_cast<int>(N), static_cast<int>(N)},
             {},
             {K::Mixed, K::Mixed}},
        Case{"OnePixelShows",
             2 * N,
             2 * N,
             {0, 0, 0, 0},
             {{{5, 40}, 1}},
             {K::Clear, K::Clear, K::Mixed, K::Clear}},
        Case{"OnePixelSeeThrough",
             N,
             N,
             {0, 0, static_cast<int>(N), static_cast<int>(N)},
             {{{31, 31}, 254}},
             {K::Mixed}},
        // Cells past the picture's edge are cut short, not padded.
        Case{"RaggedEdges",
             N + 8,
             10,
             {0, 0, static_cast<int>(N) + 8, 10},
             {},
             {K::Opaque, K::Opaque}},
        Case{"Empty", 0, 0, {0, 0, 0, 0}, {}, {}}),
    [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

// A picture held at half size is measured in its own pixels, one beyond each
// edge, and its cells are the full picture's squares.
TEST(HalvedPictureCells, AreMeasuredInTheHalvedPixels) {
    constexpr unsigned H = N / 2;  // a cell's side, halved
    sf::Image half;
    half.create(2 * H + 5, H, sf::Color(10, 20, 30, 0));  // of a picture 2N + 9 wide
    // Opaque from the first cell's last pixel to all but the last one: the
    // second cell reads only opaque pixels, one beyond each edge included.
    for (unsigned y = 0; y < H; ++y) {
        for (unsigned x = H - 1; x < 2 * H + 4; ++x) {
            half.setPixel(x, y, sf::Color(200, 100, 50, 255));
        }
    }
    const PictureCells cells = MeasureHalvedCells(half, sf::Vector2u(4 * H + 9, 2 * H - 1));
    EXPECT_EQ(cells.width, 4 * H + 9);
    EXPECT_EQ(cells.height, 2 * H - 1);
    EXPECT_EQ(cells.columns, 3u);
    EXPECT_EQ(cells.rows, 1u);
    EXPECT_EQ(cells.kinds, (std::vector<CellKind>{K::Mixed, K::Opaque, K::Mixed}));
    // The same pixels measured as a picture of their own make smaller cells.
    EXPECT_EQ(MeasureCells(half).columns, 2u);
}

}  // namespace
