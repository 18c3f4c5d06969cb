#include <box2d/box2d.h>
#include <SFML/Audio/Listener.hpp>

#include "input/input_bindings.h"
#include "level/contact_listener.h"
#include "level/level_scene.h"
#include "level/units.h"
#include "shell/data_files.h"
#include "shell/game_speed.h"
#include "shell/globals.h"
#include "shell/progress.h"

namespace {

// Per-update wobble speed of each friend slot's bubble.
constexpr float kWobbleRates[kFriendsPerLevel] = {0.0005f, 0.00045f, 0.0004f, 0.0003f, 0.00035f};

void PlaceFixedSound(sf::Sound& sound, const char* path) {
    sound.setBuffer(*GetSoundBuffer(path));
    // Relative to the listener at its own position: full level, no direction.
    sound.setPosition(0.0f, 0.0f, 0.0f);
    sound.setRelativeToListener(true);
}

}  // namespace

void LevelScene::LoadLevelSounds() {
    PlaceFixedSound(jumpSound, "Common/jumping.wav");
    PlaceFixedSound(popSound, "Common/kinda-pop.wav");
    PlaceFixedSound(sighSound, "Common/sigh.wav");
    PlaceFixedSound(landSound, "Common/land.wav");
}

void LevelScene::Enter(std::string newLevelPath, std::string newInputFile) {
    // A showing starts from the level as the replay tool enters it: on its
    // clock's first reading, with every friend in place.
    showing.Forget();
    showingStartsNext = showOnEnter;
    if (showOnEnter) {
        showOnEnter = false;
        showingClock = true;
        CountUpdatesOnClock(true);
        showing.Begin();
    } else if (GameSpeed() < kFullSpeed) {
        CountUpdatesOnClock(true);
    }
    friendWobbleRates.assign(std::begin(kWobbleRates), std::end(kWobbleRates));
    friendStretchX.assign(kFriendsPerLevel, 1.0f);
    friendStretchY.assign(kFriendsPerLevel, 1.0f);

    levelPath = std::move(newLevelPath);
    inputFile = std::move(newInputFile);

    world = new b2World(b2Vec2(0.0f, 10.0f));  // metres per second squared, y down
    world->SetAllowSleeping(true);
    playerBody = nullptr;

    loadedLevelPath = levelPath;
    camera.Reset();
    LoadLevel(loadedLevelPath);

    // Every friend needs a wobble slot; a level with more than five shares the
    // five rates round and round.
    for (std::size_t i = friendWobbleRates.size(); i < friendBodies.size(); ++i) {
        friendWobbleRates.push_back(kWobbleRates[i % kFriendsPerLevel]);
        friendStretchX.push_back(1.0f);
        friendStretchY.push_back(1.0f);
    }

    inputBindings.Load(inputFile);
    LoadLevelSounds();

    contactListener = new VZContactListener();
    world->SetContactListener(contactListener);

    sf::Listener::setPosition(spawnX, spawnY, 0.0f);
    sf::Listener::setDirection(0.0f, 0.0f, 5.0f);
    sf::Listener::setUpVector(0.0f, 1.0f, 0.0f);
    camera.CenterOn(spawnX * kPixelsPerMetre, spawnY * kPixelsPerMetre);

    // A player that never opened a track (no level or menu named one, or it
    // could not be read) has nothing to play, and would say so on stderr.
    if (music.getStatus() != sf::SoundSource::Playing && music.getChannelCount() > 0) {
        music.play();
    }

    popSprite.Start(5, 128, 128, false, 5);  // five 128-pixel frames, once
    popSprite.sprite.setTexture(*GetImage("Common/pop.png"));

    menuSprite.setTexture(*GetImage(kPanelPicture), true);
    friendCounter.setTexture(*GetImage("Common/friend-bubble.png"), true);
    friendCounter.setPosition(40.0f, 30.0f);  // screen-view pixels

    Activate();

    const sf::Vector2u size = window.getSize();
    fadeOverlay.setPosition(0.0f, 0.0f);
    fadeOverlay.setSize(sf::Vector2f(static_cast<float>(size.x), static_cast<float>(size.y)));
    fadeOverlay.setFillColor(sf::Color(0, 0, 0, 255));
    fadeOverlay.setOutlineThickness(0.0f);

    // Friends collected on an earlier visit go again, last first, so that each
    // removal leaves the indices still to be visited in place. Only numbers 0
    // to 4 have a flag in the progress record.
    const LevelRecord* record = progressTable.Current();
    if (record != nullptr && !showing.Active()) {
        for (std::size_t i = friendBodies.size(); i-- > 0;) {
            const int id = friendIds[i];
            if (id >= 0 && id < kFriendsPerLevel && record->friendsCollected[id]) {
                CollectFriend(static_cast<int>(i));
            }
        }
    }
    if (friendBodies.empty()) {
        friendCounter.setTexture(*GetImage("Common/friend-bubble-5.png"), true);
    }
}
