#include "level/reach.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <tuple>

#include "level/contact_listener.h"
#include "level/level_file.h"
#include "level/level_load.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/replay_file.h"
#include "level/update_input.h"
#include "shell/globals.h"

namespace {

constexpr int kSettleUpdates = 300;  // a fall longer than this never lands
constexpr int kArcUpdates = 300;     // an arc longer than this never lands
constexpr int kStuckUpdates = 20;    // a walk that moved less than kStuck in these has ended
constexpr float kStuck = 0.05f;      // metres
constexpr float kCell = 0.5f;        // metres: places to stand closer than this are one
constexpr float kSteady = 0.01f;     // a normal turning less than this per update is steady
constexpr int kSteadyUpdates = 10;
constexpr float kWalking = 2.0f;  // m/s: slower, a walk is held against something

// The ways a walk is steered: along a floor or a ceiling, up and down a wall,
// and diagonally onto a wall from a floor.
const b2Vec2 kWalks[] = {{-1.0f, 0.0f}, {1.0f, 0.0f},   {0.0f, -1.0f},
                         {0.0f, 1.0f},  {-1.0f, -1.0f}, {1.0f, -1.0f}};

// A place to stand: where, and which way the surface there faces (in eighths
// of a turn), since a wall beside a floor is a place of its own.
using Place = std::tuple<int, int, int>;

// The actions a person holds to steer that way.
std::uint8_t HeldActions(b2Vec2 held) {
    return static_cast<std::uint8_t>(
        (held.x < 0.0f ? replay::kMoveLeft : 0) | (held.x > 0.0f ? replay::kMoveRight : 0) |
        (held.y < 0.0f ? replay::kMoveUp : 0) | (held.y > 0.0f ? replay::kMoveDown : 0));
}

Place PlaceOf(b2Vec2 p, b2Vec2 normal) {
    const float turn = std::atan2(normal.y, normal.x) / (2.0f * b2_pi);
    return {static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell)),
            static_cast<int>(std::lround(turn * 8.0f)) & 7};
}

}  // namespace

LevelReach::LevelReach(const std::string& levelText) {
    LevelScene& s = levelScene;
    if (s.world != nullptr) {
        return;  // a level is running
    }
    s.world = new b2World(b2Vec2(0.0f, 10.0f));
    s.world->SetAllowSleeping(true);
    s.playerBody = nullptr;
    std::istringstream in(levelText);
    LoadLevelBodies(s, in);
    spawn = b2Vec2(s.spawnX, s.spawnY);
    s.contactListener = new VZContactListener();
    s.world->SetContactListener(s.contactListener);
    s.feetShape = sf::ConvexShape(5);
    // Silent: entering a level gives the fixed sounds their buffers again.
    for (sf::Sound* sound : {&s.jumpSound, &s.landSound, &s.popSound, &s.sighSound}) {
        sound->resetBuffer();
    }
    s.menuOpen = false;
    s.goalReached = false;
    s.sequenceStarted = false;
    s.phaseTime = 0.0f;
    ready = true;
}

LevelReach::~LevelReach() {
    if (!ready) {
        return;
    }
    LevelScene& s = levelScene;
    s.ClearLevel();
    if (s.playerBody != nullptr) {
        s.world->DestroyBody(s.playerBody);
    }
    s.playerBody = nullptr;
    s.world->SetContactListener(nullptr);
    delete s.contactListener;
    s.contactListener = nullptr;
    delete s.world;
    s.world = nullptr;
    s.goalBody = nullptr;
    s.boundsBody = nullptr;
    s.groundBody = nullptr;
    s.dying = false;
    s.jumping = false;
}

LevelReach::Moment LevelReach::Take() const {
    const LevelScene& s = levelScene;
    Moment m;
    const b2Body* body = s.playerBody;
    m.position = body->GetPosition();
    m.angle = body->GetAngle();
    m.velocity = body->GetLinearVelocity();
    m.spin = body->GetAngularVelocity();
    m.jumping = s.jumping;
    m.onSurface = s.onSurface;
    m.dying = s.dying;
    m.groundNormal = s.groundNormal;
    m.inwardPull = s.inwardPull;
    m.footNormal = s.footNormal;
    m.steer = s.steer;
    m.jumpVelocity = s.jumpVelocity;
    m.groundBody = s.groundBody;
    m.lastPlatform = s.lastPlatform;
    for (const auto& rotater : s.rotaters) {
        if (rotater->body != nullptr) {
            m.rotaters.push_back(rotater->body->GetPosition());
            m.rotaters.push_back(rotater->body->GetLinearVelocity());
        }
    }
    for (const auto& cloud : s.clouds) {
        m.clouds.push_back(cloud->touched);
        m.clouds.push_back(cloud->body != nullptr && cloud->body->IsEnabled());
        m.clouds.push_back(cloud->sprite.getColor().a);
    }
    for (const b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next) {
        if (e->contact->IsTouching()) {
            m.touching.emplace_back(e->contact->GetFixtureA(), e->contact->GetFixtureB());
        }
    }
    return m;
}

void LevelReach::Put(const Moment& m) {
    LevelScene& s = levelScene;
    b2Body* body = s.playerBody;
    body->SetTransform(m.position, m.angle);
    body->SetLinearVelocity(m.velocity);
    body->SetAngularVelocity(m.spin);
    std::size_t i = 0;
    for (const auto& rotater : s.rotaters) {
        if (rotater->body != nullptr) {
            rotater->body->SetTransform(m.rotaters[i], 0.0f);
            rotater->body->SetLinearVelocity(m.rotaters[i + 1]);
            i += 2;
        }
    }
    i = 0;
    for (const auto& cloud : s.clouds) {
        if (cloud->body != nullptr) {
            cloud->body->SetEnabled(m.clouds[i + 1] != 0);
        }
        cloud->sprite.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(m.clouds[i + 2])));
        i += 3;
    }
    // A step of no time brings the contacts to the moment's places; what
    // the listener made of them is then put back as it was.
    s.world->Step(0.0f, kVelocityIterations, kPositionIterations);
    i = 0;
    for (const auto& cloud : s.clouds) {
        cloud->touched = m.clouds[i] != 0;
        i += 3;
    }
    s.jumping = m.jumping;
    s.onSurface = m.onSurface;
    s.dying = m.dying;
    s.groundNormal = m.groundNormal;
    s.inwardPull = m.inwardPull;
    s.footNormal = m.footNormal;
    s.steer = m.steer;
    s.jumpVelocity = m.jumpVelocity;
    s.groundBody = m.groundBody;
    s.lastPlatform = m.lastPlatform;
    s.pendingFriends.clear();
    // A contact that touches now but did not at the moment would have begun
    // in the next step: it begins now.
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next) {
        b2Contact* c = e->contact;
        const std::pair<const void*, const void*> pair(c->GetFixtureA(), c->GetFixtureB());
        if (c->IsTouching() &&
            std::find(m.touching.begin(), m.touching.end(), pair) == m.touching.end()) {
            s.contactListener->BeginContact(c);
        }
    }
}

void LevelReach::Update(b2Vec2 held, std::uint8_t pressed) {
    LevelScene& s = levelScene;
    s.RunUpdate(UpdateInput{HeldActions(held), pressed, {}});
    ++updatesPlayed;
    // A walk explores where it passes only along a steady surface: at a foot
    // or round an edge the normal turns, and a rest there is a place of its own.
    // A walk held against something explores nothing: it moves too.
    steady = (s.groundNormal - steadyNormal).Length() < kSteady ? steady + 1 : 0;
    steadyNormal = s.groundNormal;
    const b2Vec2 at = s.playerBody->GetPosition();
    const bool moving = (at - lastCentre).Length() > kWalking * kTimeStep;
    lastCentre = at;
    if (watch) {
        watch(at, walking && moving && s.onSurface && !s.jumping && steady >= kSteadyUpdates);
    }
    Note(at);
}

// The creature put down as a level's start puts it, on a body of its own,
// then left alone until it has clung to something for a while.
bool LevelReach::Settle(b2Vec2 from) {
    LevelScene& s = levelScene;
    if (s.playerBody != nullptr) {
        s.world->DestroyBody(s.playerBody);
        s.playerBody = nullptr;
    }
    s.MakeCreatureBody();
    s.spawnX = from.x;
    s.spawnY = from.y;
    s.playerBody->SetTransform(from, 0.0f);
    s.groundNormal.SetZero();
    s.inwardPull.SetZero();
    s.footNormal.SetZero();
    s.steer.SetZero();
    s.jumping = false;
    s.dying = false;
    s.onSurface = false;
    s.lastPlatform = nullptr;
    s.pendingFriends.clear();
    s.ResetLevelObjects();
    move = Move{};
    return Rest();
}

bool LevelReach::Rest() {
    LevelScene& s = levelScene;
    int clinging = 0;
    for (int i = 0; i < kSettleUpdates && clinging < kReachRestUpdates; ++i) {
        Update(b2Vec2(0.0f, 0.0f));
        if (s.dying) {
            return false;
        }
        clinging = s.onSurface && !s.jumping ? clinging + 1 : 0;
    }
    return clinging >= kReachRestUpdates;
}

ReachArc LevelReach::Arc(ArcKind kind, b2Vec2 held) {
    LevelScene& s = levelScene;
    ReachArc arc;
    arc.kind = kind;
    arc.centre.push_back(s.playerBody->GetPosition());
    // A jump is pressed in the arc's first update, as a person presses it.
    std::uint8_t pressed = kind == ArcKind::StepOff ? 0 : replay::kJump;
    for (int i = 0; i < kArcUpdates; ++i) {
        Update(held, pressed);
        pressed = 0;
        arc.centre.push_back(s.playerBody->GetPosition());
        if (s.dying) {
            return arc;
        }
        if (kind == ArcKind::StepOff ? s.onSurface : !s.jumping) {
            arc.landed = true;
            return arc;
        }
    }
    return arc;
}

// A landed arc, when the places it comes to rest are asked for, is played on
// until the creature rests.
void LevelReach::Keep(ReachArc arc, std::vector<ReachArc>* arcs) {
    const bool landed = arc.landed;
    arcs->push_back(std::move(arc));
    if (landed && rests != nullptr && Rest()) {
        rests->push_back(Take());
    }
    // The touches of this move were made by this arc.
    for (Touch& t : touches) {
        if (t.arc < 0 && t.move == move) {
            t.arc = static_cast<int>(arcs->size()) - 1;
        }
    }
}

void LevelReach::Walk(const Moment& start, b2Vec2 held, std::vector<ReachArc>* arcs) {
    LevelScene& s = levelScene;
    Put(start);
    move = Move{Move::kUntimed, held, 0};
    b2Vec2 before = s.playerBody->GetPosition();
    for (int i = 1; i <= kReachWalkUpdates; ++i) {
        walking = true;
        Update(held);
        walking = false;
        if (s.dying) {
            return;
        }
        if (!s.onSurface && !s.jumping) {
            // Stepped off: the fall, and a jump tried every few updates of it.
            ReachArc fall;
            fall.kind = ArcKind::StepOff;
            fall.centre.push_back(s.playerBody->GetPosition());
            move = Move{Move::kStepOff, held, 0};
            for (int d = 0; d < kArcUpdates; ++d) {
                if (d % kReachBranchUpdates == 0 && s.FreeToMove()) {
                    const Moment m = Take();
                    move = Move{Move::kAirJump, held, d};
                    Keep(Arc(ArcKind::AirJump, held), arcs);
                    move = Move{Move::kStepOff, held, 0};
                    Put(m);
                }
                Update(held);
                fall.centre.push_back(s.playerBody->GetPosition());
                if (s.dying) {
                    break;
                }
                if (s.onSurface) {
                    fall.landed = true;
                    break;
                }
            }
            Keep(std::move(fall), arcs);
            return;
        }
        if (i % kReachBranchUpdates == 0 && s.FreeToMove()) {
            const Moment m = Take();
            move = Move{Move::kWalkJump, held, i};
            Keep(Arc(ArcKind::Jump, held), arcs);
            move = Move{Move::kUntimed, held, 0};
            Put(m);
        }
        if (i % kStuckUpdates == 0) {
            const b2Vec2 now = s.playerBody->GetPosition();
            if ((now - before).Length() < kStuck) {
                return;
            }
            before = now;
        }
    }
    // A walk longer than this goes on from where it got to, though it has
    // walked there.
    move = Move{};
    if (rests != nullptr && Rest()) {
        rests->push_back(Take());
        rests->back().onward = true;
    }
}

std::vector<ReachArc> LevelReach::ArcsFromRest(const Moment& rest) {
    LevelScene& s = levelScene;
    std::vector<ReachArc> arcs;
    Put(rest);
    if (s.FreeToMove()) {
        move = Move{Move::kRestJump, b2Vec2(0.0f, 0.0f), 0};
        Keep(Arc(ArcKind::Jump, b2Vec2(0.0f, 0.0f)), &arcs);
    }
    for (b2Vec2 held : kWalks) {
        Walk(rest, held, &arcs);
    }
    return arcs;
}

std::vector<ReachArc> LevelReach::ArcsFrom(b2Vec2 from, b2Vec2* rest,
                                           const std::vector<ReachTarget>* targets) {
    if (!ready) {
        return {};
    }
    const bool resting = Settle(from);
    if (rest != nullptr) {
        *rest = levelScene.playerBody->GetPosition();
    }
    if (!resting) {
        return {};
    }
    const Moment here = Take();
    aims = targets;
    touches.clear();
    std::vector<ReachArc> arcs = ArcsFromRest(here);
    const std::vector<Touch> made = std::move(touches);
    for (const Touch& t : made) {
        if (t.arc >= 0) {
            int& narrowest = arcs[static_cast<std::size_t>(t.arc)].window;
            const int w = Window(here, t.move, t.target);
            narrowest = narrowest < 0 ? w : std::min(narrowest, w);
        }
    }
    aims = nullptr;
    touches.clear();
    return arcs;
}

std::vector<bool> LevelReach::Touched(const std::vector<ReachTarget>& targets, int maxStands,
                                      bool* complete, const std::atomic<bool>* stop,
                                      std::vector<int>* windows) {
    *complete = false;
    std::vector<bool> touched(targets.size(), false);
    if (!ready) {
        return touched;
    }
    std::size_t left = targets.size();
    // With windows: the targets still without a forgiving move.
    std::size_t unproven = windows != nullptr ? targets.size() : 0;
    if (windows != nullptr) {
        windows->assign(targets.size(), -1);
        aims = &targets;
        touches.clear();
    }
    // Places walked over are explored by the jumps tried on the way; places
    // queued are still to be.
    std::set<Place> explored, queued;
    watch = [&](b2Vec2 at, bool walked) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!touched[i] && targets[i].TouchedFrom(at)) {
                touched[i] = true;
                --left;
            }
        }
        if (walked) {
            explored.insert(PlaceOf(at, levelScene.groundNormal));
        }
    };
    std::vector<Moment> queue;
    if (Settle(spawn)) {
        queue.push_back(Take());
        Measure(queue.back(), windows, &unproven);
    }
    std::vector<Moment> found;
    rests = &found;
    int stands = 0;
    std::size_t next = 0;
    for (; next < queue.size() && (left > 0 || unproven > 0) && stands < maxStands; ++next) {
        if (stop != nullptr && stop->load()) {
            break;
        }
        const Moment here = queue[next];
        const Place place = PlaceOf(here.position, here.groundNormal);
        if (next > 0 && !here.onward && explored.count(place) > 0) {
            continue;
        }
        ++stands;
        explored.insert(place);
        found.clear();
        ArcsFromRest(here);
        Measure(here, windows, &unproven);
        for (const Moment& m : found) {
            const Place there = PlaceOf(m.position, m.groundNormal);
            if ((m.onward || explored.count(there) == 0) && queued.insert(there).second) {
                queue.push_back(m);
            }
        }
    }
    rests = nullptr;
    watch = nullptr;
    aims = nullptr;
    touches.clear();
    *complete = (left == 0 && unproven == 0) || next >= queue.size();
    return touched;
}
