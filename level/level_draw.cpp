#include "level/level_scene.h"
#include "shell/globals.h"

namespace {

// Layers 0, 1, 2 and 4 stand still once the level is loaded: their cells are
// worked out on the first frame that draws them.
const SpriteMesh& MeshOf(const std::vector<sf::Sprite>& layer, SpriteMesh& mesh) {
    if (mesh.Empty()) {
        for (const sf::Sprite& sprite : layer) {
            mesh.Add(sprite, imageCache.CellsOf(sprite));
        }
    }
    return mesh;
}

}  // namespace

// The backdrop usually fills the window by itself. It stands still there, so
// that is worked out again only when the window or the screen view (the
// window's view when this is called) changes.
bool LevelScene::BackdropCoversWindow() {
    const float* matrix = window.getView().getTransform().getMatrix();
    BackdropCover now{window.getSize(), {}, false};
    std::copy(matrix, matrix + 16, now.view.begin());
    if (now.windowSize != backdropCover.windowSize || now.view != backdropCover.view) {
        windowCover.Reset(now.windowSize);
        MeshOf(layers[0], layerMeshes[0]).CoverWith(window, windowCover);
        now.covers = windowCover.Full();
        backdropCover = now;
    }
    return backdropCover.covers;
}

// Paints one frame, every pixel of it; changes nothing but the menu picture's
// placement, the cells of the still layers (worked out once) and what they
// cover.
void LevelScene::Draw() {
    if (menuOpen) {
        DrawMenu();
        DrawAssists();
        return;
    }
    DrawLayersBehind();  // leaves the world view set
    DrawMovingThings();
    window.draw(MeshOf(layers[4], layerMeshes[4]));

    window.setView(camera.screenView);
    window.draw(friendCounter);

    window.setView(window.getDefaultView());
    // Clear, the overlay would change no pixel yet cost a whole window of them.
    if (fadeOverlay.getFillColor().a != 0) {
        window.draw(fadeOverlay);
    }
    DrawAssists();
}

// The menu stands alone on the background colour: the level under it would
// not show.
void LevelScene::DrawMenu() {
    window.clear(backgroundColour);
    window.setView(window.getDefaultView());
    const sf::Texture* picture = menuSprite.getTexture();
    const sf::Vector2u size = picture != nullptr ? picture->getSize() : sf::Vector2u(0, 0);
    const sf::Vector2u windowSize = window.getSize();
    menuSprite.setScale(0.75f, 0.75f);
    menuSprite.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
    menuSprite.setPosition(static_cast<float>(windowSize.x / 2),
                           static_cast<float>(windowSize.y / 2));
    window.draw(menuSprite);
}

// The backdrop, the far scenery and the solid ground. The backdrop is left out
// wherever the far scenery or the ground drawn over it will hide it, the far
// scenery wherever the ground will; the background colour wherever any of
// them will.
void LevelScene::DrawLayersBehind() {
    window.setView(camera.worldView);
    groundCover.Reset(window.getSize());
    MeshOf(layers[2], layerMeshes[2]).CoverWith(window, groundCover);
    farCover = groundCover;
    window.setView(camera.backgroundView);
    MeshOf(layers[1], layerMeshes[1]).CoverWith(window, farCover);
    window.setView(camera.screenView);
    windowCovered = BackdropCoversWindow();
    if (!windowCovered) {
        windowCover = farCover;
        layerMeshes[0].CoverWith(window, windowCover);
        windowCovered = windowCover.Full();
    }
    if (!windowCovered) {
        window.clear(backgroundColour);
    }
    layerMeshes[0].DrawUncovered(window, farCover);
    window.setView(camera.backgroundView);
    layerMeshes[1].DrawUncovered(window, groundCover);
    window.setView(camera.worldView);
    window.draw(layerMeshes[2]);
}

// Friends, hazards, the creature, its pop, clouds and shuttles: drawn as they
// stand each frame, in the world view.
void LevelScene::DrawMovingThings() {
    // Friends wobble and fade.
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
}
