// The running level: steering, jumping, the in-level menu, one update of the
// world, the ground scan and the two timed endings (death and finish).
#include <box2d/b2_distance.h>
#include <algorithm>

#include "level/creature.h"
#include "level/level_input.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/units.h"
#include "level/update_input.h"
#include "shell/globals.h"

namespace {

constexpr float kFootNormalScale = 0.93f;
constexpr float kEpsilon = 1.1920929e-7f;
// A floor faces against gravity at least this steeply (cosine).
constexpr float kFloorFacing = 0.7f;
// Slower than this away from the floor, a jump has not left it.
constexpr float kLeavingSpeed = 0.5f;

constexpr float kFadeInStart = 0.3f;  // seconds after the start before the screen clears
constexpr int kFadeInStep = 15;       // alpha per update
constexpr int kPopFade = 5;           // alpha per update

constexpr float kDeathPopAgainFrom = 0.5f, kDeathPopAgainTo = 1.0f;
constexpr float kDeathDarkenFrom = 0.75f, kDeathDarkenTo = 1.5f;
constexpr int kDeathDarkenStep = 15;
constexpr float kDeathRestartAfter = 1.5f;

constexpr float kFinishSadFrom = 0.5f, kFinishSadTo = 1.5f;
constexpr float kFinishDarkenFrom = 1.0f, kFinishDarkenTo = 2.5f;
constexpr int kFinishDarkenStep = 5;
constexpr float kFinishAdvanceAfter = 2.5f;

sf::Uint8 ClampAlpha(int alpha) {
    return static_cast<sf::Uint8>(std::clamp(alpha, 0, 255));
}

// Darkens the black overlay by `step`, stopping at opaque.
void Darken(sf::RectangleShape& overlay, int step) {
    overlay.setFillColor(sf::Color(0, 0, 0, ClampAlpha(overlay.getFillColor().a + step)));
}

// Fades the pop animation out by 5; once gone it stays fully clear.
void FadePop(AnimatedSprite& pop) {
    const int alpha = pop.sprite.getColor().a;
    if (alpha > 0) {
        pop.sprite.setColor(sf::Color(255, 255, 255, ClampAlpha(alpha - kPopFade)));
    } else {
        pop.sprite.setColor(sf::Color(0, 0, 0, 0));
    }
}

void PlayUnlessPlaying(sf::Sound& sound) {
    if (sound.getStatus() != sf::Sound::Playing) {
        sound.play();
    }
}

// The creature's sensor halo, whatever the order of its fixtures: the ground
// scan measures from it.
b2Fixture* HaloOf(b2Body* body) {
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->IsSensor()) {
            return fixture;
        }
    }
    return body->GetFixtureList();
}

// Both ending sequences hold the creature still and start their clock once.
void HoldForSequence(LevelScene& scene) {
    scene.steer.SetZero();
    scene.playerBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!scene.sequenceStarted) {
        scene.phaseTime = 0.0f;
        scene.sequenceStarted = true;
        scene.phaseClock.Restart();
    }
}

}  // namespace

void LevelScene::Activate() {
    menuOpen = false;
    sequenceStarted = false;
    groundNormal.SetZero();
    inwardPull.SetZero();
    footNormal.SetZero();
    SetUpCreature();

    jumping = false;
    sequenceStarted = false;
    dying = false;
    goalReached = false;
    onSurface = false;
    popSprite.currentFrame = 0;

    popSprite.sprite.setColor(sf::Color(255, 255, 255, 0));
    if (goalBody != nullptr) {
        popSprite.sprite.setPosition(ToPixels(goalBody->GetWorldCenter()));
    }

    // Undo the hiding done by the death sequence.
    TintCreatureShape(bodyShape, sf::Color::White);
    TintCreatureShape(feetShape, sf::Color::White);
    eyesSprite.setColor(sf::Color::White);

    phaseClock.Restart();
    for (sf::Sprite& sprite : layers[3]) {
        sprite.setColor(sf::Color::White);
    }
    fadeOverlay.setFillColor(sf::Color(0, 0, 0, 255));
    ResetLevelObjects();
}

void LevelScene::HandleHeldInput() {
    // A shown replay steers until the player does, at this update or later.
    const bool shown = showing.Active() && !TakeOverFromPendingInput();
    Steer(HeldDirection(shown ? UpdateInput{showing.Input().held, 0, {}} : PlayersHeldInput()));
}

bool LevelScene::FreeToMove() const {
    return !(goalReached || dying || menuOpen || jumping);
}

void LevelScene::Steer(b2Vec2 held) {
    if (!FreeToMove()) {
        return;  // steering is kept as it was
    }
    if (held.Length() >= kEpsilon) {
        held.Normalize();
    }
    // Made relative to the surface: with no key held it presses into it.
    steer = kSteerSpeed * (held - groundNormal);
}

bool LevelScene::Jump() {
    if (!FreeToMove()) {
        return false;
    }
    jumpVelocity = kJumpSpeed * groundNormal;
    if (playerBody != nullptr) {
        playerBody->SetLinearVelocity(jumpVelocity);
    }
    jumping = true;
    return true;
}

void LevelScene::HandleEvent(sf::Event event) {
    // A new window size (or full screen): go black and fade back in.
    if (event.type == sf::Event::Resized ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::F)) {
        const sf::Vector2u size = window.getSize();
        fadeOverlay = sf::RectangleShape(
            sf::Vector2f(2.0f * static_cast<float>(size.x), 2.0f * static_cast<float>(size.y)));
        fadeOverlay.setPosition(0.0f, 0.0f);
        fadeOverlay.setOutlineThickness(0.0f);
        fadeOverlay.setFillColor(sf::Color(0, 0, 0, 255));
    }

    if (IsShowRequest(event)) {
        ShowHow();
        return;
    }
    // While the replay steers, the player's events only take over or leave it.
    if (showing.Active()) {
        if (IsMenuPress(event)) {
            LeaveShowing();
            return;
        }
        // Away, the player is shown nothing more: the level waits where it is.
        if (!TakesOver(event) && !IsAway(event)) {
            return;
        }
        showing.Stop();
    }
    // Away from the window, the level waits behind its menu.
    if (IsAway(event)) {
        menuOpen = true;
        return;
    }

    Press(PressesOf(event));
}

// In the order the actions of one key (or button) take effect.
void LevelScene::Press(std::uint8_t pressed) {
    // Jump, with the last known ground normal, once until the next landing.
    if ((pressed & replay::kJump) && Jump()) {
        jumpSound.play();
    }
    // The in-level menu opens and closes in every state.
    if (pressed & replay::kExit) {
        menuOpen = !menuOpen;
    }
    // Leaving the level from the menu.
    if ((pressed & replay::kConfirm) && menuOpen) {
        LeaveLevel();
    }
}

void LevelScene::RunUpdate(const UpdateInput& input) {
    Steer(HeldDirection(input));
    Press(input.pressed);
    if (world != nullptr) {  // unless a press left the level, which empties it
        Update();
    }
}

void LevelScene::LeaveLevel() {
    music.stop();
    sceneStack.Pop();
}

void LevelScene::Update() {
    // The pass that restarted the level for a showing: its held input was the
    // run before, so the replay's first update is the next pass's.
    if (showingStartsNext) {
        showingStartsNext = false;
        return;
    }
    FollowSpeedOnClock();
    if (showing.Active()) {
        Press(showing.Input().pressed);  // as the replay's own presses
        if (sceneStack.Top() != this) {
            return;  // the replay left the level
        }
    }
    if (!menuOpen && !goalReached) {
        StepPlay();
    }
    // The pop and the hazards animate, and the camera follows, even while
    // the menu is open or the level is finishing.
    if (goalReached || dying || popSprite.sprite.getColor().a > 0) {
        popSprite.Step();
    }
    if (!(goalReached && dying)) {
        StepObstacles();
    }
    camera.Follow();
    // The ending sequences run on this clock reading.
    phaseTime = phaseClock.ElapsedSeconds();
    // Finishing: the creature is held still while the finish sequence runs.
    if (goalReached && !menuOpen) {
        if (!sequenceStarted && showing.Active()) {
            showing.SawGoal();
        }
        HoldForSequence(*this);
        StepFinishSequence();
    }
    AfterShownUpdate();
}

// One update of play: the level's objects, the creature's movement and the
// world's step.
void LevelScene::StepPlay() {
    // The pop animation fades.
    if (popSprite.sprite.getColor().a > 0) {
        popSprite.sprite.setColor(
            sf::Color(255, 255, 255, ClampAlpha(popSprite.sprite.getColor().a - kPopFade)));
    }
    // Level objects; friends touched in the last step are collected.
    StepClouds();
    StepRotaters();
    CollectPendingFriends();
    StepFriendWobble();
    // What the creature touches, and which way is away from it.
    ScanGround();
    // The screen clears once the level has shown for a moment.
    if (!goalReached && !dying && phaseTime > kFadeInStart) {
        const int alpha = fadeOverlay.getFillColor().a;
        fadeOverlay.setFillColor(
            sf::Color(0, 0, 0, alpha > 0 ? ClampAlpha(alpha - kFadeInStep) : 0));
    }
    // The creature follows its body; it pulls inward only while clinging.
    PoseCreature();
    inwardPull.SetZero();
    // Clinging: the velocity is set outright.
    if (!jumping && onSurface) {
        footNormal = kFootNormalScale * groundNormal;
        inwardPull = -kInwardPull * groundNormal;
        TurnCreature();
        b2Vec2 v = steer + inwardPull;
        if (groundBody != nullptr) {
            v += groundBody->GetLinearVelocity();
        }
        playerBody->SetLinearVelocity(v);
        ShowFeet();
    }
    // Dying: the creature is held still while the death sequence runs.
    if (dying) {
        HoldForSequence(*this);
        StepDeathSequence();
    }
    // The fixed step; contacts set flags for the next update.
    world->Step(kTimeStep, kVelocityIterations, kPositionIterations);
    world->ClearForces();
    // Last, so that the steering of the next pass already sees a jump
    // that ended here.
    EndJumpAlongFloor();
}

// A jump off a wall at its foot pushes the creature along the floor its core
// rests on: no new contact ever comes to end that jump, and it would slide on
// out of the player's hands. Such a jump ends as soon as it is not leaving
// the floor. A creature whose core is still above the floor is left alone:
// it comes down onto it, and that landing ends the jump.
void LevelScene::EndJumpAlongFloor() {
    const b2Vec2 gravity = world->GetGravity();
    if (!jumping || !onSurface || gravity.Length() < kEpsilon || !CoreTouches(groundBody)) {
        return;
    }
    const b2Vec2 down = (1.0f / gravity.Length()) * gravity;
    if (b2Dot(groundNormal, down) > -kFloorFacing) {
        return;  // a wall or a ceiling: the jump goes on along it
    }
    b2Vec2 v = playerBody->GetLinearVelocity();
    if (groundBody != nullptr) {
        v -= groundBody->GetLinearVelocity();
    }
    if (b2Dot(v, groundNormal) < kLeavingSpeed) {
        jumping = false;
    }
}

bool LevelScene::CoreTouches(const b2Body* body) const {
    for (b2ContactEdge* edge = playerBody->GetContactList(); edge != nullptr; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        if (edge->other != body || !contact->IsTouching()) {
            continue;
        }
        const b2Fixture* mine = contact->GetFixtureA()->GetBody() == playerBody
                                    ? contact->GetFixtureA()
                                    : contact->GetFixtureB();
        if (!mine->IsSensor()) {
            return true;
        }
    }
    return false;
}

void LevelScene::ScanGround() {
    b2ContactEdge* edge = playerBody->GetContactList();
    if (edge == nullptr) {
        return;  // out of everything: keep the last ground
    }
    groundBody = boundsBody;
    onSurface = false;
    b2Fixture* halo = HaloOf(playerBody);
    const b2Vec2 c = playerBody->GetWorldCenter();
    for (; edge != nullptr; edge = edge->next) {
        if (!edge->contact->IsTouching()) {
            continue;
        }
        b2Body* other = edge->other;
        b2Fixture* otherFixture = other->GetFixtureList();
        if (other == boundsBody || otherFixture == nullptr || otherFixture->IsSensor()) {
            continue;
        }
        groundBody = other;
        onSurface = true;

        // The distance routine needs finite transforms; far out of range its
        // witness points can come back infinite or NaN. Either way such a
        // contact leaves the normal as it was.
        if (!playerBody->GetTransform().p.IsValid() || !other->GetTransform().p.IsValid()) {
            continue;
        }
        b2DistanceInput input;
        input.proxyA.Set(halo->GetShape(), 0);
        input.proxyB.Set(otherFixture->GetShape(), 0);
        input.transformA = playerBody->GetTransform();
        input.transformB = other->GetTransform();
        input.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);

        // The witness point farther from the centre lies on the surface (when
        // the halo overlaps it, both are the same midpoint).
        const b2Vec2 q = (c - output.pointB).Length() > (c - output.pointA).Length()
                             ? output.pointB
                             : output.pointA;
        if (!(c - q).IsValid()) {
            continue;
        }
        groundNormal = c - q;
        if (groundNormal.Length() >= kEpsilon) {
            groundNormal.Normalize();
        }
    }
}

void LevelScene::StepDeathSequence() {
    const float t = phaseTime;
    steer.SetZero();
    if (t == 0.0f) {
        // The creature vanishes and pops where it was.
        popSprite.currentFrame = 0;
        popSprite.sprite.setColor(sf::Color::White);
        popSprite.sprite.setPosition(ToPixels(playerBody->GetWorldCenter()));
        PlayUnlessPlaying(popSound);
        TintCreatureShape(bodyShape, sf::Color(255, 255, 255, 0));
        TintCreatureShape(feetShape, sf::Color(255, 255, 255, 0));
        eyesSprite.setColor(sf::Color(0, 0, 0, 0));
        pupilsSprite.setColor(sf::Color(0, 0, 0, 0));
    }
    FadePop(popSprite);
    if (t > kDeathPopAgainFrom && t < kDeathPopAgainTo) {
        PlayUnlessPlaying(popSound);
    }
    if (t > kDeathDarkenFrom && t < kDeathDarkenTo) {
        Darken(fadeOverlay, kDeathDarkenStep);
    }
    if (t > kDeathRestartAfter) {
        Activate();
    }
}

void LevelScene::StepFinishSequence() {
    const float t = phaseTime;
    if (t == 0.0f) {
        // The goal bubble pops; the pictures after the uncollected friends go.
        popSprite.currentFrame = 0;
        popSprite.sprite.setColor(sf::Color::White);
        if (goalBody != nullptr) {
            popSprite.sprite.setPosition(ToPixels(goalBody->GetWorldCenter()));
        }
        PlayUnlessPlaying(popSound);
        for (std::size_t i = friendBodies.size(); i < layers[3].size(); ++i) {
            layers[3][i].setColor(sf::Color(255, 255, 255, 0));
        }
    }
    FadePop(popSprite);
    if (t > kFinishSadFrom && t < kFinishSadTo) {
        eyesSprite.setTexture(*GetImage("Common/eyes-sad.png"), true);
        pupilsSprite.setColor(sf::Color(0, 0, 0, 0));
        PlayUnlessPlaying(sighSound);
    }
    if (t > kFinishDarkenFrom && t < kFinishDarkenTo) {
        Darken(fadeOverlay, kFinishDarkenStep);
    }
    if (t > kFinishAdvanceAfter) {
        // A finish the player only watched goes on to the next level without
        // recording this one as done.
        if (!showing.GoalShown()) {
            MarkLevelDone(progressTable);
        }
        AdvanceLevel(progressTable);  // switches the scene: runs once
    }
}
