#include "shell/cover_map.h"

#include <algorithm>
#include <cmath>

void CoverMap::Reset(sf::Vector2u windowSize) {
    columns = static_cast<int>((windowSize.x + kCell - 1) / kCell);
    rows = static_cast<int>((windowSize.y + kCell - 1) / kCell);
    tileColumns = static_cast<int>((windowSize.x + kTile - 1) / kTile);
    tileRows = static_cast<int>((windowSize.y + kTile - 1) / kTile);
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    tiles.assign(static_cast<std::size_t>(tileColumns) * static_cast<std::size_t>(tileRows), -1);
    covered = 0;
}

void CoverMap::Cover(sf::FloatRect rect) {
    if (!(rect.width > 0.0f && rect.height > 0.0f)) {
        return;  // also drops NaN
    }
    // Only cells wholly inside.
    const int left = std::max(0, static_cast<int>(std::ceil(rect.left / kCell)));
    const int top = std::max(0, static_cast<int>(std::ceil(rect.top / kCell)));
    const float rightEdge = std::floor((rect.left + rect.width) / kCell);
    const float bottomEdge = std::floor((rect.top + rect.height) / kCell);
    const int right = static_cast<int>(std::min(rightEdge, static_cast<float>(columns)));
    const int bottom = static_cast<int>(std::min(bottomEdge, static_cast<float>(rows)));
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = &cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns)];
        for (int x = left; x < right; ++x) {
            covered += row[x] == 0 ? 1 : 0;
            row[x] = 1;
        }
    }
    if (left < right && top < bottom) {
        std::fill(tiles.begin(), tiles.end(), static_cast<std::int8_t>(-1));
    }
}

bool CoverMap::TileCovered(int column, int row) const {
    if (column < 0 || row < 0 || column >= tileColumns || row >= tileRows || covered == 0) {
        return false;
    }
    std::int8_t& known =
        tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(tileColumns) +
              static_cast<std::size_t>(column)];
    if (known < 0) {
        constexpr int n = kTile / kCell;
        known = 1;
        // A tile reaching past the window's edge has cells past it: never covered.
        if ((column + 1) * n > columns || (row + 1) * n > rows) {
            known = 0;
        }
        for (int y = row * n; known == 1 && y < (row + 1) * n; ++y) {
            for (int x = column * n; x < (column + 1) * n; ++x) {
                if (cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(x)] == 0) {
                    known = 0;
                    break;
                }
            }
        }
    }
    return known == 1;
}
