#include <SFML/Graphics/Rect.hpp>

#include "level/level_records.h"

void AnimatedSprite::Step() {
    // A sheet without frames or a zero rate (bad level data) would divide by zero.
    if (ticksPerFrame <= 0 || tick % ticksPerFrame == 0) {
        if (frameCount > 0) {
            if (looping) {
                currentFrame = firstFrame + (currentFrame - firstFrame + 1) % frameCount;
            } else if (currentFrame < firstFrame + frameCount - 1) {
                currentFrame += 1;
            }
        }
        tick = 0;
    }
    tick += 1;
    sprite.setTextureRect(
        sf::IntRect(frameWidth * currentFrame, frameHeight * row, frameWidth, frameHeight));
    const sf::Vector2f scale = sprite.getScale();
    sprite.setOrigin(static_cast<float>(frameWidth) * scale.x / 2.0f,
                     static_cast<float>(frameHeight) * scale.y / 2.0f);
}
