#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <vector>

// A picture cut into square cells, each marked by what drawing it costs for
// nothing: a cell clear throughout need not be drawn at all, and a cell opaque
// throughout can be written without blending. Most big pictures of the game
// are one or the other over large parts (the frame's clear middle, the sky
// above the ground, the solid rock inside it), and every covered pixel of the
// antialiased window is paid four times.
enum class CellKind : std::uint8_t { Clear, Opaque, Mixed };

struct PictureCells {
    static constexpr unsigned kCellSize = 32;  // picture pixels

    unsigned width = 0;  // picture pixels
    unsigned height = 0;
    unsigned columns = 0;
    unsigned rows = 0;
    std::vector<CellKind> kinds;  // row by row

    CellKind At(unsigned column, unsigned row) const { return kinds[row * columns + column]; }
};

// Smoothing reads one pixel across a cell's edge, so a cell is clear or
// opaque only if the pixels just beyond its edges are too.
PictureCells MeasureCells(const sf::Image& image);

// The cells of a picture of `fullSize` held at half size, as `half` is
// (shell/halved_picture.h): what is drawn are its pixels, so they are what is
// measured, one of them beyond each edge too. The cells are the same squares of
// the full picture's pixels as MeasureCells gives.
PictureCells MeasureHalvedCells(const sf::Image& half, sf::Vector2u fullSize);
