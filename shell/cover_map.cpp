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
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    // NaN fails every comparison and is dropped here too.
    if (!(rect.width > 0.0f && rect.height > 0.0f) || !std::isfinite(right) ||
        !std::isfinite(bottom) || !std::isfinite(rect.left) || !std::isfinite(rect.top)) {
        return;
    }
    // Only cells wholly inside; clamped to the grid before any float becomes an int.
    const auto clamp = [](float value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(limit)));
    };
    const int left = clamp(std::ceil(rect.left / kCell), columns);
    const int top = clamp(std::ceil(rect.top / kCell), rows);
    const int rightCell = clamp(std::floor(right / kCell), columns);
    const int bottomCell = clamp(std::floor(bottom / kCell), rows);
    for (int y = top; y < bottomCell; ++y) {
        std::uint8_t* row = &cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns)];
        for (int x = left; x < rightCell; ++x) {
            covered += row[x] == 0 ? 1 : 0;
            row[x] = 1;
        }
    }
    if (left < rightCell && top < bottomCell) {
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
