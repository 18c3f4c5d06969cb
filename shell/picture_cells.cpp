/*
 * Sorts a picture's cells into clear, opaque and mixed by reading the alpha of its pixels. Both
 * public functions go through Measure, which takes the image at hand, the full picture's size and
 * how many times the image is shrunk. The width and height it keeps are the full picture's, while
 * the columns, rows and kinds come from the image's own pixels.
 */
#include "shell/picture_cells.h"

#include <algorithm>

namespace {

// Pixels beyond a cell's edges that smoothing may read, in the pixels drawn.
constexpr unsigned kMargin = 1;

// Measures a picture from `image`, which holds it shrunk `step` times each
// way: cells are read in the image's own pixels.
PictureCells Measure(const sf::Image& image, sf::Vector2u fullSize, unsigned step) {
    PictureCells cells;
    cells.width = fullSize.x;
    cells.height = fullSize.y;
    // At step 2 a cell is 16 image pixels, so a picture 100 wide held as 50 has (50 + 15) / 16 = 4
    // columns, just as (100 + 31) / 32 gives at full size.
    const unsigned n = PictureCells::kCellSize / step;
    const sf::Vector2u size = image.getSize();
    cells.columns = (size.x + n - 1) / n;
    cells.rows = (size.y + n - 1) / n;
    cells.kinds.assign(std::size_t{cells.columns} * cells.rows, CellKind::Mixed);
    if (cells.kinds.empty()) {
        return cells;
    }
    const sf::Uint8* pixels = image.getPixelsPtr();
    for (unsigned row = 0; row < cells.rows; ++row) {
        // Compared before subtracting, as unsigned numbers would wrap at row 0. Row 1 at full size
        // reads pixel rows 31 to 64.
        const unsigned top = row * n > kMargin ? row * n - kMargin : 0;
        const unsigned bottom = std::min(size.y, (row + 1) * n + kMargin);
        for (unsigned column = 0; column < cells.columns; ++column) {
            const unsigned left = column * n > kMargin ? column * n - kMargin : 0;
            const unsigned right = std::min(size.x, (column + 1) * n + kMargin);
            bool anyShown = false;
            bool anySeeThrough = false;
            for (unsigned y = top; y < bottom && !(anyShown && anySeeThrough); ++y) {
                const sf::Uint8* p = pixels + (std::size_t{y} * size.x + left) * 4 + 3;
                for (unsigned x = left; x < right; ++x, p += 4) {
                    anyShown = anyShown || *p != 0;
                    anySeeThrough = anySeeThrough || *p != 255;
                }
            }
            cells.kinds[std::size_t{row} * cells.columns + column] = !anyShown ? CellKind::Clear
                                                                     : !anySeeThrough
                                                                         ? CellKind::Opaque
                                                                         : CellKind::Mixed;
        }
    }
    return cells;
}

}  // namespace

PictureCells MeasureCells(const sf::Image& image) {
    return Measure(image, image.getSize(), 1);
}

PictureCells MeasureHalvedCells(const sf::Image& half, sf::Vector2u fullSize) {
    return Measure(half, fullSize, 2);
}
