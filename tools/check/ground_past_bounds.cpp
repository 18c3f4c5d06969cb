#include "tools/check/ground_past_bounds.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "level/movement.h"
#include "tools/check/metres.h"

namespace {

// Metres between the looks along a face: finer than any ledge a level has.
constexpr float kSampleStep = 0.25f;
// Metres out from a face where it is tested for being covered by other ground.
constexpr float kCoverProbe = 0.05f;
// Where the creature's centre is when its core rests on a face, metres out;
// the bounds kill at the same distance outside them.
constexpr float kRestingCentre = kCoreRadius + b2_polygonRadius;
// A face counts as turned toward the level within 45 degrees of straight at it.
constexpr float kFacingCosine = 0.7071f;
// Metres from the bounds a face is in sight: half the view's height at its
// smallest (14.4 m at full screen).
constexpr float kSight = 7.2f;

b2PolygonShape Shape(const std::vector<b2Vec2>& points) {
    b2PolygonShape shape;
    shape.Set(points.data(), static_cast<int32>(points.size()));
    return shape;
}

// The point of the (convex) bounds nearest to p, and p itself when inside.
b2Vec2 NearestInBounds(const b2PolygonShape& bounds, b2Vec2 p) {
    b2CircleShape point;
    point.m_radius = 0.0f;
    b2DistanceInput input;
    input.proxyA.Set(&bounds, 0);
    input.proxyB.Set(&point, 0);
    input.transformA.SetIdentity();
    input.transformB.Set(p, 0.0f);
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.pointA;
}

}  // namespace

void WarnGroundPastBounds(const std::vector<LevelFileRecord>& ground,
                          const std::vector<LevelFileRecord>& bounds,
                          const std::string& boundsNamed,
                          const std::function<void(TextPos, std::string)>& warn) {
    if (bounds.empty()) {
        return;
    }
    std::vector<b2Vec2> corners;
    for (const LevelPoint& p : bounds.back().points) {
        corners.push_back(p.p);
    }
    if (CheckShape(corners) != ShapeVerdict::Ok) {
        return;  // reported already; nothing to measure against
    }
    const b2PolygonShape area = Shape(corners);
    std::vector<b2PolygonShape> pieces;
    for (const LevelFileRecord& rec : ground) {
        std::vector<b2Vec2> points;
        for (const LevelPoint& p : rec.points) {
            points.push_back(p.p + b2Vec2(rec.x, rec.y));
        }
        pieces.push_back(Shape(points));
    }
    b2Transform still;
    still.SetIdentity();
    auto covered = [&](b2Vec2 p) {
        for (const b2PolygonShape& piece : pieces) {
            if (piece.TestPoint(still, p)) {
                return true;
            }
        }
        return false;
    };
    // True where a creature resting on the face at p would already have popped,
    // and the face turns toward the level in plain sight of it.
    auto deadly = [&](b2Vec2 p, b2Vec2 normal) {
        const b2Vec2 centre = p + kRestingCentre * normal;
        const b2Vec2 edge = NearestInBounds(area, centre);
        const b2Vec2 toLevel = edge - centre;
        const float away = toLevel.Length();
        if (away < kRestingCentre || away > kSight ||
            b2Dot(normal, (1.0f / away) * toLevel) < kFacingCosine ||
            covered(p + kCoverProbe * normal)) {
            return false;
        }
        for (float t = 0.25f; t < 1.0f; t += 0.25f) {
            if (covered(centre + t * toLevel)) {
                return false;  // other ground stands between it and the level
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const b2PolygonShape& piece = pieces[i];
        bool warned = false;
        for (int32 e = 0; e < piece.m_count && !warned; ++e) {
            const b2Vec2 a = piece.m_vertices[e];
            const b2Vec2 b = piece.m_vertices[(e + 1) % piece.m_count];
            const int samples = static_cast<int>(std::ceil((b - a).Length() / kSampleStep));
            // Halfway between the samples: a corner belongs to both its faces.
            for (int k = 0; k < samples && !warned; ++k) {
                const b2Vec2 p =
                    a + ((static_cast<float>(k) + 0.5f) / static_cast<float>(samples)) * (b - a);
                if (deadly(p, piece.m_normals[e])) {
                    warned = true;
                    warn(ground[i].where,
                         "ground at " + Metres(p, 3) +
                             " looks like somewhere to land, but lies past the level bounds (" +
                             boundsNamed +
                             "): the creature pops before it can touch it; show a drop there, or "
                             "bring the ground within the bounds");
                }
            }
        }
    }
}
