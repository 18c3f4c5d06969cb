/*
 * Turns a level record into a drawable sprite. The sprite only refers to the texture, so the
 * texture must outlive it.
 */
#include "level/record_sprite.h"

#include "level/units.h"

sf::Sprite RecordSprite(const sf::Texture& texture, const LevelFileRecord& rec) {
    sf::Sprite sprite(texture);
    const sf::Vector2u size = texture.getSize();
    sprite.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
    sprite.setPosition(rec.x * kPixelsPerMetre, rec.y * kPixelsPerMetre);
    sprite.setRotation(rec.rotation);
    sprite.setScale(rec.scale, rec.scale);
    return sprite;
}
