// The references the perf tool measures the game against: a bare SFML window
// with the game's own window settings (size, title, style, antialiasing,
// vertical sync, frame limit) that draws 300 small sprites per frame, for the
// given number of seconds. With --picture it first paints the whole window
// with one opaque picture, shown at its own size: the least a scene that
// fills the window with pictures can cost.
//   glorble-bare-window SECONDS [--picture]
#include <SFML/Graphics.hpp>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/app.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 sprites
// Small: the sprites together cover about a tenth of the window, so the
// reference is mostly what every frame of this window costs.
constexpr unsigned kTextureSize = 16;

// A soft disc, so that blending has something to do.
sf::Image Disc() {
    sf::Image image;
    image.create(kTextureSize, kTextureSize, sf::Color::Transparent);
    const float r = kTextureSize / 2.0f;
    for (unsigned y = 0; y < kTextureSize; ++y) {
        for (unsigned x = 0; x < kTextureSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            const float d = (dx * dx + dy * dy) / (r * r);
            if (d < 1.0f) {
                image.setPixel(x, y,
                               sf::Color(static_cast<sf::Uint8>(120 + x * 2),
                                         static_cast<sf::Uint8>(200 - y * 2), 230,
                                         static_cast<sf::Uint8>(255 * (1.0f - d))));
            }
        }
    }
    return image;
}

// Opaque throughout, and not flat, so that every pixel reads the texture.
sf::Image Picture() {
    sf::Image image;
    image.create(kWindowWidth, kWindowHeight);
    for (unsigned y = 0; y < kWindowHeight; ++y) {
        for (unsigned x = 0; x < kWindowWidth; ++x) {
            image.setPixel(
                x, y,
                sf::Color(static_cast<sf::Uint8>(90 + x / 8), static_cast<sf::Uint8>(140 + y / 8),
                          static_cast<sf::Uint8>(((x / 32 + y / 32) % 2) * 40 + 150)));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const bool withPicture = argc > 2 && std::strcmp(argv[2], "--picture") == 0;
    // As the game's StartUp opens its window.
    sf::RenderWindow window(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kWindowTitle,
                            sf::Style::Close, WindowSettings());
    window.setVerticalSyncEnabled(true);
    window.setFramerateLimit(60);
    window.setKeyRepeatEnabled(false);

    sf::Texture texture;
    texture.loadFromImage(Disc());
    std::vector<sf::Sprite> sprites(kColumns * kRows, sf::Sprite(texture));
    const float stepX = static_cast<float>(kWindowWidth) / kColumns;
    const float stepY = static_cast<float>(kWindowHeight) / kRows;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        sprites[i].setOrigin(kTextureSize / 2.0f, kTextureSize / 2.0f);
        sprites[i].setPosition(stepX * (static_cast<float>(i % kColumns) + 0.5f),
                               stepY * (static_cast<float>(i / kColumns) + 0.5f));
    }

    sf::Texture pictureTexture;
    if (withPicture) {
        pictureTexture.loadFromImage(Picture());
        pictureTexture.setSmooth(true);
    }
    const sf::Sprite picture(pictureTexture);
    sf::RenderStates opaque;
    opaque.blendMode = sf::BlendNone;

    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (window.isOpen() && Clock::now() < end) {
        for (sf::Event event; window.pollEvent(event);) {
            if (event.type == sf::Event::Closed) {
                window.close();
            }
        }
        // Something changes every frame, as in a level.
        for (sf::Sprite& sprite : sprites) {
            sprite.rotate(1.0f);
        }
        window.clear(sf::Color(130, 187, 208, 255));
        if (withPicture) {
            window.draw(picture, opaque);
        }
        for (const sf::Sprite& sprite : sprites) {
            window.draw(sprite);
        }
        window.display();
    }
    return 0;
}
