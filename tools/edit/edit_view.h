#pragma once

// What part of the world the editor shows: a centre and a scale, turned into
// the window's pixels and back. The window test finds things on the screen
// with the same mapping.
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include "tools/edit/statement.h"

namespace edit {

struct EditView {
    Vec centre{0.0, 0.0};  // metres
    double scale = 20.0;   // window pixels per metre
    sf::Vector2u size{960, 620};

    sf::Vector2f ToScreen(Vec p) const;
    Vec ToWorld(sf::Vector2f screen) const;
    // The view in the game's world pixels (100 per metre) for SFML drawing.
    sf::View WorldView() const;
    // Zooms by `factor`, keeping the world point under `screen` in place.
    void ZoomAt(sf::Vector2f screen, double factor);
};

// A view that shows the rectangle (x1, y1)-(x2, y2) whole, with a margin.
EditView FitView(Vec a, Vec b, sf::Vector2u size);

}  // namespace edit
