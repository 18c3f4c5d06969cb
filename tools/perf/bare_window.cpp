// The reference the perf tool measures the game against: a bare SFML window
// with the game's own window settings (size, title, style, antialiasing,
// vertical sync, frame limit) that draws 300 sprites of one small texture per
// frame, for the given number of seconds.
//   glorble-bare-window SECONDS
#include <SFML/Graphics.hpp>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "shell/app.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 sprites
constexpr unsigned kTextureSize = 64;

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

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    // As the game's StartUp opens its window.
    sf::RenderWindow window(sf::VideoMode(kWindowWidth, kWindowHeight, 32), kWindowTitle,
                            sf::Style::Close, sf::ContextSettings(24, 8, 4));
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
        for (const sf::Sprite& sprite : sprites) {
            window.draw(sprite);
        }
        window.display();
    }
    return 0;
}
