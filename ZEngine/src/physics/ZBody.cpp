/*
 * Steps a body through its particles, whose way from previous to current position is their
 * velocity. ApplyForces shifts positions; Integrate corrects them through shape targets,
 * constraints and springs, advances the particles, then has UpdateState and UpdateBounds read
 * centre, rotation, velocities and boxes back from them. The velocity methods therefore edit
 * previous positions. CaptureRestShape has to run once the particles are placed: without rest
 * offsets UpdateState changes nothing. The rest lists and convex parts refer to particles by
 * index, so the order must stay matched.
 */
#include "physics/ZBody.h"

#include "core/RegisterType.h"
#include "core/ZLog.h"
#include "math/MathUtils.h"
#include "math/vec4.h"
#include "physics/ZConstraint.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "render/ZRender.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZBody>("ZBody", &ZBody::Reflect);
    return true;
}();

constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
// Half of it on every side: the body's box reaches 0.125 beyond its particles.
constexpr float kBoxMargin = 0.25f;

// Counter-clockwise turn of v by r radians.
vec2 Turn(const vec2& v, float cosR, float sinR)
{
    return { v.x * cosR - v.y * sinR, v.x * sinR + v.y * cosR };
}

// Counter-clockwise angle from a to b.
float AngleBetween(const vec2& a, const vec2& b)
{
    // The result lies between -pi and pi and does not depend on the lengths, so neither vector has
    // to be normalised.
    return std::atan2(Cross(a, b), a.Dot(b));
}
} // namespace

ZMetaData* ZBody::GetMetaData() const
{
    return ::GetMetaData<ZBody>();
}

void ZBody::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZBody>().AddConstructor<ZBody>();
}

ZBody::~ZBody()
{
    // No world holds a body that goes, so nothing of it is stepped: its parts go at once.
    mWorld = nullptr;
    DeleteParts();
}

void ZBody::DeleteParts()
{
    // The world frees them, once its step (which may be reading them) has ended, after dropping the
    // contacts that point at them.
    if (mWorld)
        mWorld->DiscardParts(this, mParticles, mOutlineSprings, mConstraints);
    // Without a world this deletes everything; after DiscardParts it deals with whatever the lists
    // still hold.
    FreeParts(mParticles, mOutlineSprings, mConstraints);
    mLastFinitePositions.clear();
}

void ZBody::FreeParts(std::vector<ZParticle*>& particles, std::vector<ZSpring*>& springs,
                      std::vector<ZConstraint*>& constraints)
{
    for (ZParticle* particle : particles)
        delete particle;
    for (ZSpring* spring : springs)
        delete spring;
    for (ZConstraint* constraint : constraints)
        delete constraint;
    particles.clear();
    springs.clear();
    constraints.clear();
}

void ZBody::Clear()
{
    DeleteParts();
    ++mRebuildCount;
    mRestOffsets.clear();
    mRestDirections.clear();
    mShapeTargets.clear();
    mConvexParts.clear();
    mType = Dynamic;
    mGroup = "Solid";
    mMeasuredRotation = 0.0f;
    mRotation = 0.0f;
    mFreezeed = false;
    mCanSleep = true;
    mLinearVelocity = vec2();
    mAngularVelocity = 0.0f;
    mPosition = vec2();
    mRestAngle = 0.0f;
    mGravityScale = 1.0f;
    mOnPostIntegrate = nullptr;
    mOnApplyForces = nullptr;
}

// Every particle counts equally, whatever its mass.
vec2 ZBody::GetCentroid() const
{
    if (mParticles.empty())
        return vec2();
    vec2 sum;
    for (const ZParticle* particle : mParticles)
        sum += particle->mPosition;
    return sum / static_cast<float>(mParticles.size());
}

// Reads the turn from particle 0 alone, while UpdateState averages over the measured particles.
// The difference is not wrapped: a rest angle of 3 and a current angle of -3 give -6, the same
// direction as about 0.28.
float ZBody::GetShapeAngle() const
{
    if (mParticles.empty())
        return 0.0f;
    const vec2 direction = (mParticles[0]->mPosition - GetCentroid()).Normalize();
    return AngleBetween(vec2(0.0f, 1.0f), direction) - mRestAngle;
}

// Makes the present pose the one UpdateState measures as rotation 0. Entry i belongs to
// mParticles[i], so the shape has to be captured again when particles are reordered or replaced.
void ZBody::CaptureRestShape()
{
    mRestOffsets.clear();
    mRestDirections.clear();
    if (mParticles.empty())
    {
        mMeasuredRotation = 0.0f;
        return;
    }
    const vec2 centre = GetCentroid();
    for (const ZParticle* particle : mParticles)
        mRestOffsets.push_back(particle->mPosition - centre);
    for (const vec2& offset : mRestOffsets)
        mRestDirections.push_back(offset.Normalize());
    mRestAngle = AngleBetween(vec2(0.0f, 1.0f), mRestOffsets[0]);
}

// Lays the undeformed rest shape over the centre and rotation found by the last UpdateState. A
// target whose index is outside the rest shape keeps its old position.
void ZBody::UpdateShapeTargets()
{
    const float cosR = std::cos(mMeasuredRotation);
    const float sinR = std::sin(mMeasuredRotation);
    for (ZShapeTarget& target : mShapeTargets)
    {
        if (target.mIndex < 0 || static_cast<size_t>(target.mIndex) >= mRestOffsets.size())
            continue;
        target.mTarget = mPosition + Turn(mRestOffsets[static_cast<size_t>(target.mIndex)], cosR, sinR);
    }
}

void ZBody::UpdateState()
{
    if (mRestOffsets.empty())
        return;
    // A frozen body keeps its state, except a static one not driven by animation, which is still
    // measured.
    if (mFreezeed && !(mType == Static && !mDrivenByAnimation))
        return;
    const size_t count = mParticles.size();
    if (count == 0)
        return;

    vec2 centre;
    vec2 velocity;
    for (const ZParticle* particle : mParticles)
    {
        centre += particle->mPosition;
        velocity += particle->mPosition - particle->mPrevPosition;
    }
    const float inverseCount = 1.0f / static_cast<float>(count);
    centre *= inverseCount;
    // One NaN or infinite coordinate carries through the sum into the centre, so this test covers
    // every particle. Leaving before mPosition is written keeps the earlier centre for the
    // fallback in RestoreLastFiniteState.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
    {
        RestoreLastFiniteState();
        return;
    }
    mPosition = centre;
    mLinearVelocity = velocity * inverseCount;

    // Particles added after the rest shape was captured have no rest direction: they do not turn it.
    const size_t measured = std::min(count, mRestDirections.size());
    float sum = 0.0f;
    float reference = 0.0f;
    for (size_t i = 0; i < measured; ++i)
    {
        const vec2 direction = (mParticles[i]->mPosition - centre).Normalize();
        float angle = AngleBetween(mRestDirections[i], direction);
        // Angles near half a turn can fall on either side of the jump at pi. With 3.1 for the
        // first particle and -3.1 for the next, the second becomes 3.183 and the mean 3.142;
        // averaged unchanged they would give 0.
        if (i == 0)
            reference = angle;
        else if (std::fabs(angle - reference) > kPi && ((angle < 0.0f) != (reference < 0.0f)))
            angle += angle < 0.0f ? kTwoPi : -kTwoPi;
        sum += angle;
    }
    const float measuredRotation = sum / static_cast<float>(measured);
    mMeasuredRotation = measuredRotation;

    // Old minus new makes a clockwise turn positive, since mRotation counts counter-clockwise.
    // Going from 3.1 to -3.1 gives 6.2, which wraps to about -0.083: a small counter-clockwise
    // turn across the jump.
    float change = mRotation - measuredRotation;
    if (std::fabs(change) >= kPi)
        change += change < 0.0f ? kTwoPi : -kTwoPi;
    mAccumulatedTurn += std::fabs(change);
    mRotation = measuredRotation;
    mAngularVelocity = change;

    mLastFinitePositions.resize(count);
    for (size_t i = 0; i < count; ++i)
        mLastFinitePositions[i] = mParticles[i]->mPosition;
}

void ZBody::RestoreLastFiniteState()
{
    if (!mReportedNotFinite)
    {
        mReportedNotFinite = true;
        gLog->Print(LOG_WARNING, "ZBody: the centre is no longer finite; the body goes back to its previous positions");
    }
    const bool known = mLastFinitePositions.size() == mParticles.size();
    for (size_t i = 0; i < mParticles.size(); ++i)
    {
        // Saved positions match by index only while the particle count is the same. Otherwise the
        // unturned rest shape around mPosition is used, and a particle without a rest offset lands
        // on mPosition itself.
        const vec2 position = known ? mLastFinitePositions[i] : mPosition + (i < mRestOffsets.size() ? mRestOffsets[i] : vec2());
        mParticles[i]->mPosition = position;
        mParticles[i]->mPrevPosition = position;
    }
    mLinearVelocity = vec2();
    mAngularVelocity = 0.0f;
}

void ZBody::UpdateBounds()
{
    if (mParticles.empty())
    {
        mBoundingBox = ZBoundingBox();
        return;
    }
    ZBoundingBox box(mParticles[0]->mPosition, mParticles[0]->mPosition);
    for (const ZParticle* particle : mParticles)
        box.Expand(particle->mPosition);
    box.Inflate(kBoxMargin);
    mBoundingBox = box;
    // A single part takes the box of all particles without a second pass. Several parts each get
    // the box of their own indexes, which must be valid for mParticles.
    if (mConvexParts.size() == 1)
    {
        mConvexParts[0].mBox = box;
        return;
    }
    for (ZConvexPart& part : mConvexParts)
    {
        if (part.mIndices.empty())
            continue;
        const vec2& first = mParticles[static_cast<size_t>(part.mIndices[0])]->mPosition;
        ZBoundingBox partBox(first, first);
        for (int index : part.mIndices)
            partBox.Expand(mParticles[static_cast<size_t>(index)]->mPosition);
        partBox.Inflate(kBoxMargin);
        part.mBox = partBox;
    }
}

float ZBody::GetRotation() const
{
    return mRotation * -180.0f / kPi;
}

// Shifting both positions alike leaves their difference, the velocity, as it was. The threshold is
// a squared length: moves shorter than 0.001 are dropped, so many tiny ones do not add up. The
// boxes stay behind until the next UpdateBounds.
void ZBody::Move(const vec2& d)
{
    if (d.LengthSq() < 1e-6f)
        return;
    for (ZParticle* particle : mParticles)
    {
        particle->mPosition += d;
        particle->mPrevPosition += d;
    }
    mPosition += d;
    mFreezeed = false;
}

void ZBody::Translate(const vec2& d)
{
    if (d.LengthSq() < 1e-6f)
        return;
    for (ZParticle* particle : mParticles)
    {
        particle->mPosition += d;
        particle->mPrevPosition = particle->mPosition;
    }
    mPosition += d;
    mFreezeed = false;
}

void ZBody::Rotate(float degrees)
{
    if (std::fabs(degrees) < 1e-6f)
        return;
    // Clockwise degrees become counter-clockwise radians: 90 gives -pi / 2.
    const float r = degrees * kPi / -180.0f;
    const float cosR = std::cos(r);
    const float sinR = std::sin(r);
    for (ZParticle* particle : mParticles)
    {
        particle->mPosition = mPosition + Turn(particle->mPosition - mPosition, cosR, sinR);
        particle->mPrevPosition = particle->mPosition;
    }
    // Keeps the next UpdateState from taking a turn of up to half a circle for spin.
    mRotation += r;
    mFreezeed = false;
}

// Turning current and previous positions about the same centre turns each particle's velocity with
// the body and keeps its length. Unlike Rotate it leaves mFreezeed as it is.
void ZBody::RotateKeepingVelocity(float degrees)
{
    if (std::fabs(degrees) < 1e-6f)
        return;
    const float r = degrees * kPi / -180.0f;
    const float cosR = std::cos(r);
    const float sinR = std::sin(r);
    for (ZParticle* particle : mParticles)
    {
        particle->mPosition = mPosition + Turn(particle->mPosition - mPosition, cosR, sinR);
        particle->mPrevPosition = mPosition + Turn(particle->mPrevPosition - mPosition, cosR, sinR);
    }
    mRotation += r;
}

// Setting the previous position back by v raises the displacement by v without moving the body.
// mLinearVelocity follows at once, ahead of the next UpdateState.
void ZBody::AddLinearVelocity(const vec2& v)
{
    for (ZParticle* particle : mParticles)
        particle->mPrevPosition -= v;
    mLinearVelocity += v;
}

void ZBody::SubLinearVelocity(const vec2& v)
{
    for (ZParticle* particle : mParticles)
        particle->mPrevPosition += v;
    mLinearVelocity -= v;
}

void ZBody::AddAngularVelocity(float w)
{
    const vec2 c = mPosition;
    for (ZParticle* particle : mParticles)
    {
        const vec2 p = particle->mPrevPosition;
        // Turns the previous position counter-clockwise, to first order in w, which leaves a
        // clockwise displacement. With the centre at the origin, p = (1, 0) and w = 0.1, it
        // becomes (1, 0.1), so the particle gains (0, -0.1).
        particle->mPrevPosition = vec2(p.x - w * (p.y - c.y), p.y + w * (p.x - c.x));
    }
    mAngularVelocity += w;
}

void ZBody::SubAngularVelocity(float w)
{
    AddAngularVelocity(-w);
}

void ZBody::SetMass(float mass)
{
    // The relative comparison lets a mass that equals 1e-4 up to rounding count as massless too.
    const bool massless = mass < 1e-4f || std::fabs((mass - 1e-4f) / 1e-4f) < 1e-6f;
    mMass = massless ? 0.0f : mass;
    mInvMass = massless ? 0.0f : 1.0f / mass;
    if (mParticles.empty())
    {
        mInertia = 0.0f;
        mInvInertia = 0.0f;
        return;
    }
    const vec2 centre = GetCentroid();
    float total = 0.0f;
    for (const ZParticle* particle : mParticles)
        total += (particle->mPosition - centre).Length();
    // All particles on the centroid (or one particle): equal shares instead of 0/0.
    const bool equalShares = !(total > 1e-6f);
    for (ZParticle* particle : mParticles)
    {
        const float share = equalShares ? 1.0f / static_cast<float>(mParticles.size())
                                        : (particle->mPosition - centre).Length() / total;
        particle->mMass = mMass * share;
        particle->mInvMass = particle->mMass > 0.0f ? 1.0f / particle->mMass : 0.0f;
    }
    // Has to run while the particles carry their shares. For mass 2 and four corners at distance
    // r, each share is 0.5 and the inertia 2 r^2; after the loop below each particle holds 2, and
    // the same call would give 8 r^2.
    UpdateInertia();
    for (ZParticle* particle : mParticles)
    {
        particle->mMass = mMass;
        particle->mInvMass = mInvMass;
    }
}

void ZBody::UpdateInertia()
{
    const vec2 centre = GetCentroid();
    float inertia = 0.0f;
    // A fixed particle adds no inertia, though it still counts in the centroid.
    for (const ZParticle* particle : mParticles)
        inertia += (particle->mFixed ? 0.0f : particle->mMass) * (particle->mPosition - centre).LengthSq();
    mInertia = inertia;
    mInvInertia = inertia > 0.0f ? 1.0f / inertia : 0.0f;
}

// Needs the offsets from CaptureRestShape, with the particles in order along the outline. A unit
// square adds four triangles of 0.25 around the centroid to 1. Two particles give their distance;
// fewer give 0 and so a massless body.
void ZBody::SetMassFromArea()
{
    const size_t count = mRestOffsets.size();
    float area = 0.0f;
    if (count == 2)
        area = (mRestOffsets[1] - mRestOffsets[0]).Length();
    else if (count > 2)
    {
        // Half the cross product: the triangle area Heron's formula gives, without its NaN on slivers.
        for (size_t i = 0; i < count; ++i)
            area += std::fabs(Cross(mRestOffsets[i], mRestOffsets[(i + 1) % count])) * 0.5f;
    }
    SetMass(area);
}

bool ZBody::IsPointInside(const vec2& p) const
{
    for (const ZConvexPart& part : mConvexParts)
    {
        if (!part.mBox.Contains(p))
            continue;
        bool inside = false;
        const size_t n = part.mIndices.size();
        for (size_t i = 0; i < n; ++i)
        {
            const vec2& v = mParticles[static_cast<size_t>(part.mIndices[i])]->mPosition;
            const vec2& q = mParticles[static_cast<size_t>(part.mIndices[(i + n - 1) % n])]->mPosition;
            // Counts the outline crossings to the right of p; an odd number means inside. An edge
            // with q.y equal to v.y fails the first test, so the division never gets a zero
            // height.
            if ((p.y < q.y) != (p.y < v.y) && p.x < v.x + (p.y - v.y) * (q.x - v.x) / (q.y - v.y))
                inside = !inside;
        }
        if (inside)
            return true;
    }
    return false;
}

vec2 ZBody::GetClosestEdgePoint(const vec2& p, size_t* index, float* distanceSq) const
{
    vec2 best;
    float bestDistance = FLT_MAX;
    size_t bestIndex = 0;
    for (size_t i = 0; i < mOutlineSprings.size(); ++i)
    {
        const ZSpring* spring = mOutlineSprings[i];
        const vec2 candidate = ClosestPointOnSegment(spring->mA->mPosition, spring->mB->mPosition, p, true);
        const float distance = (candidate - p).LengthSq();
        // The first spring is taken whatever its distance; on a tie the earlier one stays.
        if (i == 0 || distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
            bestIndex = i;
        }
    }
    if (index)
        *index = bestIndex;
    if (distanceSq)
        *distanceSq = bestDistance;
    return best;
}

bool ZBody::GetClosestOutlinePoint(const vec2& p, vec2& out) const
{
    if (mOutlineSprings.empty())
        return false;
    out = GetClosestEdgePoint(p, nullptr, nullptr);
    return true;
}

bool ZBody::HasTag(int tag) const
{
    return std::find(mTags.begin(), mTags.end(), tag) != mTags.end();
}

void ZBody::AddTag(int tag)
{
    if (!HasTag(tag))
        mTags.push_back(tag);
}

void ZBody::RemoveTag(int tag)
{
    mTags.erase(std::remove(mTags.begin(), mTags.end(), tag), mTags.end());
}

void ZBody::ApplyForces()
{
    if (mFreezeed)
        return;
    if (mGravityEnabled && mType != Static && mWorld)
    {
        // Only the current position is shifted, so gravity also adds to the velocity. The shift is
        // subtracted: with positive strength and scale, particles move against the vector from
        // GetGravityDirection. Particles of mass 0 are passed over.
        const vec2 shift = mWorld->GetGravityDirection() * (mWorld->GetGravity() * mGravityScale);
        for (ZParticle* particle : mParticles)
        {
            if (particle->mMass > 0.0f)
                particle->mPosition -= shift;
        }
    }
    // Called on a copy: the hook may rebuild the body, which drops it.
    if (mOnApplyForces)
    {
        const std::function<void(ZBody*)> hook = mOnApplyForces;
        hook(this);
    }
}

void ZBody::Integrate(float step)
{
    if (mCanSleep && mFreezeed)
    {
        UpdateBounds();
        return;
    }
    if (mShapeMatching)
    {
        UpdateShapeTargets();
        for (const ZShapeTarget& target : mShapeTargets)
        {
            if (target.mIndex < 0 || static_cast<size_t>(target.mIndex) >= mParticles.size())
                continue;
            ZParticle* particle = mParticles[static_cast<size_t>(target.mIndex)];
            // Each particle goes a fixed fraction of the way: with a factor of 0.05 and a distance
            // of 2 it moves 0.1. The length test below avoids 0 / 0 for a particle already on its
            // target.
            const vec2 d = particle->mPosition - target.mTarget;
            const float length = d.Length();
            if (length > 1e-6f)
                particle->mPosition -= d / length * (mShapeMatchingFactor * length);
        }
    }
    for (ZConstraint* constraint : mConstraints)
        constraint->Update(step);
    for (ZSpring* spring : mOutlineSprings)
        spring->Update(step);
    for (ZParticle* particle : mParticles)
        particle->Integrate();
    // Has to follow the particles' own step, since it reads their finished positions; the hook
    // below then sees the new state and boxes.
    UpdateState();
    UpdateBounds();
    // Called on a copy, as the apply-forces hook.
    if (mOnPostIntegrate)
    {
        const std::function<void(ZBody*)> hook = mOnPostIntegrate;
        hook(this);
    }
}

void ZBody::DrawDebug()
{
    for (const ZSpring* spring : mOutlineSprings)
        gRender.DrawLine(spring->mA->mPosition, spring->mB->mPosition, vec4(0.5f, 0.5f, 0.5f, 0.5f));
    const vec4 centreColour = mFreezeed ? vec4(0.5f, 0.5f, 0.5f, 1.0f) : vec4(0.5f, 1.0f, 0.5f, 1.0f);
    gRender.FillRect(mPosition - vec2(0.05f, 0.05f), vec2(0.1f, 0.1f), centreColour);
    // Red is the body's up axis and blue its right axis: at r = 0 they end at (0, 0.5) and (0.5,
    // 0) from the centre.
    const float r = mMeasuredRotation;
    gRender.DrawLine(mPosition, mPosition + vec2(-std::sin(r), std::cos(r)) * 0.5f, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    gRender.DrawLine(mPosition, mPosition + vec2(std::cos(r), std::sin(r)) * 0.5f, vec4(0.0f, 0.0f, 1.0f, 1.0f));
}
