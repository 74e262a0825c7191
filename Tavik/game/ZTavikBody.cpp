/*
 * Builds a soft body from a ring of particles with hair rings outside it, joined by springs, and
 * tracks its centre, speed and turn. Build must come first: it places the particles and records
 * the ring's rest shape, which UpdateState then compares with the current ring. If the centre
 * stops being finite, UpdateState hands over to RestoreShape, which puts the particles back.
 * Particles are stored ring first, then the hair rings from the inside out, all in the same
 * angular order, and the renderer's indexing depends on that.
 */
#include "game/ZTavikBody.h"

#include "core/RegisterType.h"
#include "core/ZLog.h"
#include "math/MathUtils.h"
#include "math/vec4.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "render/ZRender.h"

#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZTavikBody>("ZTavikBody", &ZTavikBody::Reflect);
    return true;
}();

constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
// The double serves the running total of the rotation, which can grow over many turns.
constexpr double kTwoPiPrecise = 6.283185307179586;

// Takes the cosine and sine ready made, so a caller works them out once for the whole ring.
vec2 Turn(const vec2& v, float cosR, float sinR)
{
    return { v.x * cosR - v.y * sinR, v.x * sinR + v.y * cosR };
}

// Degrees run anticlockwise from the x axis: 90 at distance 2 lands at about centre + (0, 2).
vec2 OnRay(const vec2& centre, float degrees, float distance)
{
    const float r = degrees * kPi / 180.0f;
    return centre + vec2(std::cos(r), std::sin(r)) * distance;
}

ZParticle* MakeParticle(const vec2& position, float mass)
{
    ZParticle* particle = new ZParticle(position, false);
    particle->mMass = mass;
    // A mass of 0.5 gives an inverse of 2. Zero or less gives an inverse of 0 instead of a
    // division by zero.
    particle->mInvMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    return particle;
}
} // namespace

ZMetaData* ZTavikBody::GetMetaData() const
{
    return ::GetMetaData<ZTavikBody>();
}

void ZTavikBody::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZTavikBody>();
}

void ZTavikBody::Build(const vec2& centre)
{
    Clear();
    mGravityScale = 0.0f;
    mGroup = "Tavik";
    // The ring and hair lists point at the same particles as mParticles, so they must be emptied
    // together with the body's own contents.
    mRingParticles.clear();
    mHairRings.clear();
    mPosition = centre;
    mKind = 1;
    mShapeMatching = true;
    mShapeMatchingFactor = mShapeStiffness;
    mCanSleep = false;
    mTotalRotation = 0.0;
    mWrittenRotation = 0.0f;

    const int n = mRingCount;
    if (n >= 1)
    {
        // Eight particles stand 45 degrees apart. Shape target i holds the starting place of ring
        // particle i, so the two lists share one order.
        const float step = 360.0f / static_cast<float>(n);
        float angle = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            ZParticle* particle = MakeParticle(OnRay(centre, angle, mRadius), mRingParticleMass);
            mParticles.push_back(particle);
            mRingParticles.push_back(particle);
            mShapeTargets.push_back({ i, particle->mPosition });
            angle += step;
        }
        // The modulo joins the last particle to the first and closes the outline.
        for (int i = 0; i < n; ++i)
            mOutlineSprings.push_back(new ZSpring(mRingParticles[static_cast<size_t>(i)],
                                                  mRingParticles[static_cast<size_t>((i + 1) % n)],
                                                  mRingSpringStiffness));
    }
    if (mHairRingCount >= 1)
    {
        // The rings are spaced evenly and the last one lies a full hair length outside the radius:
        // length 0.3 with 3 rings gives offsets 0.1, 0.2 and 0.3.
        const float step = mHairLength / static_cast<float>(mHairRingCount);
        float offset = 0.0f;
        for (int k = 0; k < mHairRingCount; ++k)
        {
            offset += step;
            AddHairRing(offset);
        }
    }
    CaptureRestShape();
    UpdateBounds();
}

// Adds one ring outside the latest one and ties particle i to particle i of the ring inside it. No
// springs run around a hair ring and it gets no shape targets. Build must have set mPosition and
// made the ring before this is called.
void ZTavikBody::AddHairRing(float offset)
{
    const std::vector<ZParticle*>& inner = mHairRings.empty() ? mRingParticles : mHairRings.back();
    // The inner ring is read before the list of rings grows (growing may move it).
    const std::vector<ZParticle*> innerRing = inner;
    mHairRings.emplace_back();
    std::vector<ZParticle*>& ring = mHairRings.back();
    const vec2 centre = mPosition;
    const int n = mRingCount;
    const float step = n >= 1 ? 360.0f / static_cast<float>(n) : 0.0f;
    float angle = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        ZParticle* particle = MakeParticle(OnRay(centre, angle, mRadius + offset), mHairParticleMass);
        mParticles.push_back(particle);
        ring.push_back(particle);
        angle += step;
    }
    if (ring.empty())
        return;
    for (size_t i = 0; i < ring.size() && i < innerRing.size(); ++i)
        mOutlineSprings.push_back(new ZSpring(innerRing[i], ring[i], mHairSpringStiffness));
}

void ZTavikBody::OnEntityRemoving(ZPhysicsWorldEntity* entity)
{
    if (mOnEntityRemoving)
        mOnEntityRemoving(entity);
}

vec2 ZTavikBody::GetCentroid() const
{
    // An empty ring gives the zero vector and avoids dividing by zero.
    if (mRingParticles.empty())
        return vec2();
    vec2 sum;
    for (const ZParticle* particle : mRingParticles)
        sum += particle->mPosition;
    return sum / static_cast<float>(mRingParticles.size());
}

float ZTavikBody::GetShapeAngle() const
{
    // Wrapped to within half a turn either way, as of the last UpdateState; mRotation goes on
    // counting whole turns.
    return mMeasuredRotation;
}

void ZTavikBody::CaptureRestShape()
{
    mRestOffsets.clear();
    const vec2 c = GetCentroid();
    for (const ZParticle* particle : mRingParticles)
        mRestOffsets.push_back(particle->mPosition - c);
}

void ZTavikBody::UpdateState()
{
    if (mRestOffsets.empty() || mRingParticles.empty())
        return;
    const size_t n = std::min(mRingParticles.size(), mRestOffsets.size());
    vec2 centre;
    vec2 velocity;
    for (size_t i = 0; i < n; ++i)
    {
        const ZParticle* particle = mRingParticles[i];
        centre += particle->mPosition;
        // The movement since the previous position stands for velocity, so the result is distance
        // per step, not per second.
        velocity += particle->mPosition - particle->mPrevPosition;
    }
    const float inverse = 1.0f / static_cast<float>(n);
    centre *= inverse;
    // Tested before mPosition is overwritten, because RestoreShape needs the last finite centre.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
    {
        RestoreShape();
        return;
    }
    mPosition = centre;
    mLinearVelocity = velocity * inverse;

    // An explicit turn (Rotate) since the last update wrote mRotation directly.
    if (mRotation != mWrittenRotation)
        mTotalRotation += static_cast<double>(mRotation) - static_cast<double>(mWrittenRotation);
    // The angle itself is wrapped for the sines: the total may be many turns.
    const double wrapped = std::remainder(mTotalRotation, kTwoPiPrecise);
    const float r = static_cast<float>(wrapped);
    const float cosR = std::cos(r);
    const float sinR = std::sin(r);
    // Measures how far each particle has turned past its rest direction, which is first rotated by
    // the known total; the mean is the turn since the last update. If the total is 0.1 and the
    // ring now stands at 0.15, the change is 0.05. Measuring from the total keeps the angles
    // small, away from the jump at half a turn that would spoil the mean.
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const vec2 u = Turn(mRestOffsets[i].Normalize(), cosR, sinR);
        const vec2 d = (mRingParticles[i]->mPosition - centre).Normalize();
        sum += std::atan2(Cross(u, d), u.Dot(d));
    }
    const double change = sum / static_cast<double>(n);
    mTotalRotation += change;
    mRotation = static_cast<float>(mTotalRotation);
    // Remembered so that the next update can tell a rotation written from outside from its own.
    mWrittenRotation = mRotation;
    mMeasuredRotation = static_cast<float>(std::remainder(mTotalRotation, kTwoPiPrecise));

    // The angular velocity is the turn per update with its sign reversed: a change of 0.05 gives
    // -0.05. Half a turn or more is folded to the other direction.
    float a = static_cast<float>(-change);
    if (std::fabs(a) >= kPi)
        a += a < 0.0f ? kTwoPi : -kTwoPi;
    // Adds up turning in both directions: 0.1 one way and 0.1 back count as 0.2.
    mAccumulatedTurn += std::fabs(a);
    mAngularVelocity = a;
}

void ZTavikBody::RestoreShape()
{
    // The flag limits the warning to one, however many updates end up here.
    if (!mReportedNotFinite)
    {
        mReportedNotFinite = true;
        gLog->Print(LOG_WARNING, "ZTavikBody: the centre is no longer finite; the ring goes back to its rest shape");
    }
    // Back to the built shape around the last finite centre, at rest, turned as it was.
    const float r = mMeasuredRotation;
    const float cosR = std::cos(r);
    const float sinR = std::sin(r);
    for (size_t i = 0; i < mRingParticles.size() && i < mRestOffsets.size(); ++i)
    {
        const vec2 offset = Turn(mRestOffsets[i], cosR, sinR);
        ZParticle* ring = mRingParticles[i];
        // Equal current and previous positions leave the particle without speed, since speed is
        // read from their difference.
        ring->mPosition = ring->mPrevPosition = mPosition + offset;
        const vec2 direction = offset.Normalize();
        for (size_t k = 0; k < mHairRings.size(); ++k)
        {
            if (i >= mHairRings[k].size())
                continue;
            // The same spacing as in Build: ring k = 0 of 3 with hair length 0.3 sits 0.1 outside
            // the radius.
            const float distance = mRadius + mHairLength * static_cast<float>(k + 1) / static_cast<float>(mHairRings.size());
            ZParticle* hair = mHairRings[k][i];
            hair->mPosition = hair->mPrevPosition = mPosition + direction * distance;
        }
    }
    mLinearVelocity = vec2();
    mAngularVelocity = 0.0f;
}

void ZTavikBody::DrawDebug()
{
    const vec4 targetColour(0.0f, 0.5f, 0.0f, 0.5f);
    for (size_t i = 0; i < mShapeTargets.size(); ++i)
    {
        const vec2& a = mShapeTargets[i].mTarget;
        const vec2& b = mShapeTargets[(i + 1) % mShapeTargets.size()].mTarget;
        gRender.DrawLine(a, b, targetColour);
        gRender.DrawLine(a, mPosition, targetColour);
    }
    // This line and the one to target 0 show how far the ring has turned from its targets.
    if (!mRingParticles.empty())
        gRender.DrawLine(mPosition, mRingParticles[0]->mPosition, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    if (!mShapeTargets.empty())
        gRender.DrawLine(mPosition, mShapeTargets[0].mTarget, vec4(0.0f, 0.5f, 0.0f, 1.0f));
    const vec2 size = mBoundingBox.GetSize();
    // The rectangle starts at the box's upper y and has a negative height: from y = 3 with height
    // -2 it covers 1 to 3.
    gRender.DrawRect(vec2(mBoundingBox.mMin.x, mBoundingBox.mMin.y + size.y), vec2(size.x, -size.y),
                     vec4(0.0f, 1.0f, 0.0f, 0.8f));
    ZBody::DrawDebug();
}

// Moves the previous position towards the current one, which leaves 1 - factor of the speed, hair
// included. With position 1.0, previous 0.6 and factor 0.25, the previous becomes 0.7 and the step
// shrinks from 0.4 to 0.3. Factor 0 changes nothing and 1 stops the particles.
void ZTavikBody::ReduceSpeed(float factor)
{
    for (ZParticle* particle : mParticles)
        particle->mPrevPosition += (particle->mPosition - particle->mPrevPosition) * factor;
}
