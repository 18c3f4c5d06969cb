#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <vector>

// The parts of the window that opaque pictures still to be drawn this frame
// will hide for certain. Whatever lies behind them need not be drawn: with
// the backdrop, the far scenery and solid ground each filling much of the
// window, that is most of what a frame costs. Kept on a grid of small squares;
// a square counts only when it lies wholly inside an opaque rectangle.
class CoverMap {
  public:
    static constexpr int kCell = 4;   // window pixels
    static constexpr int kTile = 16;  // window pixels: hidden parts are cut out in tiles

    void Reset(sf::Vector2u windowSize);
    // A rectangle of window pixels that will be painted opaque.
    void Cover(sf::FloatRect rect);
    int TileColumns() const { return tileColumns; }
    int TileRows() const { return tileRows; }
    // Every pixel of the tile is covered; tiles beyond the window are not.
    bool TileCovered(int column, int row) const;
    bool Empty() const { return covered == 0; }

  private:
    int columns = 0;  // cells
    int rows = 0;
    int tileColumns = 0;
    int tileRows = 0;
    std::size_t covered = 0;
    std::vector<std::uint8_t> cells;
    mutable std::vector<std::int8_t> tiles;  // -1 not worked out yet
};
