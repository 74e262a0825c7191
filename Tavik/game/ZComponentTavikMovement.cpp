// What the creature does to the world in every physics sub-step (called from its body's apply-forces
// hook, 480 times a second): the surface search, its own gravity bent toward what its spikes hold,
// the hair, rolling, anti-gravity, the grab-spike links and the grab wave; and the two impulses that
// go with it, jumping and throwing. All displacements are Verlet displacements per sub-step.
#include "game/ZComponentTavik.h"

#include "core/NotificationManager.h"
#include "core/ZKeepAlive.h"
#include "game/ZTavikBody.h"
#include "math/MathUtils.h"
#include "math/ZRay2D.h"
#include "physics/ZCollision.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <deque>

namespace
{
// Applies the creature's forces once per physics sub-step and gives the one-off pushes of a jump
// or throw. OnBodyApplyForces drives the pass: it finds the nearest surface, pulls the ring,
// updates the links, rolls, then runs ApplyAntiGravity and, if switched on, GrabWave. The surface
// point and near flag it stores are what IsCanJumpNow later reads, so a jump is judged by the
// latest sub-step. mWaveBodies is shared too: GrabWave fills it, the surface search and
// anti-gravity leave its bodies out, and ThrowConnectedBodies empties it. Particles gain speed by
// shifting either mPosition or mPrevPosition, since their difference is the velocity.
constexpr float kPi = 3.1415925f;

// A NaN fails both comparisons and passes through unchanged, so this limits ranges but does not
// filter bad numbers.
float Clamp(float v, float low, float high)
{
    return v < low ? low : (v > high ? high : v);
}

// True for the body of any creature, not just this one, and false for null, because dynamic_cast
// on a null pointer yields null.
bool IsCreatureBody(const ZBody* body)
{
    return dynamic_cast<const ZTavikBody*>(body) != nullptr;
}

// Callers use this as their last statement, since a handler may remove the component and no member
// should be touched afterwards. The flush makes the line visible before any handler runs.
void PrintAndPost(const char* name)
{
    std::printf("%s\n", name);
    std::fflush(stdout);
    NotificationManager::Instance().Notify(name);
}

// The free rays of one run between blocked or downward rays.
struct WaveGroup
{
    // mKey is the number of blocked rays counted before the run began, so two free rays share a
    // group exactly when no blocked ray lies between them. The angle limits start inverted so that
    // the first ray added sets both.
    std::vector<vec2> mPoints;
    int mKey = 0;
    float mMinAngle = FLT_MAX;
    // The lowest float, not the smallest positive one: a run wholly on the left has negative angles.
    float mMaxAngle = -FLT_MAX;
};

// A placed body that later ones can be arranged around. Each item serves four followers and then
// leaves the front of the queue, so bodies 2 to 5 gather round body 1 and bodies 6 to 9 round body
// 2.
struct ChainItem
{
    vec2 mPoint;
    float mSize = 0.0f;
    int mUsesLeft = 0;
};

// The group point nearest to p, first nearest in key order; null when there is none.
const WaveGroup* NearestGroup(const std::vector<WaveGroup>& groups, const vec2& p)
{
    // The result points into the caller's vector and is valid only while that vector is unchanged.
    // The strict comparison below keeps the earlier group on a tie.
    const WaveGroup* best = nullptr;
    float bestDistance = 0.0f;
    for (const WaveGroup& group : groups)
    {
        for (const vec2& point : group.mPoints)
        {
            const float d = (point - p).LengthSq();
            if (!best || d < bestDistance)
            {
                best = &group;
                bestDistance = d;
            }
        }
    }
    return best;
}
} // namespace

// Degrees from +y toward +x, signed by x: (1, 0) 90, (-1, 0) -90, (0, -1) 0.
float AngleFromUp(const vec2& v)
{
    const vec2 u = v.Normalize();
    const float sign = v.x < 0.0f ? -1.0f : (v.x > 0.0f ? 1.0f : 0.0f);
    // The clamp matters because rounding can leave u.y slightly above 1, where acos returns NaN.
    return std::acos(Clamp(u.y, -1.0f, 1.0f)) * 180.0f / kPi * sign;
}

void ZComponentTavik::OnBodyApplyForces()
{
    if (!mWorld)
        return;
    DropStaleLinks();
    ZTavikBody* B = mBody.get();
    const vec2 c = B->mPosition;
    const float R = B->mRadius;
    // Ring particles are taken to occupy the first N places of mParticles and hair the rest; the
    // loops below index by that split.
    const size_t N = B->mRingParticles.size();
    const vec2 g = mWorld->GetGravityDirection();
    const float G0 = mWorld->GetGravity();
    const float gs = mGravityScale;

    // Surface search: the nearest outline point of the bodies around the creature.
    mPointsBelow.clear();
    mPointsBelowSorted = false;
    ZBoundingBox box = B->mBoundingBox;
    box.Inflate(0.5f);
    ZBody* surface = nullptr;
    // The filter also collects mPointsBelow as it goes, so its rejections shape both results.
    // Bodies held by grab spikes or the wave are rejected, otherwise the creature could treat its
    // own load as ground.
    const bool found = mWorld->FindClosestBodyPoint(c, mClosestPoint, surface, [&](ZBody* X) {
        if (X == B || X->GetLayer() != B->GetLayer() || IsCreatureBody(X) || !X->mBoundingBox.Overlaps(box) ||
            X->HasTag(2) || X->HasTag(3) || mGrabSpikeCounts.count(X) || mWaveBodies.count(X))
            return false;
        vec2 p;
        if (X->GetClosestOutlinePoint(c, p) && p.y < c.y + 0.1f)
            mPointsBelow.push_back(p);
        return true;
    });

    // Near the surface: within reach (the squared distance against R + 0.2 itself) and not above.
    bool spikeHold = false;
    // With R = 0.5 the limit is 0.7, which gives a real reach of about 0.84 from the centre.
    if (!found || (mClosestPoint - c).LengthSq() >= R + 0.2f)
    {
        mNearSurface = false;
    }
    else
    {
        // Points up to half a radius above the centre still count, which admits walls and slight
        // overhangs but not ceilings.
        mNearSurface = mClosestPoint.y <= c.y + R / 2.0f;
        spikeHold = mNearSurface && mSpikesEnabled;
    }

    // Only matters with easy controls: while a dynamic body without tag 100 is held, a resting
    // creature falls back to plain gravity instead of being pulled to the surface.
    bool holding = false;
    if (mEasyControlsEnabled)
    {
        for (const auto& entry : mGrabSpikeCounts)
            holding = holding || (entry.first->mType == ZBody::Dynamic && !entry.first->HasTag(100));
        for (const ZTavikSpikeLink& link : mSpikeLinks)
            holding = holding || (link.mSlider.mBody->mType == ZBody::Dynamic && !link.mSlider.mBody->HasTag(100));
    }

    // Ring gravity.
    const bool moving = mMoveLeft || mMoveRight;
    // The ring is moved by minus G, so G points opposite to the pull.
    vec2 G = g * gs;
    if (spikeHold && moving)
    {
        // Blends a pull into the surface with a pull straight down, according to how hard the
        // creature moves and how far its centre is from the surface. With a wall on the right, n =
        // (-1, 0), gravity scale 1, direction 0.5 and t = 1, a is 0.5 and G is (-0.5, 0.5): half
        // into the wall, half down.
        const vec2 n = (c - mClosestPoint).Normalize();
        const float t = Clamp((c - mClosestPoint).Length() / R, 0.0f, 1.0f);
        const float a = std::fabs(mMovingDirection) * t;
        G = vec2(a * gs * n.x, a * gs * n.y + (1.0f - a) * std::fabs(gs));
    }
    for (size_t i = 0; i < N; ++i)
    {
        ZParticle* p = B->mRingParticles[i];
        vec2 d = G * G0;
        if (!spikeHold)
        {
            p->mPosition -= d;
        }
        else if (!moving)
        {
            if (mEasyControlsEnabled && !holding)
                d = (c - mClosestPoint).Normalize() * gs * G0;
            // At rest the whole ring is pulled, so the creature settles evenly against what its
            // spikes hold.
            p->mPosition -= d;
        }
        else if (G.Dot(p->mPosition - c) <= 0.0f)
        {
            p->mPosition -= d;
        }
    }

    UpdateSpikeLinks();

    // Hair gravity, without the creature's own scale.
    for (size_t i = N; i < B->mParticles.size(); ++i)
        B->mParticles[i]->mPrevPosition += g * G0;

    // Rolling: each ring particle steps toward (left) or away from (right) its counter-clockwise
    // neighbour, in ring order, so later particles see the earlier ones already moved.
    const float s = mMoveFactor * (mSqueezeEnabled ? mDownRotationSpeed : mRotationSpeed);
    // In the air without a spike hold, the movement keys do not turn the ring.
    const bool grounded = mTouching || spikeHold;
    if (mMoveLeft && grounded && N > 0)
    {
        for (size_t i = 0; i < N; ++i)
        {
            ZParticle* p = B->mParticles[i];
            const ZParticle* q = B->mParticles[(i + 1) % N];
            p->mPosition -= (p->mPosition - q->mPosition).Normalize() * s;
        }
    }
    if (mMoveRight && grounded && N > 0)
    {
        for (size_t i = 0; i < N; ++i)
        {
            ZParticle* p = B->mParticles[i];
            const ZParticle* q = B->mParticles[(i + 1) % N];
            p->mPosition += (p->mPosition - q->mPosition).Normalize() * s;
        }
    }

    // Runs even when the switch is off, because that branch is what puts other bodies' gravity
    // back to 1.
    ApplyAntiGravity();

    // The hair gains outward speed and, held by its radial springs, stands out.
    for (size_t i = N; i < B->mParticles.size(); ++i)
    {
        ZParticle* p = B->mParticles[i];
        p->mPrevPosition += (c - p->mPosition).Normalize() * mHairStiffness;
    }

    const float step = mWorld->GetStep();
    for (ZTavikGrabSpikeLink& link : mGrabSpikeLinks)
        link.mLink.Update(step);

    // Cleared before the switch is tested, so no old outline remains once the wave is off.
    mWaveOutline.clear();
    if (mGrabWaveEnabled)
        GrabWave();
}

// Rewrites the gravity scale of each non-creature body on this layer every sub-step, so a scale
// set elsewhere on such a body does not last.
void ZComponentTavik::ApplyAntiGravity()
{
    ZTavikBody* B = mBody.get();
    const vec2 c = B->mPosition;
    const float R = B->mRadius;
    for (ZBody* X : mWorld->mBodies)
    {
        if (X == B || X->GetLayer() != B->GetLayer() || IsCreatureBody(X))
            continue;
        if (!mAntiGravityEnabled)
        {
            X->mGravityScale = 1.0f;
            continue;
        }
        const float D = (X->mPosition - c).Length();
        // Starts at the largest float so that, if no edge distance is written, the body is not
        // taken for one the creature stands on.
        float q2 = FLT_MAX;
        X->GetClosestEdgePoint(c, nullptr, &q2);
        // Lifting the body underfoot would push the creature up with it, so a body centred below
        // the ring with an edge within R keeps normal gravity.
        const bool standingOn = X->mPosition.y <= c.y - R && q2 <= R * R;
        if (D >= mAntiGravityRadius || IsBodyConnected(X) || standingOn)
        {
            X->mGravityScale = 1.0f;
            continue;
        }
        // The scale runs from 0 at the rim to -mAntiGravityScale at the centre. With radius 4 and
        // scale 2, a body at distance 4 would get 0, at 2 it gets -1 and at 0 it gets -2.
        X->mGravityScale = mAntiGravityRadius > 0.0f ? mAntiGravityScale * (D - mAntiGravityRadius) / mAntiGravityRadius
                                                     : 1.0f;
        // A frozen body would not respond to its new scale.
        X->mFreezeed = false;
    }
}

void ZComponentTavik::GrabWave()
{
    ZTavikBody* B = mBody.get();
    const vec2 c = B->mPosition;
    const int L = B->GetLayer();

    ZBody* T = nullptr;
    if (!mWaveBodies.empty())
    {
        // A body already held stays the target, so the wave does not switch to another that comes
        // into range.
        T = mWaveBodies.begin()->first;
    }
    else
    {
        // There is no break, so among several candidates the last one in world order is taken.
        for (ZBody* X : mWorld->mBodies)
        {
            if (X != B && X->GetLayer() == L && !IsCreatureBody(X) && X->HasTag(5) && X->mType == ZBody::Dynamic &&
                (c - X->mPosition).Length() - mWaveRadius <= 0.0f)
                T = X;
        }
    }
    if (!T)
        return;

    // Free rays: 32 directions, the downward ones counted as blocked.
    mWaveMinAngle = FLT_MAX;
    mWaveMaxAngle = -FLT_MAX;
    std::vector<WaveGroup> groups;
    int k = 0;
    const bool holdingNothing = mWaveBodies.empty();
    // Returns true for bodies that block a ray. Tag 5 bodies are let through only while nothing is
    // held, so the candidate does not hide the space it is about to occupy.
    auto rayFilter = [&](ZBody* X) {
        return !(mWaveBodies.count(X) || (X->HasTag(5) && holdingNothing) || X->HasTag(3) || X->HasTag(4) || X == B);
    };
    float theta = 0.0f;
    for (int l = 0; l < 32; ++l, theta += 11.25f)
    {
        const float r = theta * kPi / 180.0f;
        const vec2 direction(std::cos(r), std::sin(r));
        // Rays 17 to 31, from 191.25 degrees on, point down and skip the ray cast.
        if (direction.y < 0.0f)
        {
            ++k;
            continue;
        }
        const ZBodyRayCastInfo hit = mWorld->RayCast(ZRay2D(c, direction), rayFilter, mWaveRadius);
        if (!hit.IsNull)
        {
            ++k;
            continue;
        }
        const float a = AngleFromUp(direction);
        mWaveMinAngle = std::min(mWaveMinAngle, a);
        mWaveMaxAngle = std::max(mWaveMaxAngle, a);
        const vec2 end = c + direction * mWaveRadius;
        mWaveOutline.push_back(end);
        // If ray 5 is blocked and its neighbours are free, rays 0 to 4 get key 0 and ray 6 opens a
        // new group with key 1.
        if (groups.empty() || groups.back().mKey != k)
        {
            groups.emplace_back();
            groups.back().mKey = k;
        }
        WaveGroup& group = groups.back();
        group.mPoints.push_back(end);
        group.mMinAngle = std::min(group.mMinAngle, a);
        group.mMaxAngle = std::max(group.mMaxAngle, a);
    }

    // Turning, in degrees of the creature's full rotation.
    const double rho = mBody->GetTotalRotation() * -180.0 / 3.14159265358979;
    // Uses the unwrapped rotation, so passing a full turn causes no jump of 360 degrees.
    const float deltaRho = static_cast<float>(rho - mWaveRotation);
    mWaveRotation = rho;

    // Capture happens only while nothing is held; later sub-steps steer the stored hold instead of
    // creating it again.
    if (T->mType == ZBody::Dynamic && mWaveBodies.empty())
    {
        const vec2 d = T->mPosition - c;
        const float r = static_cast<float>(std::remainder(rho, 360.0)) * kPi / 180.0f;
        ZTavikWaveHold hold;
        hold.mLocalOffset =
            vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)).Normalize() * mWaveRadius;
        hold.mBaseAngle = AngleFromUp(d);
        const vec2 size = T->mBoundingBox.GetSize();
        // A quarter of the shorter side, so a 2 by 1 body adds 0.25 to its distance from the
        // creature.
        hold.mRadiusAddition = std::min(size.x, size.y) * 0.25f;
        hold.mMass = T->mMass;
        mWaveBodies[T] = hold;
    }

    auto held = mWaveBodies.find(T);
    if (held != mWaveBodies.end())
    {
        T->mFreezeed = false;
        // With no free ray the previous target and velocity change are kept, though nothing is
        // applied because the function leaves further down.
        if (const WaveGroup* group = NearestGroup(groups, T->mPosition))
        {
            ZTavikWaveHold& H = held->second;
            H.mAngleOffset += deltaRho * mWaveInfluence;
            // The stored offset itself is cut back, not just the result. With base 30, offset 50
            // and an upper limit of 60, the offset becomes 30, so turning back takes effect at
            // once.
            if (H.mBaseAngle + H.mAngleOffset < group->mMinAngle)
                H.mAngleOffset = group->mMinAngle - H.mBaseAngle;
            else if (H.mBaseAngle + H.mAngleOffset > group->mMaxAngle)
                H.mAngleOffset = group->mMaxAngle - H.mBaseAngle;
            const float want = Clamp(H.mBaseAngle + H.mAngleOffset, group->mMinAngle, group->mMaxAngle);
            float cur = DirectionToAngle((T->mPosition - c).Normalize());
            // Brings the current angle within half a turn of the wanted one so the body takes the
            // short way. For 350 against 10, cur becomes -10, and the 5 percent step below leads
            // to -9.
            if (cur - want > 180.0f)
                cur -= 360.0f;
            if (cur - want < -180.0f)
                cur += 360.0f;
            const float a = (cur + (want - cur) * 0.05f) * kPi / 180.0f;
            const vec2 P = c + vec2(std::sin(a), std::cos(a)) * (mWaveRadius * mWaveBodyOffset + H.mRadiusAddition);
            const vec2 e = P - T->mPosition;
            // The cap limits speed when far away; nearer than that, the body moves just the
            // remaining distance and does not overshoot.
            const vec2 v = e.Normalize() * std::min(mWaveMaxSpeed, e.Length());
            H.mVelocity = v;
            H.mVelocityChange = v - T->mLinearVelocity;
            H.mTargetPoint = P;
            // The move is probed in pieces of 0.01, so a displacement of 0.05 gives five probes.
            H.mStepCount = v.Length() / 0.01f;
            // A body already at its target has no step (rather than 0/0).
            H.mStep = H.mStepCount > 0.0f ? e.Normalize() * 0.01f : vec2();
        }
    }

    if (groups.empty())
        return;
    std::deque<ChainItem> chain;
    bool first = true;
    for (auto& entry : mWaveBodies)
    {
        ZBody* Y = entry.first;
        ZTavikWaveHold& H = entry.second;
        if (!NearestGroup(groups, Y->mPosition))
            continue;
        vec2 target = H.mTargetPoint;
        if (first)
        {
            chain.push_back({ target, 4.0f * H.mRadiusAddition, 4 });
        }
        else
        {
            ChainItem& F = chain.front();
            // Keeps the body on its present side of the front item and sets the spacing from both
            // sizes. Two bodies with additions of 0.25 end up 4 * 0.25 + 0.25 = 1.25 apart.
            vec2 S = F.mPoint + (Y->mPosition - F.mPoint).Normalize() * (F.mSize + H.mRadiusAddition);
            const float least = H.mRadiusAddition + mWaveRadius * mWaveBodyOffset;
            // A follower may not come closer to the creature than the ring on which the first body
            // is carried.
            if ((S - c).Length() < least)
                S = c + (S - c).Normalize() * least;
            target = S;
            // Popping cannot leave the queue empty for the next body, as this one is pushed
            // straight after.
            if (--F.mUsesLeft <= 0)
                chain.pop_front();
            chain.push_back({ S, 4.0f * H.mRadiusAddition, 4 });
        }

        // Obstacle probe along the way to the target.
        bool probed = false;
        vec2 n;
        if (Y->GetLayer() == L && !IsCreatureBody(Y))
        {
            std::vector<ZContact> contacts;
            const int steps = first && H.mStepCount > 0.0f ? static_cast<int>(std::ceil(H.mStepCount)) : 1;
            for (int s = 1; s <= steps && !probed; ++s)
            {
                const vec2 offset = H.mStep * static_cast<float>(s);
                for (ZBody* X : mWorld->mBodies)
                {
                    if (X == Y || X->mType == ZBody::Sensor)
                        continue;
                    // The first contact ends the search, and its normal alone shapes the velocity
                    // below.
                    if (CollideBodiesWithOffsets(Y, &offset, X, nullptr, contacts) && !contacts.empty())
                    {
                        n = contacts.front().mNormal;
                        probed = true;
                        break;
                    }
                }
            }
        }
        // The first body keeps the change computed above when its path is clear; followers always
        // need one from their chain target.
        if (probed || !first || H.mStepCount <= 0.0f)
        {
            const vec2 e = target - Y->mPosition;
            const vec2 v = e.Normalize() * std::min(mWaveMaxSpeed, e.Length());
            H.mVelocity = v;
            H.mStepCount = v.Length() / 0.01f;
            H.mStep = e.Normalize() * 0.01f;
            const vec2 dv = v - Y->mLinearVelocity;
            // Removes 95 percent of the change along the contact normal so the body slides past. A
            // change of (1, -2) against normal (0, 1) becomes (1, -0.1); without a contact n is
            // zero and nothing is removed.
            H.mVelocityChange = dv - n * (n.Dot(dv) * 0.95f);
        }
        Y->AddLinearVelocity(H.mVelocityChange);
        // One percent per sub-step leaves under a hundredth of the spin after 480 of them, if
        // nothing else turns the body.
        Y->SubAngularVelocity(Y->mAngularVelocity * 0.01f);
        first = false;
    }
}

vec2 ZComponentTavik::GetJumpDirection() const
{
    // Both keys together cancel the sideways part.
    float x = (mMoveLeft && mMoveRight) ? 0.0f : mMovingDirection * (mSpikesEnabled ? 1.0f : 0.5f);
    float y = 1.0f;
    if (mSpikesEnabled)
    {
        // With spikes the jump stays within 45 degrees of straight up. Without them a full
        // direction of 1 gives (0.5, 1) before normalising, about 27 degrees off vertical.
        const float a = Clamp(std::atan2(1.0f, x) * 180.0f / kPi, 45.0f, 135.0f) * kPi / 180.0f;
        x = std::cos(a);
        y = std::sin(a);
    }
    return vec2(x, y).Normalize();
}

bool ZComponentTavik::IsCanJumpNow(const vec2& direction) const
{
    if (mJumpKey || mSqueezeEnabled)
        return false;
    const vec2 c = mBody->mPosition;
    for (const auto& entry : mGrabSpikeCounts)
    {
        // Any grab-spiked body below the centre blocks the jump, whereas the wave check further
        // down tolerates bodies up to 30 degrees below horizontal.
        if (-(entry.first->mPosition - c).Normalize().y > 0.0f)
            return false;
    }
    for (const auto& entry : mWaveBodies)
    {
        if (-(entry.first->mPosition - c).Normalize().y > 0.5f)
            return false;
    }
    const vec2 n = direction.Normalize();
    const vec2 s = mSpikesEnabled ? (mClosestPoint - c).Normalize() : vec2(0.0f, -1.0f);
    const float k = n.Dot(s);
    // The jump must lead away from the surface by more than a sliver. On a floor s is (0, -1):
    // straight up gives -1 and passes, while sideways gives 0 and is refused.
    return k <= 0.0f && std::fabs(k) > 0.01f && (mTouching || mNearSurface);
}

void ZComponentTavik::Jump(const vec2& direction)
{
    const vec2 n = direction.Normalize();
    if (!IsCanJumpNow(n))
        return;
    for (ZTavikSpikeLink& link : mSpikeLinks)
        link.mRamp = 0.0f;
    std::vector<ZParticle*>& particles = mBody->mParticles;
    if (particles.size() > 2)
    {
        // Only the first third of the particles is pushed, for example 30 of 90. Moving their
        // previous positions backwards adds speed along n; an impulse of 20 adds 0.05 per
        // sub-step.
        const size_t ring = std::max<size_t>(particles.size() / 3, 1);
        for (size_t i = 0; i < ring; ++i)
            particles[i]->mPrevPosition -= n * (mJumpImpulse * 0.0025f);
    }
    PrintAndPost("Tavik:Jump");
}

void ZComponentTavik::ThrowConnectedBodies()
{
    if (mWaveBodies.empty())
        return;
    // The switches below post; a handler may remove this component.
    const ptr<ZComponentTavik> keep = KeepAlive(this);
    const vec2 c = mBody->mPosition;
    vec2 sum;
    float count = 0.0f;
    for (auto& entry : mWaveBodies)
    {
        ZBody* Y = entry.first;
        const vec2 u = (Y->mPosition - c).Normalize();
        // A massless held body takes no push (the mass ratio would be infinite).
        const float ratio = Y->mMass > 0.0f ? mBody->mMass / Y->mMass : 0.0f;
        Y->AddLinearVelocity(u * (mExplodeImpulse * ratio));
        sum += u;
        count += 1.0f;
    }
    // The early return guarantees at least one body, so count is not zero here.
    const vec2 m = (sum / count).Normalize();
    // Subtracting this from the previous positions drives the ring away from the average throw
    // direction.
    const vec2 recoil = -m * mExplodeResponseImpulse;
    for (ZParticle* particle : mBody->mRingParticles)
        particle->mPrevPosition -= recoil;
    // Emptied before the switches post, so their handlers already find nothing held.
    mGrabSpikeCounts.clear();
    mGrabSpikeLinks.clear();
    mWaveBodies.clear();
    SetGrabSpikesEnabled(false);
    SetGrabWaveEnabled(false);
    PrintAndPost("Tavik:ThrowConnectedBodies");
}
