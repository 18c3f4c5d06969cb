#include "level/level_scene.h"
#include "shell/globals.h"

namespace {

// The painter's slots for the layers that stand still once the level is
// loaded: the backdrop, the far scenery, the solid ground and the foreground.
constexpr std::size_t kBackdrop = 0;
constexpr std::size_t kFarScenery = 1;
constexpr std::size_t kGround = 2;
constexpr std::size_t kForeground = 4;

using Cover = LayerPainter::Cover;

}  // namespace

// Hands the frame's layers to the painter and paints it, every pixel; changes
// nothing but the menu picture's placement.
void LevelScene::Draw() {
    painter.Begin(backgroundColour);
    if (menuOpen) {
        PlaceMenu();
    } else {
        HandInLayers();
    }
    painter.Paint(window);
    DrawAssists();
}

// The menu stands alone on the background colour: the level under it would
// not show.
void LevelScene::PlaceMenu() {
    const sf::Texture* picture = menuSprite.getTexture();
    const sf::Vector2u size = picture != nullptr ? picture->getSize() : sf::Vector2u(0, 0);
    const sf::Vector2u windowSize = window.getSize();
    menuSprite.setScale(0.75f, 0.75f);
    menuSprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    menuSprite.setPosition(static_cast<float>(windowSize.x / 2),
                           static_cast<float>(windowSize.y / 2));
    painter.AddDrawn(window.getDefaultView());
    painter.Put(menuSprite);
}

// Back to front. The backdrop, the far scenery and the ground are opaque where
// their pictures are: what lies behind them there is left out.
void LevelScene::HandInLayers() {
    painter.AddStill(kBackdrop, camera.screenView, layers[0], Cover::Opaque);
    painter.AddStill(kFarScenery, camera.backgroundView, layers[1], Cover::Opaque);
    painter.AddStill(kGround, camera.worldView, layers[2], Cover::Opaque);
    painter.AddDrawn(camera.worldView);
    PutMovingThings();
    painter.AddStill(kForeground, camera.worldView, layers[4], Cover::Blended);
    painter.AddDrawn(camera.screenView);
    painter.Put(friendCounter);
    painter.AddDrawn(window.getDefaultView());
    // Clear, the overlay would change no pixel yet cost a whole window of them.
    if (fadeOverlay.getFillColor().a != 0) {
        painter.Put(fadeOverlay);
    }
}

// Friends, hazards, the creature, its pop, clouds and shuttles: drawn as they
// stand each frame.
void LevelScene::PutMovingThings() {
    // Friends wobble and fade.
    for (const sf::Sprite& sprite : layers[3]) {
        painter.Put(sprite);
    }
    for (const Obstacle& obstacle : obstacles) {
        painter.Put(obstacle.sprite);
    }
    if (!dying) {
        painter.Put(bodyShape);
        painter.Put(feetShape);
        painter.Put(eyesSprite);
        painter.Put(pupilsSprite);
    }
    painter.Put(popSprite.sprite);
    for (const auto& cloud : clouds) {
        painter.Put(cloud->sprite);
    }
    for (const auto& rotater : rotaters) {
        painter.Put(rotater->sprite);
    }
}
