#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

// A picture handed to the graphics driver at half its size each way while the
// texture keeps reporting its full size, so that sprites, texture rectangles
// and cells all stay in the picture's own pixels. For pictures the window
// shows at half their size or less: a quarter of the memory, and each pixel
// drawn reads from a picture close to its own size.
//
// SFML turns texture pixels into texture coordinates by the size it made the
// texture with; the texture is made at full size and its storage then
// replaced by the halved pixels, which the same coordinates reach. Such a
// texture must not be read back or updated in part.
// `half` is `Halve` of a picture of `fullSize`.
bool LoadHalved(sf::Texture& texture, sf::Vector2u fullSize, const sf::Image& half);

// The size a picture of `size` is held at when halved: an odd last row or
// column makes a row or column of its own.
inline sf::Vector2u HalvedSize(sf::Vector2u size) {
    return sf::Vector2u((size.x + 1) / 2, (size.y + 1) / 2);
}

// Each pixel the mean of two by two, weighted by their opacity so that the
// colour of clear pixels does not bleed into the edges. An odd last row or
// column is averaged alone.
sf::Image Halve(const sf::Image& image);

// Where the build keeps a halved copy of a picture, so that it need not be
// decoded whole and halved at start: "half/" beside it ("menu/half/levels.png"
// for "menu/levels.png").
std::string HalvedCopyPath(const std::string& path);

// Reads the halved copy of the PNG picture at `path` into `half` and its full
// size into `fullSize`. A copy that is missing, older than the picture, or
// not exactly half its size (the picture was changed after the build) is
// not used: false, and the picture is to be halved here.
bool LoadHalvedCopy(const std::string& path, sf::Image& half, sf::Vector2u& fullSize);
