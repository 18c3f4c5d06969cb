// The level's objects while it runs: friends (pickup, wobble, the counter),
// clouds, rotaters and obstacles, and what a restart puts back.
#include <algorithm>
#include <cmath>

#include "level/level_scene.h"
#include "level/units.h"
#include "shell/globals.h"

namespace {

constexpr float kWobbleLow = 0.995f;  // stretch factors between which a friend swings
constexpr float kWobbleHigh = 1.005f;
constexpr int kCloudFade = 10;  // alpha per update once jumped off

// The heads-up counter's picture for the number of friends still in the level.
const char* FriendCounterPicture(std::size_t friendsLeft) {
    switch (friendsLeft) {
        case 0:
            return "Common/friend-bubble-5.png";
        case 1:
            return "Common/friend-bubble-4.png";
        case 2:
            return "Common/friend-bubble-3.png";
        case 3:
            return "Common/friend-bubble-2.png";
        case 4:
            return "Common/friend-bubble-1.png";
        default:
            return "Common/friend-bubble.png";
    }
}

template <typename T>
void EraseAt(std::vector<T>& list, std::size_t i) {
    if (i < list.size()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <typename Record>
void LinkBody(b2Body* body, Record* record) {
    if (body != nullptr) {
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(record);
    }
}

}  // namespace

void LevelScene::CollectFriend(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= friendBodies.size()) {
        return;
    }
    const auto index = static_cast<std::size_t>(i);

    // The bubble pops where its picture is.
    popSprite.currentFrame = 0;
    popSound.play();  // from the start, also when it is still playing
    if (index < layers[3].size()) {
        popSprite.sprite.setPosition(layers[3][index].getPosition());
    }
    popSprite.sprite.setColor(sf::Color::White);

    // Friends numbered past the five of a level have no flag to set. Those a
    // shown replay collects are not the player's.
    LevelRecord* record = progressTable.Current();
    if (record != nullptr && index < friendIds.size() && !showing.Active()) {
        const int id = friendIds[index];
        if (id >= 0 && id < kFriendsPerLevel) {
            record->friendsCollected[id] = true;
        }
    }

    world->DestroyBody(friendBodies[index]);
    EraseAt(friendBodies, index);
    EraseAt(friendWobbleRates, index);
    EraseAt(friendStretchX, index);
    EraseAt(friendStretchY, index);
    EraseAt(layers[3], index);
    EraseAt(friendIds, index);

    friendCounter.setTexture(*GetImage(FriendCounterPicture(friendBodies.size())), true);
}

void LevelScene::CollectPendingFriends() {
    // Highest index first, so the removals do not shift the friends still to go.
    std::sort(pendingFriends.begin(), pendingFriends.end(), std::greater<int>());
    pendingFriends.erase(std::unique(pendingFriends.begin(), pendingFriends.end()),
                         pendingFriends.end());
    for (int i : pendingFriends) {
        CollectFriend(i);
    }
    pendingFriends.clear();
}

void LevelScene::StepClouds() {
    for (const auto& cloud : clouds) {
        const int alpha = cloud->sprite.getColor().a;
        if (!cloud->touched || alpha <= 0) {
            continue;
        }
        if (cloud->body != nullptr) {
            cloud->body->SetEnabled(false);  // no longer solid
        }
        const int faded = alpha - kCloudFade;
        cloud->sprite.setColor(
            sf::Color(255, 255, 255, static_cast<sf::Uint8>(faded > 0 ? faded : 0)));
    }
}

void LevelScene::StepRotaters() {
    for (const auto& rotater : rotaters) {
        b2Body* body = rotater->body;
        if (body == nullptr) {
            continue;
        }
        const b2Vec2 centre = body->GetWorldCenter();
        rotater->sprite.setPosition(ToPixels(centre));
        const float d = (centre - b2Vec2(rotater->originX, rotater->originY)).Length();
        if (rotater->range < d) {
            body->SetLinearVelocity(-body->GetLinearVelocity());
        }
    }
}

void LevelScene::StepFriendWobble() {
    const std::size_t count =
        std::min({friendBodies.size(), layers[3].size(), friendWobbleRates.size(),
                  friendStretchX.size(), friendStretchY.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const float sx = friendStretchX[i];
        const float sy = friendStretchY[i];
        float& r = friendWobbleRates[i];
        if ((sx < kWobbleLow && sy > kWobbleHigh) || (sx > kWobbleHigh && sy < kWobbleLow)) {
            r = -r;
        }
        friendStretchX[i] = sx + r;
        friendStretchY[i] = sy - r;
        layers[3][i].scale(sx + r, sy - r);
    }
}

void LevelScene::StepObstacles() {
    for (Obstacle& obstacle : obstacles) {
        obstacle.Step();
        if (obstacle.body != nullptr) {
            const b2Vec2 centre = obstacle.body->GetWorldCenter();
            obstacle.sprite.setPosition(ToPixels(centre));
            obstacle.sprite.setRotation(obstacle.body->GetAngle() * kDegreesPerRadian);
        }
    }
}

void LevelScene::ResetLevelObjects() {
    for (const auto& cloud : clouds) {
        cloud->touched = false;
        if (cloud->body != nullptr) {
            cloud->body->SetEnabled(true);
        }
        cloud->sprite.setColor(sf::Color::White);
        LinkBody(cloud->body, cloud.get());
    }
    for (const auto& polygon : polygons) {
        LinkBody(polygon->body, polygon.get());
    }
    for (const auto& rotater : rotaters) {
        LinkBody(rotater->body, rotater.get());
        b2Body* body = rotater->body;
        if (body == nullptr) {
            continue;
        }
        // Back to the origin, moving in its starting direction (+x).
        body->SetTransform(b2Vec2(rotater->originX, rotater->originY), 0.0f);
        const b2Vec2 v = body->GetLinearVelocity();
        if (v.x < 0.0f || v.y < 0.0f) {
            body->SetLinearVelocity(-v);
        }
    }
}
