/*
 * Makes a curve mesh's control points move as particles, each tied to an anchor at its rest place
 * and to every other particle. OnStart finds the mesh and Refresh fills the lists; each expired
 * tick then moves the anchors with the node, integrates, writes the control points and relaxes the
 * springs. Clear puts the control points back and empties the lists. Rest points, particles and
 * anchors share one index, and the springs hold addresses inside the last two, so those vectors
 * must not be resized while springs exist.
 */
#include "physics/components/ZComponentDynamicBezier.h"

#include "core/RegisterType.h"
#include "core/ZClock.h"
#include "physics/ZWindController.h"
#include "physics/components/ZComponentWindArea.h"
#include "render/ZEngineStats.h"
#include "scene/ZBezierMesh.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentDynamicBezier>("ZComponentDynamicBezier", &ZComponentDynamicBezier::Reflect);
    return true;
}();

constexpr float kTick = 0.016666668f;

vec2 ToWorld(ZBezierMesh* mesh, const vec2& local)
{
    const vec3 w = mesh->LocalToWorld(vec3(local.x, local.y, 0.0f));
    return vec2(w.x, w.y);
}
} // namespace

ZComponentDynamicBezier::ZComponentDynamicBezier() : mTick(&ZClock::GetGlobal())
{
    SetName("DynamicBezier");
}

ZMetaData* ZComponentDynamicBezier::GetMetaData() const
{
    return ::GetMetaData<ZComponentDynamicBezier>();
}

void ZComponentDynamicBezier::Reflect(ZMetaData& meta)
{
    using D = ZComponentDynamicBezier;
    meta.AddBase<ZComponent, D>()
        .AddConstructor<D>()
        .AddProperty("BodyStiffness", &D::GetBodyStiffness, &D::SetBodyStiffness)
        .AddProperty("ShapeStiffness", &D::GetShapeStiffness, &D::SetShapeStiffness)
        .AddProperty("GlobalInfluence", &D::GetGlobalInfluence, &D::SetGlobalInfluence)
        .AddField("mParticlesParams", &D::mParticlesParams, { "Hidden" });
}

void ZComponentDynamicBezier::SetBodyStiffness(float stiffness)
{
    mBodyStiffness = (stiffness > 0.0f ? stiffness : 0.0f);
    for (ZTimeCorrectSpring& spring : mBodySprings)
        spring.mStiffness = mBodyStiffness;
}

void ZComponentDynamicBezier::SetShapeStiffness(float stiffness)
{
    mShapeStiffness = (stiffness > 0.0f ? stiffness : 0.0f);
    for (ZTimeCorrectSpring& spring : mShapeSprings)
        spring.mStiffness = mShapeStiffness;
}

void ZComponentDynamicBezier::SetGlobalInfluence(float influence)
{
    mInfluenceActive = std::fabs(influence - 1.0f) >= 1e-6f;
    mGlobalInfluence = std::clamp(influence, 0.0f, 1.0f);
}

void ZComponentDynamicBezier::SetEnabled(bool enabled)
{
    if (enabled != IsEnabled())
        Refresh();
    ZComponent::SetEnabled(enabled);
}

void ZComponentDynamicBezier::Clear()
{
    if (!mMesh)
        return;
    // Refresh reads rest places from the control points, so they must be put back before the lists
    // are dropped, or a swayed shape would become the new rest.
    for (const RestPoint& rest : mRestPoints)
        *rest.mPoint = rest.mRest;
    mMesh->UpdateMesh(true);
    mRestPoints.clear();
    mBodySprings.clear();
    mShapeSprings.clear();
    mParticles.clear();
    mAnchors.clear();
}

void ZComponentDynamicBezier::Refresh()
{
    if (!mMesh)
        return;
    Clear();
    for (const ZDynamicBezierParticleParams& entry : mParticlesParams)
    {
        vec2* point = mMesh->GetControlPoint(entry.PointName);
        // A name without a control point adds to none of the three lists, so they stay in step
        // with one another, though not with mParticlesParams.
        if (!point)
            continue;
        mRestPoints.push_back(RestPoint{ *point, point });
        const vec2 w = ToWorld(mMesh, *point);
        mParticles.push_back(DrivenParticle{ ZParticle(w, entry.Fixed), point });
        mAnchors.push_back(ZParticle(w, true));
    }
    const size_t n = mParticles.size();
    // Springs come after the particle lists are complete, because a growing vector could move the
    // particles they point at. Each shape spring starts with both ends at one spot, so its rest
    // length is 0.
    mShapeSprings.reserve(n);
    for (size_t i = 0; i < n; ++i)
        mShapeSprings.emplace_back(&mParticles[i].mParticle, &mAnchors[i], mShapeStiffness);
    // One spring per pair: 4 particles need 4 * 3 / 2 = 6. The test on n keeps the unsigned n - 1
    // from wrapping when there are none.
    mBodySprings.reserve(n * (n > 0 ? n - 1 : 0) / 2);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            mBodySprings.emplace_back(&mParticles[i].mParticle, &mParticles[j].mParticle, mBodyStiffness);
}

void ZComponentDynamicBezier::OnStart()
{
    ZComponent::OnStart();
    mMesh = dynamic_cast<ZBezierMesh*>(mOwner);
    if (mMesh && mParticlesParams.empty())
        for (const auto& [name, point] : mMesh->GetControlPoints())
            mParticlesParams.push_back(ZDynamicBezierParticleParams{ name, false, *point });
    mTick.Start(kTick);
    Refresh();
    ZWindController::Instance()->Add(this);
}

void ZComponentDynamicBezier::OnStop()
{
    ZComponent::OnStop();
    Clear();
    mTick.Stop();
    ZWindController::Instance()->Remove(this);
}

void ZComponentDynamicBezier::OnUpdate(float)
{
    if (ZEngineStats::Instance()->DisableDynamicBezier)
        return;
    if (mRestPoints.empty() || !mMesh)
        return;
    const size_t n = mRestPoints.size();
    // SetEnabled can refill the lists after a stop; the anchors and pinned particles then follow
    // the node without any simulation.
    if (!IsStarted())
    {
        for (size_t i = 0; i < n; ++i)
        {
            const vec2 w = ToWorld(mMesh, mRestPoints[i].mRest);
            mAnchors[i].SetPosition(w, true);
            if (mParticles[i].mParticle.mFixed)
                mParticles[i].mParticle.SetPosition(w, false);
        }
        return;
    }
    if (!mTick.IsActive() || !mTick.CheckExpired())
        return;
    // The anchor is moved last because its old position tells how far the rest point travelled.
    // With mInfluenceActive set and an influence of 0.25, a travel of (2, 0) passes (0.5, 0) to
    // Move.
    for (size_t i = 0; i < n; ++i)
    {
        const vec2 w = ToWorld(mMesh, mRestPoints[i].mRest);
        ZParticle& particle = mParticles[i].mParticle;
        if (particle.mFixed)
            particle.SetPosition(w, false);
        else if (mInfluenceActive)
            particle.Move((w - mAnchors[i].mPosition) * mGlobalInfluence);
        mAnchors[i].SetPosition(w, true);
    }
    // Control points take the integrated positions before the springs run, so a spring's
    // correction reaches the mesh on the next tick.
    for (DrivenParticle& driven : mParticles)
    {
        driven.mParticle.Integrate();
        const vec2& p = driven.mParticle.mPosition;
        const vec3 local = mMesh->WorldToLocal(vec3(p.x, p.y, 0.0f));
        *driven.mPoint = vec2(local.x, local.y);
    }
    for (ZTimeCorrectSpring& spring : mBodySprings)
        spring.Update(1.0f);
    for (ZTimeCorrectSpring& spring : mShapeSprings)
        spring.Update(1.0f);
    mTick.Start(kTick);
    mMesh->UpdateMesh(true);
}

void ZComponentDynamicBezier::OnTransformChanged()
{
    if (!IsStarted() || !mMesh || mRestPoints.size() < 2)
        return;
    // k follows the pair order Refresh used, (0, 1), (0, 2), (1, 2) for three points. The lengths
    // are measured in world space, so they change when the node is scaled.
    size_t k = 0;
    const size_t n = mRestPoints.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n && k < mBodySprings.size(); ++j, ++k)
            mBodySprings[k].mRestLength = (ToWorld(mMesh, mRestPoints[i].mRest) - ToWorld(mMesh, mRestPoints[j].mRest)).Length();
}

void ZComponentDynamicBezier::ApplyWind(ZNode2D* area, const vec2& force)
{
    if (!mMesh || !mMesh->WasDrawn())
        return;
    for (DrivenParticle& driven : mParticles)
        if (!driven.mParticle.mFixed)
            PushParticleByWind(area, force, driven.mParticle);
}

void ZComponentDynamicBezier::ApplyImpulse(const vec2& v)
{
    // mPrevPosition stays behind, so the gap that ApplyVelocityDamping treats as velocity changes
    // by v as well.
    for (DrivenParticle& driven : mParticles)
        if (!driven.mParticle.mFixed)
            driven.mParticle.mPosition += v;
}

void ZComponentDynamicBezier::ApplyVelocityDamping(float k)
{
    for (DrivenParticle& driven : mParticles)
    {
        ZParticle& p = driven.mParticle;
        // Closes part of the gap between the two positions: position 10, previous 6 and k = 0.25
        // give previous 7, so the gap falls from 4 to 3, and k = 1 closes it.
        if (!p.mFixed)
            p.mPrevPosition += (p.mPosition - p.mPrevPosition) * k;
    }
}
