#include "level/level_scene.h"
#include "shell/globals.h"

// Paints one frame; changes nothing but the menu picture's placement.
void LevelScene::Draw() {
    window.clear(backgroundColour);

    window.setView(camera.screenView);
    for (const sf::Sprite& sprite : layers[0]) {
        window.draw(sprite);
    }
    window.setView(camera.backgroundView);
    for (const sf::Sprite& sprite : layers[1]) {
        window.draw(sprite);
    }
    window.setView(camera.worldView);
    for (const sf::Sprite& sprite : layers[2]) {
        window.draw(sprite);
    }
    for (const sf::Sprite& sprite : layers[3]) {
        window.draw(sprite);
    }

    for (const Obstacle& obstacle : obstacles) {
        window.draw(obstacle.sprite);
    }
    if (!dying) {
        window.draw(bodyShape);
        window.draw(feetShape);
        window.draw(eyesSprite);
        window.draw(pupilsSprite);
    }
    window.draw(popSprite.sprite);
    for (const auto& cloud : clouds) {
        window.draw(cloud->sprite);
    }
    for (const auto& rotater : rotaters) {
        window.draw(rotater->sprite);
    }

    for (const sf::Sprite& sprite : layers[4]) {
        window.draw(sprite);
    }

    window.setView(camera.screenView);
    window.draw(friendCounter);

    window.setView(window.getDefaultView());
    window.draw(fadeOverlay);

    if (menuOpen) {
        // The menu stands alone on the background colour.
        window.clear(backgroundColour);
        const sf::Texture* picture = menuSprite.getTexture();
        const sf::Vector2u size = picture != nullptr ? picture->getSize() : sf::Vector2u(0, 0);
        const sf::Vector2u windowSize = window.getSize();
        menuSprite.setScale(0.75f, 0.75f);
        menuSprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
        menuSprite.setPosition(static_cast<float>(windowSize.x / 2),
                               static_cast<float>(windowSize.y / 2));
        window.draw(menuSprite);
    }
}
