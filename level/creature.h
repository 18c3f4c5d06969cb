#pragma once

#include <box2d/box2d.h>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Shape.hpp>

// The creature's purple. Its two shapes carry it in their points; a tint
// multiplies it, the way a sprite's colour multiplies its picture.
inline const sf::Color kCreatureColour(112, 83, 121, 255);

inline void TintCreatureShape(sf::Shape& shape, const sf::Color& tint) {
    shape.setFillColor(kCreatureColour * tint);
}

// Finds the solid surface under the creature's feet: keeps the hit nearest to
// the ray's start, ignoring sensors.
class RayCastGlorbleCallback : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
};
