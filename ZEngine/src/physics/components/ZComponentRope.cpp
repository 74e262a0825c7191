/*
 * Builds a chain of particles and springs from the points of a curve, then copies positions
 * between the two on each update. OnAdd looks up the curve and Rebuild makes the body from it;
 * OnStart and OnStop rebuild again around the time the body spends in the world. Particle i
 * belongs to curve point i by index alone, so the two lists have to be kept in the same order.
 */
#include "physics/components/ZComponentRope.h"

#include "core/RegisterType.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "scene/ZBezierCurve.h"

#include <algorithm>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentRope>("ZComponentRope", &ZComponentRope::Reflect);
    return true;
}();

vec2 ToWorld(ZBezierCurve* curve, const vec2& local)
{
    const vec3 world = curve->LocalToWorld(vec3(local.x, local.y, 0.0f));
    return vec2(world.x, world.y);
}

// Particles of a massless rope get no mass at all, never an infinite inverse mass.
void ShareMass(ZBody* body, float mass)
{
    if (body->mParticles.empty())
        return;
    // A mass of 1 over 4 particles gives each 0.25 and an inverse mass of 4. The empty check above
    // keeps this from dividing by zero.
    const float share = mass / static_cast<float>(body->mParticles.size());
    for (ZParticle* particle : body->mParticles)
    {
        particle->mMass = share > 0.0f ? share : 0.0f;
        particle->mInvMass = share > 0.0f ? 1.0f / share : 0.0f;
    }
}
} // namespace

ZComponentRope::ZComponentRope() : mBody(new ZBody()), mWorld(ZPhysicsManager::Instance()->GetWorld())
{
    SetName("Rope");
}

ZMetaData* ZComponentRope::GetMetaData() const
{
    return ::GetMetaData<ZComponentRope>();
}

void ZComponentRope::Reflect(ZMetaData& meta)
{
    using R = ZComponentRope;
    meta.AddBase<ZComponent, R>()
        .AddConstructor<R>()
        .AddProperty("Mass", &R::GetMass, &R::SetMass)
        .AddProperty("Stiffness", &R::GetStiffness, &R::SetStiffness);
}

void ZComponentRope::SetMass(float mass)
{
    mMass = mass;
    mBody->SetMass(mass);
    ShareMass(mBody.get(), mass);
}

void ZComponentRope::SetStiffness(float stiffness)
{
    mStiffness = stiffness;
    for (ZSpring* spring : mBody->mOutlineSprings)
        spring->mStiffness = stiffness;
}

void ZComponentRope::Rebuild()
{
    if (!mCurve)
        return;
    ZBody* body = mBody.get();
    body->Clear();
    body->SetMass(mMass);
    const ZBezierCurvePoints& points = mCurve->GetPoints();
    for (const ZBezierCurvePoint& point : points)
        body->mParticles.push_back(new ZParticle(ToWorld(mCurve, point.GetPosition()), 1.0f, false));
    // Has to follow the loop that adds the particles, because each share depends on how many there
    // are.
    ShareMass(body, body->mMass);
    // Testing i + 1 rather than size() - 1 keeps an empty list from wrapping round to a huge
    // unsigned bound. Four particles get three springs.
    for (size_t i = 0; i + 1 < body->mParticles.size(); ++i)
        body->mOutlineSprings.push_back(new ZSpring(body->mParticles[i], body->mParticles[i + 1], mStiffness));
    body->CaptureRestShape();
    body->UpdateState();
    body->mFreezeed = false;
    body->mGroup = "Rope";
}

void ZComponentRope::OnAdd()
{
    ZComponent::OnAdd();
    // Null when the owner is not a curve; Rebuild and OnUpdate then return at once.
    mCurve = dynamic_cast<ZBezierCurve*>(mOwner);
    Rebuild();
}

void ZComponentRope::OnStart()
{
    ZComponent::OnStart();
    // Outside play OnUpdate moves only the particle positions, so the springs and rest shape are
    // made afresh here from the curve as it now stands.
    Rebuild();
    mWorld->AddBody(mBody.get());
}

void ZComponentRope::OnStop()
{
    ZComponent::OnStop();
    Rebuild();
    mWorld->RemoveBody(mBody.get());
}

void ZComponentRope::OnUpdate(float)
{
    if (!mCurve)
        return;
    ZBezierCurvePoints& points = mCurve->GetPoints();
    std::vector<ZParticle*>& particles = mBody->mParticles;
    if (IsStarted())
    {
        // Points added or removed by a script during play: only the pairs that exist.
        const size_t count = std::min(points.size(), particles.size());
        for (size_t i = 0; i < count; ++i)
        {
            const vec2 p = particles[i]->mPosition;
            // Particles live in world space and curve points in the node's local space, so each
            // position is converted on the way, here and in the other direction below.
            const vec3 local = mCurve->WorldToLocal(vec3(p.x, p.y, 0.0f));
            points[i].SetPosition(vec2(local.x, local.y));
        }
        return;
    }
    // After a rebuild there is one particle per point again, which lets the loop below index both
    // lists by i without a further check.
    if (points.size() != particles.size())
        Rebuild();
    for (size_t i = 0; i < points.size(); ++i)
        particles[i]->mPosition = ToWorld(mCurve, points[i].GetPosition());
}
