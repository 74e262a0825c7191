/*
 * Pushes particles by editing their previous positions. Explode goes once through the bodies of
 * the physics world, measures each particle's distance from the node in the xy plane, and shifts
 * mPrevPosition towards the node, so that the step from previous to current position points
 * further outward. The whole blast happens inside that one call and leaves nothing pending for
 * later frames.
 */
#include "game/ZComponentExplosive.h"

#include "core/RegisterType.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "render/ZRender.h"
#include "scene/ZNode2D.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentExplosive>("ZComponentExplosive", &ZComponentExplosive::Reflect);
    return true;
}();

// This floor keeps the division by mRadius in Explode defined.
constexpr float kMinRadius = 1e-6f;
} // namespace

ZComponentExplosive::ZComponentExplosive()
{
    SetName("Explosive");
}

ZMetaData* ZComponentExplosive::GetMetaData() const
{
    return ::GetMetaData<ZComponentExplosive>();
}

void ZComponentExplosive::Reflect(ZMetaData& meta)
{
    using E = ZComponentExplosive;
    meta.AddBase<ZComponent, E>()
        .AddConstructor<E>()
        .AddProperty("Force", &E::GetForce, &E::SetForce)
        .AddProperty("Radius", &E::GetRadius, &E::SetRadius);
}

void ZComponentExplosive::SetRadius(float radius)
{
    // Written so that NaN fails the comparison and falls to the minimum.
    mRadius = radius > kMinRadius ? radius : kMinRadius;
}

void ZComponentExplosive::Explode()
{
    ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
    // A call made while the world is paused is dropped, not postponed.
    if (!world || world->IsPaused() || !mOwner)
        return;
    const vec3 c3 = mOwner->GetWorldPosition();
    const vec2 centre(c3.x, c3.y);
    for (ZBody* body : world->mBodies)
    {
        if (!body || body->mType != ZBody::Dynamic || body->mKind != 0)
            continue;
        for (ZParticle* particle : body->mParticles)
        {
            const vec2 offset = particle->GetPosition() - centre;
            const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
            if (d > mRadius)
                continue;
            // With force 1, radius 5 and distance 2 the strength is 0.6; an inverse mass of 0.5
            // then moves the previous position by 0.3.
            const float strength = std::clamp(1.0f - d / mRadius, 0.0f, 1.0f) * mForce;
            // A particle exactly at the centre has no direction: the zero vector avoids dividing
            // by zero and leaves it unpushed.
            const vec2 direction = d > 0.0f ? offset * (1.0f / d) : vec2(0.0f, 0.0f);
            body->mFreezeed = false;
            particle->mPrevPosition = particle->mPrevPosition - direction * (strength * body->mInvMass);
        }
    }
}

void ZComponentExplosive::OnDraw(int pass)
{
    if (pass != 1 || !mOwner || !mOwner->IsSelected())
        return;
    gRender.PushState(ZRenderState::Shader);
    gRender.PushState(ZRenderState::Model);
    gRender.SetMatrix(ZMatrixType::Model, mOwner->GetWorldMatrix());
    gRender.SetShader(gRender.mMaterialColored);
    // The size is the full width, hence twice the radius: 5 gives 10.
    gRender.DrawEllipse(vec2(0.0f, 0.0f), vec2(2.0f * mRadius, 2.0f * mRadius), vec4(1.0f, 0.0f, 0.0f, 1.0f), true, 32);
    gRender.PopState(ZRenderState::Model);
    gRender.PopState(ZRenderState::Shader);
}
