#pragma once

#include <box2d/box2d.h>

// The level's contact listener. It runs inside the world step, so it only sets
// the level scene's flags and queues friends; the next Update acts on them.
class VZContactListener : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

// Finds the solid surface under the creature's feet: keeps the hit nearest to
// the ray's start, ignoring sensors.
class RayCastGlorbleCallback : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;

    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
};
