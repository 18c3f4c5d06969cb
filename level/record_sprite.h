#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "level/level_file.h"

// A picture record's sprite, placed as the level shows it: turned and scaled
// about the middle of the unscaled picture, at the record's place in pixels.
sf::Sprite RecordSprite(const sf::Texture& texture, const LevelFileRecord& rec);
