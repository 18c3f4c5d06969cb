#pragma once

#include <SFML/Graphics/Sprite.hpp>

class b2Body;

// A sprite whose picture is a sheet of equal frames.
struct AnimatedSprite {
    sf::Sprite sprite;  // its sub-rectangle selects the frame
    int frameCount = 0;
    int row = 0;           // sheet row of the frames (0 = top)
    int frameHeight = 0;   // pixels
    int frameWidth = 0;    // pixels
    int currentFrame = 0;  // setting it to 0 restarts the animation
    bool looping = false;
    int firstFrame = 0;
    int tick = 0;  // updates since the last frame step
    int ticksPerFrame = 0;

    // Gives the sheet its frames and restarts it from frame 0 of row 0.
    void Start(int frames, int width, int height, bool loops, int updatesPerFrame);
    // One update of the animation: advances the frame every ticksPerFrame
    // updates and shows it, centred on the sprite's position.
    void Step();
};

// A hazard: touching its sensor circle (radius 1 m) pops the creature.
struct Obstacle : AnimatedSprite {
    b2Body* body = nullptr;
};

// A piece of solid ground (no picture of its own).
struct LevelPolygon {
    b2Body* body = nullptr;  // static, one polygon fixture (none when the record had no points)
};

// A platform that fades away once the creature has jumped off it.
struct Cloud {
    sf::Sprite sprite;
    b2Body* body = nullptr;  // static, one polygon fixture
    bool touched = false;    // jumped off: fading, no longer solid
};

// A platform that shuttles along x around its origin.
struct Rotater {
    sf::Sprite sprite;
    b2Body* body = nullptr;  // kinematic, one polygon fixture
    float originX = 0.0f;    // metres: the middle of its travel
    float originY = 0.0f;
    float range = 0.0f;  // metres from the origin before the velocity reverses
};
