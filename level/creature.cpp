// The player's creature: its body, its pose from the physics state every
// update, and the feet that reach down to the surface it clings to.
#include <SFML/Audio/Listener.hpp>
#include <cmath>

#include "level/contact_listener.h"
#include "level/creature.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/units.h"
#include "shell/globals.h"

namespace {

constexpr float kCreatureDensity = 0.1f;
constexpr float kCreatureFriction = 0.9f;

constexpr float kBodyRadius = 33.0f;  // pixels
constexpr float kBodyOffset = 5.0f;   // pixels the circle sits along its own +x axis
constexpr float kBodyScaleX = 1.6f;
constexpr float kBodyScaleY = 1.4f;
constexpr std::size_t kBodyPoints = 40;

constexpr float kGazeFactor = 0.012f;  // metres of pupil shift per m/s of steering
constexpr float kGazeLift = 3.0f;      // how much the surface normal adds to the gaze

constexpr float kFootSkin = 0.15f;       // the feet's upper corners sit this far along the normal
constexpr float kSweepStep = 0.02f;      // metres the side rays' end moves per miss
constexpr int kMaxSweepTries = 200;      // after this many misses the old point stays
constexpr float kMinRayLength = 1e-6f;   // shorter rays are never cast
constexpr float kMaxRayLength = 100.0f;  // the feet's rays are under 2 m

// Box2D aborts on a ray whose ends are the same floats. Ends meant to differ
// can still be equal far from the origin, where floats are coarse, and a
// body flung out of range can carry infinities (whose difference is NaN): so
// the ends are judged by their actual difference, which must be finite and
// of a real length.
bool Castable(const b2Vec2& from, const b2Vec2& to) {
    const b2Vec2 d = to - from;
    const float lengthSquared = d.LengthSquared();
    return from.IsValid() && to.IsValid() && lengthSquared >= kMinRayLength * kMinRayLength &&
           lengthSquared <= kMaxRayLength * kMaxRayLength;
}

// Casts one world ray; true with the nearest solid hit in *point.
bool CastRay(b2World* world, const b2Vec2& from, const b2Vec2& to, b2Vec2* point) {
    if (!Castable(from, to)) {
        return false;
    }
    RayCastGlorbleCallback callback;
    world->RayCast(&callback, from, to);
    if (callback.hit) {
        *point = callback.point;
    }
    return callback.hit;
}

// Swings a ray from `from` with its end starting at `end` and moving by `step`
// after each miss, until something is hit or the tries run out.
bool SweepRay(b2World* world, const b2Vec2& from, b2Vec2 end, const b2Vec2& step, b2Vec2* point) {
    for (int i = 0; i < kMaxSweepTries; ++i) {
        if (CastRay(world, from, end, point)) {
            return true;
        }
        end += step;
    }
    return false;
}

}  // namespace

void LevelScene::MakeCreatureBody() {
    if (playerBody != nullptr) {
        return;
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    def.allowSleep = false;
    def.awake = true;
    def.enabled = true;
    playerBody = world->CreateBody(&def);

    b2CircleShape core;
    core.m_radius = kCoreRadius;
    b2FixtureDef coreDef;
    coreDef.shape = &core;
    coreDef.density = kCreatureDensity;
    coreDef.friction = kCreatureFriction;
    coreDef.restitution = 0.0f;
    coreDef.isSensor = false;
    playerBody->CreateFixture(&coreDef);

    b2CircleShape halo;
    halo.m_radius = kHaloRadius;
    b2FixtureDef haloDef = coreDef;
    haloDef.shape = &halo;
    haloDef.isSensor = true;
    playerBody->CreateFixture(&haloDef);
}

void LevelScene::SetUpCreature() {
    // The body, only once per world: restarts after a death reuse it.
    MakeCreatureBody();

    const sf::Vector2f spawn(spawnX * kPixelsPerMetre, spawnY * kPixelsPerMetre);

    // The body ellipse. SFML's circle spans (0,0)-(2r,2r); putting the origin
    // 5 px left of its centre places the circle at (5, 0) from the origin, so
    // after the 1.6 stretch it bulges 8 px along the shape's own +x axis.
    bodyShape = sf::CircleShape(kBodyRadius, kBodyPoints);
    bodyShape.setOrigin(kBodyRadius - kBodyOffset, kBodyRadius);
    bodyShape.setScale(kBodyScaleX, kBodyScaleY);
    bodyShape.setOutlineThickness(0.0f);
    TintCreatureShape(bodyShape, sf::Color::White);
    bodyShape.setPosition(spawn);

    // The eyes; the sad eyes are loaded now for the finish sequence.
    eyesSprite = sf::Sprite(*GetImage("Common/eyes.png"));
    eyesSprite.setPosition(spawn);
    eyesSprite.setOrigin(48.0f, 65.0f);
    eyesSprite.setScale(0.9f, 0.8f);
    GetImage("Common/eyes-sad.png");

    // The pupils.
    pupilsSprite = sf::Sprite(*GetImage("Common/pupils.png"));
    pupilsSprite.setColor(sf::Color::White);
    pupilsSprite.setPosition(spawn);
    pupilsSprite.setOrigin(32.0f, 55.0f);

    // The feet: a placeholder until the first ray casts. Their points are
    // world pixels, so the shape itself stays at the origin, unturned.
    feetShape = sf::ConvexShape(5);
    feetShape.setPoint(0, sf::Vector2f(0.0f, 0.0f));
    feetShape.setPoint(1, sf::Vector2f(10.0f, 0.0f));
    feetShape.setPoint(2, sf::Vector2f(10.0f, 10.0f));
    feetShape.setPoint(3, sf::Vector2f(0.0f, 10.0f));
    feetShape.setPoint(4, sf::Vector2f(0.0f, 0.0f));
    feetShape.setOutlineThickness(0.0f);
    feetShape.setOrigin(0.0f, 0.0f);
    TintCreatureShape(feetShape, sf::Color::White);

    // The camera follows the creature.
    camera.Reset();
    camera.target = playerBody;
    const sf::Vector2u size = window.getSize();
    camera.Resize(static_cast<float>(size.x), static_cast<float>(size.y));

    // To the spawn point; the velocity stays as it is.
    playerBody->SetTransform(b2Vec2(spawnX, spawnY), 0.0f);
}

void LevelScene::PoseCreature() {
    const b2Vec2 c = playerBody->GetWorldCenter();

    // The pupils look where the player steers, and a little away from the surface.
    b2Vec2 look = steer;
    if (!jumping && onSurface) {
        look += kGazeLift * groundNormal;
    }
    look *= kGazeFactor;

    // Sounds are heard from the creature.
    sf::Listener::setPosition(c.x, c.y, 0.0f);

    // The body and eyes sit on the creature's centre.
    bodyShape.setPosition(ToPixels(c));
    eyesSprite.setPosition(ToPixels(c));
    pupilsSprite.setPosition(ToPixels(c + look));

    // The feet show only while clinging (ShowFeet).
    feetShape.setFillColor(sf::Color(0, 0, 0, 0));
}

void LevelScene::TurnCreature() {
    float degrees = std::atan2(footNormal.y, footNormal.x) * kDegreesPerRadian;
    if (lastPlatform != nullptr) {
        // The platform's own turn, as a sprite follows its body.
        for (const auto& cloud : clouds) {
            if (cloud.get() == lastPlatform && cloud->body != nullptr) {
                degrees += cloud->body->GetAngle() * kDegreesPerRadian;
            }
        }
        for (const auto& rotater : rotaters) {
            if (rotater.get() == lastPlatform && rotater->body != nullptr) {
                degrees += rotater->body->GetAngle() * kDegreesPerRadian;
            }
        }
    }
    // The ellipse bulges along its +x axis: point it away from the surface. The
    // pictures look up (-y), a quarter turn less.
    bodyShape.setRotation(degrees);
    eyesSprite.setRotation(degrees + 90.0f);
    pupilsSprite.setRotation(degrees + 90.0f);
}

void LevelScene::ShowFeet() {
    CastFeetRays();
    TintCreatureShape(feetShape, sf::Color::White);
}

void LevelScene::CastFeetRays() {
    const b2Vec2 f = footNormal;
    const b2Vec2 t(-f.y, f.x);  // along the surface
    const b2Vec2 p = 0.5f * t;
    const b2Vec2 c = playerBody->GetWorldCenter();
    const b2Vec2 a = c + p;
    const b2Vec2 b = c - p;

    // The side rays start pointing outward and down and swing in under the
    // creature until they meet something (at worst its own core).
    b2Vec2 hit;
    if (SweepRay(world, a, c + 1.5f * p - f, -kSweepStep * t, &hit)) {
        feetShape.setPoint(1, ToPixels(hit));
    }
    if (CastRay(world, c, c - f, &hit)) {
        feetShape.setPoint(2, ToPixels(hit));
    }
    if (SweepRay(world, b, c - 1.5f * p - f, kSweepStep * t, &hit)) {
        feetShape.setPoint(3, ToPixels(hit));
    }
    feetShape.setPoint(0, ToPixels(a + kFootSkin * f));
    feetShape.setPoint(4, ToPixels(b + kFootSkin * f));
}

float RayCastGlorbleCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& hitPoint,
                                            const b2Vec2& hitNormal, float fraction) {
    if (fixture->IsSensor()) {
        return -1.0f;  // look through sensors
    }
    hit = true;
    point = hitPoint;
    normal = hitNormal;
    return fraction;  // clip: the nearest hit is kept in the end
}
