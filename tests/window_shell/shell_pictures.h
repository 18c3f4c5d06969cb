#pragma once

// Pictures and a comparison that the shell's drawing tests share.
#include <SFML/Graphics/Image.hpp>

#include <cstdlib>

// A backdrop: opaque, with a pattern that shows any shift.
inline sf::Image SkyPicture() {
    sf::Image sky;
    sky.create(200, 150);
    for (unsigned y = 0; y < 150; ++y) {
        for (unsigned x = 0; x < 200; ++x) {
            sky.setPixel(x, y,
                         sf::Color(static_cast<sf::Uint8>(x * 5), static_cast<sf::Uint8>(y * 7),
                                   static_cast<sf::Uint8>((x ^ y) * 3), 255));
        }
    }
    return sky;
}

// A rock: a block opaque one pixel past its cells' edges, so that the soft
// pixels just outside them let what lies behind through.
inline sf::Image RockPicture() {
    sf::Image ground;
    ground.create(160, 160, sf::Color(0, 0, 0, 0));
    for (unsigned y = 31; y <= 128; ++y) {
        for (unsigned x = 31; x <= 128; ++x) {
            ground.setPixel(x, y, sf::Color(90, static_cast<sf::Uint8>(x), 40, 255));
        }
    }
    return ground;
}

// The pixels of two pictures of one size that differ by more than 2 in a
// colour: split quads may round a texture coordinate the other way.
inline int Differing(const sf::Image& a, const sf::Image& b) {
    int differing = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y) {
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y);
            const sf::Color q = b.getPixel(x, y);
            const bool close =
                std::abs(p.r - q.r) <= 2 && std::abs(p.g - q.g) <= 2 && std::abs(p.b - q.b) <= 2;
            differing += close ? 0 : 1;
        }
    }
    return differing;
}
