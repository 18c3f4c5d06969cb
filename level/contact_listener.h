#pragma once

#include <box2d/box2d.h>

// The level's contact listener. It runs inside the world step, so it never
// changes the world: it sets the level scene's flags and queues friends, which
// the next Update acts on, and starts the landing sound, which touches nothing
// the world holds.
class VZContactListener : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};
