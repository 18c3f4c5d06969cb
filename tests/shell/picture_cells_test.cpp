// How a picture's cells are marked: clear and opaque only when smoothing
// cannot read anything else into them from across their edges, even in a
// picture held at half size.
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
        // Two pixels across: a picture held at half size reads that far.
        Case{"TwoPixelsBeyondCount",
             2 * N,
             N,
             {static_cast<int>(N + 1), 0, static_cast<int>(N - 1), static_cast<int>(N)},
             {},
             {K::Mixed, K::Mixed}},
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

}  // namespace
