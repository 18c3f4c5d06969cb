#include "shell/cover_map.h"

#include <algorithm>
#include <cmath>

namespace {

// The four sample bits of one row of a pixel, set for samples first..end-1
// of the pixel (0 to 4).
unsigned SampleBits(int first, int end) {
    return end > first ? ((1u << end) - 1u) & ~((1u << first) - 1u) : 0u;
}

// A pixel's bits: the column bits repeated in every row whose bit is set.
std::uint16_t Spread(unsigned columnBits, unsigned rowBits) {
    unsigned bits = 0;
    for (int row = 0; row < 4; ++row) {
        if ((rowBits & (1u << row)) != 0) {
            bits |= columnBits << (4 * row);
        }
    }
    return static_cast<std::uint16_t>(bits);
}

}  // namespace

void CoverMap::Reset(sf::Vector2u windowSize) {
    width = static_cast<int>(windowSize.x);
    height = static_cast<int>(windowSize.y);
    tileColumns = (width + kTile - 1) / kTile;
    tileRows = (height + kTile - 1) / kTile;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    tiles.assign(static_cast<std::size_t>(tileColumns) * static_cast<std::size_t>(tileRows), -1);
    anyCovered = false;
    tilesStale = false;
}

void CoverMap::Cover(sf::FloatRect rect) {
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    // NaN fails every comparison and is dropped here too.
    if (!(rect.width > 0.0f && rect.height > 0.0f) || !std::isfinite(right) ||
        !std::isfinite(bottom) || !std::isfinite(rect.left) || !std::isfinite(rect.top)) {
        return;
    }
    // Sample k of an axis sits at (2k + 1) / 8 of a pixel: inside when
    // low < that < high. Clamped to the window before any float becomes an int.
    const auto firstSample = [](float low, int pixelsAlong) {
        const float k = std::floor(low * kSamples - 0.5f) + 1.0f;
        return static_cast<int>(std::clamp(k, 0.0f, static_cast<float>(pixelsAlong * kSamples)));
    };
    const auto endSample = [](float high, int pixelsAlong) {
        const float k = std::ceil(high * kSamples - 0.5f);
        return static_cast<int>(std::clamp(k, 0.0f, static_cast<float>(pixelsAlong * kSamples)));
    };
    const int x0 = firstSample(rect.left, width);
    const int x1 = endSample(right, width);
    const int y0 = firstSample(rect.top, height);
    const int y1 = endSample(bottom, height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // The samples of pixel p are 4p..4p+3; the bits a range leaves in it:
    const auto bitsOf = [](int pixel, int first, int end) {
        return SampleBits(std::max(first - pixel * kSamples, 0),
                          std::min(end - pixel * kSamples, kSamples));
    };
    const int px0 = x0 / kSamples;
    const int px1 = (x1 - 1) / kSamples + 1;
    const int py0 = y0 / kSamples;
    const int py1 = (y1 - 1) / kSamples + 1;
    const unsigned leftBits = bitsOf(px0, x0, x1);
    const unsigned rightBits = bitsOf(px1 - 1, x0, x1);
    for (int py = py0; py < py1; ++py) {
        const unsigned rowBits = bitsOf(py, y0, y1);
        const std::uint16_t inner = Spread(0xFu, rowBits);
        std::uint16_t* row =
            &pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width)];
        row[px0] |= Spread(leftBits, rowBits);
        for (int px = px0 + 1; px + 1 < px1; ++px) {
            row[px] |= inner;
        }
        row[px1 - 1] |= Spread(rightBits, rowBits);
    }
    anyCovered = true;
    tilesStale = true;
}

bool CoverMap::TileCovered(int column, int row) const {
    if (column < 0 || row < 0 || column >= tileColumns || row >= tileRows || !anyCovered) {
        return false;
    }
    if (tilesStale) {
        std::fill(tiles.begin(), tiles.end(), static_cast<std::int8_t>(-1));
        tilesStale = false;
    }
    std::int8_t& known =
        tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(tileColumns) +
              static_cast<std::size_t>(column)];
    if (known < 0) {
        // A tile reaching past the window's edge has pixels past it: never covered.
        known = (column + 1) * kTile <= width && (row + 1) * kTile <= height ? 1 : 0;
        for (int y = row * kTile; known == 1 && y < (row + 1) * kTile; ++y) {
            const std::uint16_t* line =
                &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(column * kTile)];
            for (int x = 0; x < kTile; ++x) {
                if (line[x] != 0xFFFFu) {
                    known = 0;
                    break;
                }
            }
        }
    }
    return known == 1;
}

bool CoverMap::Full() const {
    return anyCovered && std::all_of(pixels.begin(), pixels.end(),
                                     [](std::uint16_t bits) { return bits == 0xFFFFu; });
}
