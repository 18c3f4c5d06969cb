/*
 * Sizes and moves a scene's views. Reset and Resize set how much the views show, while Follow and
 * CenterOn move them, the background and foreground by their factors. Reset hands the window a
 * copy of the world view, so later changes show only once a view is set again.
 */
#include "shell/scene_camera.h"

#include <box2d/box2d.h>

#include "level/units.h"
#include "shell/globals.h"

namespace {

sf::View StartView() {
    return sf::View(sf::FloatRect(0.0f, 0.0f, 1000.0f, 1000.0f));
}

}  // namespace

SceneCamera::SceneCamera()
    : screenView(StartView()),
      worldView(StartView()),
      spareView(StartView()),
      backgroundView(StartView()),
      foregroundView(StartView()) {}

void SceneCamera::Reset() {
    for (sf::View* view : {&screenView, &worldView, &spareView, &backgroundView, &foregroundView}) {
        *view = window.getDefaultView();
        view->setSize(1280.0f, 720.0f);
    }
    window.setView(worldView);
    backgroundFactor = 0.4f;
    foregroundFactor = 1.75f;
}

void SceneCamera::Resize(float w, float h) {
    // A minimised window reports a zero size: keep the views until a real one.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    float width = 1280.0f;
    float height = h / w * 1280.0f;
    if (w == 1280.0f) {
        if (h < 720.0f) {
            // A window of 1280 by 600 gets height 720 and width 1536, which keeps its proportions.
            height = 720.0f;
            width = w / h * 720.0f;
        } else if (h > 900.0f) {
            height = 900.0f;
            width = w / h * 900.0f;
        } else {
            width = w;
            height = h;
        }
    }
    // A centre of half the size puts the screen view's top left corner at (0, 0); the other views
    // keep their centres.
    screenView.setCenter(width, height);
    screenView.setSize(2.0f * width, 2.0f * height);
    for (sf::View* view : {&worldView, &backgroundView, &foregroundView, &spareView}) {
        view->setSize(2.0f * width, 2.0f * height);
    }
}

void SceneCamera::Follow() {
    if (target == nullptr) {
        return;
    }
    const b2Vec2 position = target->GetPosition();
    const sf::Vector2f p = ToPixels(position);
    const sf::Vector2f d = p - worldView.getCenter();
    // At a frameTime of 0.02, k is 0.04: a target 100 pixels away moves the world view 4, the
    // background 1.6 and the foreground 7.
    const float k = 2.0f * frameTime;
    worldView.move(d * k);
    backgroundView.move(d * k * backgroundFactor);
    foregroundView.move(d * k * foregroundFactor);
}

void SceneCamera::CenterOn(float x, float y) {
    worldView.setCenter(x, y);
    backgroundView.setCenter(x * backgroundFactor, y * backgroundFactor);
    foregroundView.setCenter(x * foregroundFactor, y * foregroundFactor);
    screenView.setCenter(x, y);
}
