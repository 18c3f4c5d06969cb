#include <SFML/Graphics/Rect.hpp>
#include <algorithm>
#include <climits>

#include "level/level_records.h"

namespace {

// Frame sizes come from level files: an absurd one must not overflow the rectangle.
int FrameOffset(int size, int index) {
    const long long offset = static_cast<long long>(size) * index;
    return static_cast<int>(std::clamp<long long>(offset, INT_MIN, INT_MAX));
}

}  // namespace

void AnimatedSprite::Start(int frames, int width, int height, bool loops, int updatesPerFrame) {
    frameCount = frames;
    row = 0;
    frameHeight = height;
    frameWidth = width;
    currentFrame = 0;
    looping = loops;
    firstFrame = 0;
    tick = 0;
    ticksPerFrame = updatesPerFrame;
}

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
    sprite.setTextureRect(sf::IntRect(FrameOffset(frameWidth, currentFrame),
                                      FrameOffset(frameHeight, row), frameWidth, frameHeight));
    const sf::Vector2f scale = sprite.getScale();
    sprite.setOrigin(static_cast<float>(frameWidth) * scale.x / 2.0f,
                     static_cast<float>(frameHeight) * scale.y / 2.0f);
}
