#pragma once

#include <box2d/box2d.h>

// The level's contact listener. It runs inside the world step, so it only sets
// the level scene's flags and queues friends; the next Update acts on them.
class VZContactListener : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};
