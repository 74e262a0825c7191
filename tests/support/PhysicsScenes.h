// Physics scenes built straight from the body and world API, shared by the physics tests and the
// physics benchmark: rigid-looking polygon bodies (stiff outline springs, soft springs between every
// pair of particles, as the rigid-body component builds them), box piles and stacks, ellipses, cloth
// and rope.
#pragma once

#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace physics_scenes
{
// A world of its own, already running.
inline ptr<ZPhysicsWorld> RunningWorld()
{
    ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
    world->SetPaused(false);
    return world;
}

// Builds the body (empty, or emptied by Clear) as one convex part through the points
// (counter-clockwise). Dynamic bodies take their mass from their area; static ones are massless with
// fixed particles.
inline ZBody* BuildPolygonBody(ZBody* body, const std::vector<vec2>& points, bool dynamic, float friction = 0.5f)
{
    for (const vec2& p : points)
        body->mParticles.push_back(new ZParticle(p, false));
    ZConvexPart part;
    for (size_t i = 0; i < points.size(); ++i)
    {
        part.mIndices.push_back(static_cast<int>(i));
        body->mOutlineSprings.push_back(
            new ZSpring(body->mParticles[i], body->mParticles[(i + 1) % points.size()], 1.0f));
    }
    body->mConvexParts.push_back(part);
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            body->mConstraints.push_back(new ZSpring(body->mParticles[i], body->mParticles[j], 0.1f));
    body->CaptureRestShape();
    body->UpdateState();
    body->mFriction = friction;
    if (dynamic)
    {
        body->mType = ZBody::Dynamic;
        body->SetMassFromArea();
    }
    else
    {
        body->mType = ZBody::Static;
        for (ZParticle* particle : body->mParticles)
        {
            particle->mMass = 0.0f;
            particle->mInvMass = 0.0f;
            particle->mFixed = true;
        }
        body->SetMass(0.0f);
    }
    body->UpdateBounds();
    return body;
}

inline ZBody* MakePolygonBody(const std::vector<vec2>& points, bool dynamic, float friction = 0.5f)
{
    return BuildPolygonBody(new ZBody(), points, dynamic, friction);
}

inline std::vector<vec2> BoxOutline(const vec2& centre, const vec2& size)
{
    const vec2 h = size * 0.5f;
    return { centre + vec2(-h.x, -h.y), centre + vec2(h.x, -h.y), centre + vec2(h.x, h.y), centre + vec2(-h.x, h.y) };
}

inline ZBody* MakeBox(const vec2& centre, const vec2& size, bool dynamic, float friction = 0.5f)
{
    return MakePolygonBody(BoxOutline(centre, size), dynamic, friction);
}

inline ZBody* MakeEllipse(const vec2& centre, const vec2& radii, int points, bool dynamic, float friction = 0.5f)
{
    std::vector<vec2> outline;
    for (int i = 0; i < points; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        outline.push_back(centre + vec2(std::cos(a) * radii.x, std::sin(a) * radii.y));
    }
    return MakePolygonBody(outline, dynamic, friction);
}

// The ground: a static box whose top face lies at y = 0.
inline ZBody* AddGround(ZPhysicsWorld& world, float width)
{
    ZBody* ground = MakeBox(vec2(0.0f, -1.0f), vec2(width, 2.0f), false);
    world.AddBody(ground);
    return ground;
}

// A column of unit boxes resting on the ground, the lowest one's bottom at y = 0.
inline std::vector<ZBody*> AddBoxStack(ZPhysicsWorld& world, int count, float side = 1.0f)
{
    std::vector<ZBody*> boxes;
    for (int i = 0; i < count; ++i)
    {
        ZBody* box = MakeBox(vec2(0.0f, side * (static_cast<float>(i) + 0.5f)), vec2(side, side), true);
        world.AddBody(box);
        boxes.push_back(box);
    }
    return boxes;
}

// N unit boxes on a grid above the ground (columns of sqrt(N)), with a small seeded jitter in x.
inline std::vector<ZBody*> AddBoxPile(ZPhysicsWorld& world, int count, float side = 1.0f, uint32_t seed = 5489u)
{
    std::vector<ZBody*> boxes;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    uint32_t state = seed;
    for (int i = 0; i < count; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const float jitter = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.1f * side;
        const int column = i % columns;
        const int row = i / columns;
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) * side * 1.5f + jitter;
        const float y = side * (0.5f + static_cast<float>(row) * 1.1f);
        ZBody* box = MakeBox(vec2(x, y), vec2(side, side), true);
        world.AddBody(box);
        boxes.push_back(box);
    }
    return boxes;
}

// A grid of n x m particles joined by springs along the grid lines, pinned along its top row; it has
// no convex parts and collides with nothing.
inline ZBody* MakeCloth(const vec2& topLeft, int columns, int rows, float spacing)
{
    ZBody* cloth = new ZBody();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const vec2 p = topLeft + vec2(static_cast<float>(c) * spacing, -static_cast<float>(r) * spacing);
            cloth->mParticles.push_back(r == 0 ? new ZParticle(p, true) : new ZParticle(p, 1.0f, false));
        }
    auto at = [&](int r, int c) { return cloth->mParticles[static_cast<size_t>(r * columns + c)]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            if (c + 1 < columns)
                cloth->mConstraints.push_back(new ZSpring(at(r, c), at(r, c + 1), 0.5f));
            if (r + 1 < rows)
                cloth->mConstraints.push_back(new ZSpring(at(r, c), at(r + 1, c), 0.5f));
        }
    cloth->CaptureRestShape();
    cloth->UpdateState();
    cloth->mCanSleep = false;
    cloth->UpdateBounds();
    return cloth;
}

// A rope of n particles hanging from a fixed first particle, n - 1 springs of stiffness 0.5.
inline ZBody* MakeRope(const vec2& top, int points, float spacing)
{
    ZBody* rope = new ZBody();
    for (int i = 0; i < points; ++i)
    {
        const vec2 p = top + vec2(static_cast<float>(i) * spacing, 0.0f);
        rope->mParticles.push_back(i == 0 ? new ZParticle(p, true) : new ZParticle(p, 0.2f, false));
    }
    for (int i = 0; i + 1 < points; ++i)
        rope->mConstraints.push_back(
            new ZSpring(rope->mParticles[static_cast<size_t>(i)], rope->mParticles[static_cast<size_t>(i + 1)], 0.5f));
    rope->mGroup = "Rope";
    rope->CaptureRestShape();
    rope->UpdateState();
    rope->mCanSleep = false;
    rope->UpdateBounds();
    return rope;
}

// Runs n fixed steps.
inline void RunSteps(ZPhysicsWorld& world, int steps)
{
    for (int i = 0; i < steps; ++i)
        world.Update(world.GetStep());
}

// The deepest overlap of any current contact, or 0.
inline float MaxPenetration(ZPhysicsWorld& world)
{
    float deepest = 0.0f;
    for (ZBody* body : world.mBodies)
        world.ForEachContact(body, [&](ZContact& c) { deepest = c.mDepth > deepest ? c.mDepth : deepest; });
    return deepest;
}
} // namespace physics_scenes
