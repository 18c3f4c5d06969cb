#pragma once

#include <box2d/box2d.h>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "level/level_records.h"
#include "level/showing.h"
#include "level/update_input.h"
#include "shell/game_clock.h"
#include "shell/scene.h"

class VZContactListener;
struct ProgressTable;

// Level play. One object plays every level: Enter fills it from a level file,
// Exit empties it again. Physics in metres, drawing in pixels (x 100).
class LevelScene : public VZScene {
  public:
    LevelScene();
    ~LevelScene() override;

    // Scene operations.
    void Enter(std::string levelPath, std::string inputFile) override;  // level_entry.cpp
    void Exit() override;                                               // level_lifecycle.cpp
    void Activate() override;                                           // level_update.cpp
    void HandleEvent(sf::Event event) override;                         // level_update.cpp
    void HandleHeldInput() override;                                    // level_update.cpp
    void Update() override;                                             // level_update.cpp
    void Draw() override;                                               // level_draw.cpp
    void PlaceMenu();                                                   // level_draw.cpp
    void HandInLayers();                                                // level_draw.cpp
    void PutMovingThings();                                             // level_draw.cpp
    bool PaintsWholeWindow() const override { return true; }
    bool FollowsGameSpeed() const override { return true; }

    // Loading (level_load.cpp) and entry (level_entry.cpp).
    void LoadLevel(std::string path);
    void LoadLevelSounds();

    // Lifecycle and sequence (level_lifecycle.cpp).
    void ClearLevel();
    void MarkLevelDone(ProgressTable& progress);
    void AdvanceLevel(ProgressTable& progress);

    // The creature (creature.cpp).
    void SetUpCreature();     // the creature's part of Activate
    void MakeCreatureBody();  // its body, once per world
    void PoseCreature();      // gaze, listener, placement; feet hidden
    void TurnCreature();      // turned away from the surface clung to
    void ShowFeet();          // feet cast down to that surface and shown
    void CastFeetRays();

    // The running level (level_update.cpp).
    // Steering toward `held` (a direction, or none), relative to the surface
    // clung to; kept as it was during a jump and the endings.
    void Steer(b2Vec2 held);
    // Steering and a jump take effect: not during a jump, the endings or the menu.
    bool FreeToMove() const;
    // A jump along the last ground normal; false when none may start now.
    bool Jump();
    void StepPlay();  // one update of play, without the endings and the camera
    void ScanGround();
    void EndJumpAlongFloor();
    bool CoreTouches(const b2Body* body) const;  // the creature's solid core, not its halo
    void StepDeathSequence();
    void StepFinishSequence();

    // One update from one input, whoever gives it: the steering, the presses,
    // then Update. The game's pass runs the same three through
    // HandleHeldInput, HandleEvent (a press as its event comes) and Update.
    void RunUpdate(const UpdateInput& input);

    // One-shot commands, from the player's events, a shown replay or an
    // update's input (level_update.cpp).
    void Press(std::uint8_t pressed);  // replay::kJump, kExit, kConfirm
    void LeaveLevel();                 // from the open menu: back to the scene below

    // Showing how the level is done (level_showing.cpp).
    void ShowHow();       // restarts the level with its replay steering, if it has one
    void LeaveShowing();  // back to the level's start, under the player's control
    void EnterAgain();    // the level restarted whole, the scene stack as it was
    bool TakesOver(const sf::Event& event) const;  // the player steers or jumps
    bool TakeOverFromPendingInput();               // looks ahead at the pass's events and the stick
    void AfterShownUpdate();
    void CountUpdatesOnClock(bool fromZero);  // each update then counts 1/60 s
    void FollowSpeedOnClock();                // counting below full speed, or not
    void RestoreClock();
    void DrawAssists();  // the speed below 100 %, the showing's banner or notice

    // Level objects (level_objects.cpp).
    void CollectFriend(int i);
    void CollectPendingFriends();
    void StepClouds();
    void StepRotaters();
    void StepFriendWobble();
    void StepObstacles();
    void ResetLevelObjects();  // cloud reset, polygon link, rotater reset

    bool jumping = false;
    std::vector<std::unique_ptr<LevelPolygon>> polygons;
    b2Body* boundsBody = nullptr;
    bool dying = false;
    bool goalReached = false;
    void* lastPlatform = nullptr;  // a Cloud or Rotater record, or none
    std::vector<float> friendWobbleRates;
    std::vector<float> friendStretchX;
    std::vector<float> friendStretchY;
    b2Body* goalBody = nullptr;
    b2Body* playerBody = nullptr;
    std::vector<b2Body*> friendBodies;
    std::vector<int> friendIds;
    std::vector<int> pendingFriends;
    b2Vec2 groundNormal{0.0f, 0.0f};
    b2Vec2 inwardPull{0.0f, 0.0f};
    b2Vec2 footNormal{0.0f, 0.0f};
    b2Vec2 jumpVelocity{0.0f, 0.0f};
    b2Body* groundBody = nullptr;
    float spawnX = 0.0f;
    float spawnY = 0.0f;
    b2Vec2 steer{0.0f, 0.0f};
    sf::CircleShape bodyShape;
    sf::ConvexShape feetShape;
    sf::RectangleShape fadeOverlay;
    sf::Sound jumpSound;
    sf::Sound sighSound;
    sf::Sound popSound;
    sf::Sound landSound;
    sf::Sprite eyesSprite;
    sf::Sprite pupilsSprite;
    sf::Sprite friendCounter;
    sf::Sprite menuSprite;
    // Backdrop, far scenery, ground, friends, foreground; all but the friends
    // stand still once the level is loaded.
    std::array<std::vector<sf::Sprite>, 5> layers;
    std::vector<std::unique_ptr<sf::Sound>> levelSounds;
    std::vector<Obstacle> obstacles;
    std::vector<std::unique_ptr<Cloud>> clouds;
    std::vector<std::unique_ptr<Rotater>> rotaters;
    AnimatedSprite popSprite;
    VZContactListener* contactListener = nullptr;
    sf::Color backgroundColour{0, 0, 0, 255};
    GameClock phaseClock;
    float phaseTime = 0.0f;
    bool onSurface = false;
    bool menuOpen = false;
    bool sequenceStarted = false;

    // Showing how the level is done.
    Showing showing;
    bool showOnEnter = false;        // the next Enter starts a showing
    bool showingStartsNext = false;  // the showing's first update is the next pass's
    bool countingUpdates = false;    // the clock counts updates
    bool showingClock = false;       // ... since a showing began, until the level is left
    bool clockWasSimulated = false;  // how the clock ran before
    sf::Sprite assistSprite;
};
