#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Shape.hpp>

// The creature's purple. Its two shapes carry it in their points; a tint
// multiplies it, the way a sprite's colour multiplies its picture.
inline const sf::Color kCreatureColour(112, 83, 121, 255);

inline void TintCreatureShape(sf::Shape& shape, const sf::Color& tint) {
    shape.setFillColor(kCreatureColour * tint);
}
