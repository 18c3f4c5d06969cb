#pragma once

#include <SFML/Graphics/View.hpp>

class b2Body;

// A scene's five 2D views. The world view eases toward a followed physics body;
// the background and foreground views move with it at their parallax factors.
// Everything here is in pixels (1 metre = 100 pixels).
//
// Scenes draw through three of them: the screen view (the level's backdrop and
// counter, its helps), the background view (the far scenery) and the world
// view (the ground, everything that moves, the level's foreground layer, the
// title menu's pictures). The spare view and the foreground view are kept
// fitted and moved with the others, but nothing draws through them.
class SceneCamera {
  public:
    SceneCamera();

    // Every view becomes the window's default view with half-size (640, 360);
    // the world view becomes the window's current view.
    void Reset();
    // Fits the views to a window of w by h pixels, keeping its aspect ratio.
    // A zero width or height (a minimised window) leaves the views as they were.
    void Resize(float w, float h);
    // Eases the views toward the target by 2 x frameTime of the distance.
    void Follow();
    // Centres the views on (x, y) pixels, the parallax views at their factors.
    void CenterOn(float x, float y);

    b2Body* target = nullptr;  // not owned
    sf::View screenView;
    sf::View worldView;
    sf::View spareView;
    sf::View backgroundView;
    sf::View foregroundView;
    float backgroundFactor = 0.4f;
    float foregroundFactor = 1.75f;
};
