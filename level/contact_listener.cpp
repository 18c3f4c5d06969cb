// Contacts of the creature with the level. Box2D calls these inside the world
// step (and at once when a body is destroyed or disabled), so they leave the
// world alone: they set flags, queue friends and start the landing sound (a
// landing is heard in the update it happens). A body's user data is compared
// with the scene's records before it is used: a body can end its contacts
// after its record was released.
#include "level/contact_listener.h"

#include <algorithm>

#include "level/level_scene.h"
#include "shell/globals.h"

namespace {

void* RecordOf(b2Body* body) {
    return reinterpret_cast<void*>(body->GetUserData().pointer);
}

template <typename Record>
Record* FindRecord(const std::vector<std::unique_ptr<Record>>& records, void* data) {
    if (data == nullptr) {
        return nullptr;
    }
    for (const auto& record : records) {
        if (record.get() == data) {
            return record.get();
        }
    }
    return nullptr;
}

int FriendIndex(const LevelScene& scene, b2Body* body) {
    const auto& bodies = scene.friendBodies;
    const auto it = std::find(bodies.begin(), bodies.end(), body);
    return it == bodies.end() ? -1 : static_cast<int>(it - bodies.begin());
}

// A new contact with ground ends a jump; the landing is heard only then.
void Land(LevelScene& scene) {
    if (scene.jumping) {
        scene.landSound.play();
    }
    scene.jumping = false;
}

}  // namespace

void VZContactListener::BeginContact(b2Contact* contact) {
    LevelScene& scene = levelScene;
    b2Body* const bodies[2] = {contact->GetFixtureA()->GetBody(),
                               contact->GetFixtureB()->GetBody()};

    scene.lastPlatform = nullptr;
    for (b2Body* body : bodies) {
        if (Rotater* rotater = FindRecord(scene.rotaters, RecordOf(body))) {
            scene.lastPlatform = rotater;
            Land(scene);
        }
    }
    for (b2Body* body : bodies) {
        if (Cloud* cloud = FindRecord(scene.clouds, RecordOf(body))) {
            scene.lastPlatform = cloud;
            Land(scene);
        }
    }
    if (scene.goalBody != nullptr && (bodies[0] == scene.goalBody || bodies[1] == scene.goalBody)) {
        scene.goalReached = true;
    }
    int index = FriendIndex(scene, bodies[0]);
    if (index < 0) {
        index = FriendIndex(scene, bodies[1]);
    }
    if (index >= 0 && std::find(scene.pendingFriends.begin(), scene.pendingFriends.end(), index) ==
                          scene.pendingFriends.end()) {
        scene.pendingFriends.push_back(index);
    }
    for (const Obstacle& obstacle : scene.obstacles) {
        if (obstacle.body != nullptr &&
            (obstacle.body == bodies[0] || obstacle.body == bodies[1])) {
            scene.dying = true;
        }
    }
    for (b2Body* body : bodies) {
        if (FindRecord(scene.polygons, RecordOf(body)) != nullptr) {
            Land(scene);
        }
    }
}

void VZContactListener::EndContact(b2Contact* contact) {
    LevelScene& scene = levelScene;
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();

    // Out of the level's area.
    if (scene.boundsBody != nullptr && (a == scene.boundsBody || b == scene.boundsBody)) {
        scene.dying = true;
    }
    // A cloud is used up only by jumping off it.
    if (scene.jumping) {
        void* data = RecordOf(b) != nullptr ? RecordOf(b) : RecordOf(a);
        if (Cloud* cloud = FindRecord(scene.clouds, data)) {
            cloud->touched = true;
        }
    }
}
