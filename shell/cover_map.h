#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <vector>

// The parts of the window that opaque pictures still to be drawn this frame
// will hide for certain. Whatever lies behind them need not be drawn: with
// the backdrop, the far scenery and solid ground each filling much of the
// window, that is most of what a frame costs.
//
// Kept as points inside each pixel, four by four: every sample point the
// antialiased window can use is among them. A point counts as covered once
// it lies strictly inside any opaque rectangle, so rectangles that meet
// anywhere, even inside a pixel (the rows of a picture's opaque cells, placed
// at a fractional camera position, always do), cover together what they
// cover; a point on an edge is left to the rasterizer and not counted.
class CoverMap {
  public:
    static constexpr int kTile = 16;  // window pixels: hidden parts are cut out in tiles

    void Reset(sf::Vector2u windowSize);
    // A rectangle of window pixels that will be painted opaque.
    void Cover(sf::FloatRect rect);
    int TileColumns() const { return tileColumns; }
    int TileRows() const { return tileRows; }
    // Every sample point of the tile is covered; tiles beyond the window are not.
    bool TileCovered(int column, int row) const;
    bool Empty() const { return !anyCovered; }
    // Every sample point of the window is covered.
    bool Full() const;

  private:
    static constexpr int kSamples = 4;  // per pixel, along each axis

    int width = 0;  // pixels
    int height = 0;
    int tileColumns = 0;
    int tileRows = 0;
    bool anyCovered = false;
    std::vector<std::uint16_t> pixels;       // bit 4 * row + column: that sample covered
    mutable std::vector<std::int8_t> tiles;  // -1 not worked out yet
    mutable bool tilesStale = false;         // covered more since they were
};
