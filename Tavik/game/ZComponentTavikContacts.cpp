// How the creature touches the world: its own collision test and contact solver for ring particles
// against solid bodies (installed world-wide for the groups "Solid" and "Tavik"), its contact
// listener (ground, walls switching spikes on, spike and grab-spike links), the upkeep of the links,
// and dropping what it holds. Links keep raw particle and body pointers; they go when their body
// leaves the world or drops its particles, when the switches go off, on throw and on reset.
#include "game/ZComponentTavik.h"

#include "core/NotificationManager.h"
#include "core/ZKeepAlive.h"
#include "game/ZTavikBody.h"
#include "physics/ZContactHandler.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"

#include <algorithm>
#include <cmath>

// Called for the creature's contacts during the step. It records the contact, notes ground under
// the creature, may switch spikes on at a wall, and ties the touching particle to the other body
// with a spike or grab spike. The order matters: a particle that already holds a body leaves
// early, before ground and walls are looked at.
void ZComponentTavik::OnContact(ZContact& contact)
{
    // "Tavik:SpikesEnabled" goes out from here, inside the step; its handler may remove this component.
    const ptr<ZComponentTavik> keep = KeepAlive(this);
    ZTavikBody* B = mBody.get();
    ZBody* other = contact.GetOtherBody(B);
    if (!other)
        return;
    ZParticle* v = contact.mVertexParticle;
    // Bodies held by the wave are kept out of the contact record.
    if (!mWaveBodies.count(other))
    {
        ContactsOfBody& entry = mContactsByBody[other];
        entry.mContacts.push_back(contact);
        entry.mTouched = true;
    }
    other->mFreezeed = false;
    // Held bodies do not push back on the particles that hold them.
    for (const ZTavikGrabSpikeLink& link : mGrabSpikeLinks)
    {
        if (link.mLink.mPoint == v)
        {
            contact.Disable();
            return;
        }
    }
    const bool present = mGrabSpikeCounts.count(other) != 0;
    // Ground is a contact lower than the body's centre. Held bodies do not count, or the creature
    // could stand on what it carries, and neither do bodies tagged 3.
    if (!mTouching && contact.mPoint.y < B->mPosition.y && !present && !other->HasTag(3))
        mTouching = true;

    // Walls switch spikes on, unless something tagged 4 is touched.
    bool blocked = false;
    // All of the creature's contacts are searched, since the body tagged 4 may be touched
    // elsewhere than at this contact.
    if (mWorld)
        mWorld->ForEachContact(B, [&](ZContact& c) {
            ZBody* o = c.GetOtherBody(B);
            blocked = blocked || (o && o->HasTag(4));
        });
    const vec2 n = contact.mNormal.Normalize();
    // A wall is a surface whose normal lies within 30 degrees of horizontal: (0.9, 0.44) counts,
    // (0.8, 0.6) does not.
    if (!blocked && !other->HasTag(4) && std::fabs(n.y) < 0.5f)
        EnableSpikes(true);

    // The flag is read after the wall test above, so the contact that switches spikes on can
    // already make a link.
    if (v && mSpikesEnabled && !other->HasTag(2) && !other->HasTag(3) && mSpikeLinks.size() <= B->mRingParticles.size())
    {
        // One spike per particle; a second link would pull the same particle twice.
        const bool linked = std::any_of(mSpikeLinks.begin(), mSpikeLinks.end(),
                                        [v](const ZTavikSpikeLink& link) { return link.mSlider.mPoint == v; });
        if (!linked)
        {
            const vec2 l = (v->mPosition - B->mPosition).Normalize();
            // The normal has to face the creature. For a particle straight below the centre, l is
            // (0, -1), and a floor normal of (0, 1) gives -1. Zero friction, possible while
            // squeezed, makes no spike.
            if (contact.mNormal.Dot(l) < 0.0f && ContactFriction(v) > 0.0f)
                mSpikeLinks.push_back({ ZEdgePointSlider(v, other, 0.0f, 0.05f), 1.0f });
        }
    }

    // Only dynamic bodies can be held, and the link needs both ends of an edge to tie to.
    if (v && contact.mEdgeParticle1 && contact.mEdgeParticle2 && other->mType == ZBody::Dynamic &&
        mGrabSpikesEnabled && !other->HasTag(1))
    {
        auto count = mGrabSpikeCounts.find(other);
        // Limits each body to ten grab spikes: at nine a tenth is still made, at ten the method
        // returns.
        if (count != mGrabSpikeCounts.end() && count->second > 9)
            return;
        if (mGrabSpikeLinks.size() <= B->mRingParticles.size())
        {
            // The rebuild count is stored so that DropStaleLinks can tell when the two edge
            // particles have been replaced. A particle that already has a grab spike returned near
            // the top, so none is linked twice.
            mGrabSpikeLinks.push_back({ ZEdgePointDistance(v, contact.mEdgeParticle1, contact.mEdgeParticle2, 0.0f, 0.05f),
                                        other, other->GetRebuildCount() });
            ++mGrabSpikeCounts[other];
        }
    }
}

// Runs after the body is integrated and clears what the previous contacts left, so that OnContact
// gathers it afresh. Then it decides whether surfaces still touched switch the spikes off.
void ZComponentTavik::OnBodyIntegrated(ZBody* /*body*/)
{
    mTouching = false;
    for (auto& entry : mContactsByBody)
    {
        // The entries stay in the map and only their lists are emptied, which saves allocating
        // them again.
        entry.second.mTouched = false;
        entry.second.mContacts.clear();
    }
    if (!mWorld)
        return;
    ZTavikBody* B = mBody.get();
    bool tag3 = false;
    bool tag4 = false;
    mWorld->ForEachContact(B, [&](ZContact& c) {
        ZBody* o = c.GetOtherBody(B);
        if (!o)
            return;
        tag3 = tag3 || o->HasTag(3);
        tag4 = tag4 || o->HasTag(4);
    });
    // Tag 4 switches spikes off at once; tag 3 does so only when the closest point is well above
    // or below the centre. With radius 1, a height difference of 0.8 does, 0.7 does not.
    if (tag4 || (tag3 && std::fabs(mClosestPoint.y - B->mPosition.y) > 0.75f * B->mRadius))
        EnableSpikes(false);
}

// Makes a contact for each ring particle inside the solid body, with the normal pointing the
// shortest way out. Returns whether any contact was added to out.
bool ZComponentTavik::CollideWithSolid(ZBody* a, ZBody* b, std::vector<ZContact>& out)
{
    // The pair may arrive in either order, so the groups decide which body is which.
    ZBody* T = a->mGroup == "Tavik" ? a : b;
    ZBody* S = a->mGroup == "Solid" ? a : b;
    if (T->mParticles.size() < 3)
        return false;
    const vec2 k = T->GetCentroid();
    // Only the first third of the particles, the ring, is tested: of 60 particles, the first 20.
    // Hair passes through solids.
    const size_t ring = std::max<size_t>(T->mParticles.size() / 3, 1);
    bool made = false;
    for (size_t i = 0; i < ring; ++i)
    {
        ZParticle* q = T->mParticles[i];
        const vec2& qp = q->mPosition;
        // The cheap box test comes first and spares most particles the full outline test.
        if (!S->mBoundingBox.Contains(qp) || !S->IsPointInside(qp))
            continue;
        size_t edge = 0;
        float distanceSq = 0.0f;
        const vec2 p = S->GetClosestEdgePoint(qp, &edge, &distanceSq);
        // The way out has to lead back towards the creature's centre. A particle 1 below the
        // centre with its exit 0.1 above it gives -0.1 and is kept; an exit further down would
        // drag the creature through the solid.
        if ((qp - k).Dot(p - qp) >= 0.0f || edge >= S->mOutlineSprings.size())
            continue;
        const float depth = std::sqrt(distanceSq);
        // Written as a negation so that NaN is refused along with zero, before the division by
        // depth.
        if (!(depth > 0.0f))
            continue;
        ZContact contact;
        contact.mNormal = (p - qp) / depth;
        // Inside an edge the way out is the edge's normal. Computed from p - q it would carry the
        // rounding of p, which on a long edge far from the origin swamps a shallow depth.
        const ZParticle* a = S->mOutlineSprings[edge]->mA;
        const ZParticle* b = S->mOutlineSprings[edge]->mB;
        // Here a and b are the ends of the edge and hide the two body parameters.
        const vec2 along = b->mPosition - a->mPosition;
        const float lengthSq = along.LengthSq();
        if (lengthSq > 0.0f)
        {
            const float t = along.Dot(p - a->mPosition) / lengthSq;
            // Near a corner the closest point has no single edge normal, so the direction from the
            // particle to that point stays.
            if (t > 1e-3f && t < 1.0f - 1e-3f)
            {
                const vec2 perpendicular = vec2(-along.y, along.x).Normalize();
                // The perpendicular may point either way; it is flipped to lead out of the solid.
                contact.mNormal = perpendicular.Dot(p - qp) < 0.0f ? -perpendicular : perpendicular;
            }
        }
        contact.mNoCollision = false;
        // The creature is put in as body A whatever the order of the arguments; SolveSolidContact
        // relies on it.
        contact.mBodyA = T;
        contact.mBodyB = S;
        contact.mEdgeParticle1 = S->mOutlineSprings[edge]->mA;
        contact.mEdgeParticle2 = S->mOutlineSprings[edge]->mB;
        contact.mVertexParticle = q;
        contact.mDepth = depth;
        contact.mPoint = qp;
        out.push_back(contact);
        made = true;
    }
    return made;
}

// Solves one contact in two stages. First it pushes particle and edge apart by the full depth,
// shared by mass; then it changes their positions once more to cancel the approach speed and slow
// the sliding. A mass of zero means the particle cannot be moved.
void ZComponentTavik::SolveSolidContact(ZContact& contact, ZContactHandler& /*handler*/)
{
    // The solver is static and serves all creatures, so the component is found through the body's
    // owner pointer, which is null once the component is destroyed.
    ZTavikBody* creature = dynamic_cast<ZTavikBody*>(contact.mBodyA);
    ZComponentTavik* self = creature ? static_cast<ZComponentTavik*>(creature->mOwnerPointer) : nullptr;
    if (!self)
        return;
    ZParticle* e0 = contact.mEdgeParticle1;
    ZParticle* e1 = contact.mEdgeParticle2;
    ZParticle* v = contact.mVertexParticle;
    if (!e0 || !e1 || !v)
        return;
    const float m0 = e0->mMass;
    const float m1 = e1->mMass;
    const float mv = v->mMass;
    const float d = contact.mDepth;
    vec2 n = contact.mNormal;
    bool snapped = false;
    // Nearly axis-aligned normals are straightened: (0.03, 0.9995) becomes (0, 1), so an almost
    // flat floor does not push the creature sideways.
    if (std::fabs(n.x) < 0.05f)
    {
        n.x = 0.0f;
        snapped = true;
    }
    if (std::fabs(n.y) < 0.05f)
    {
        n.y = 0.0f;
        snapped = true;
    }
    if (snapped)
        n = n.Normalize();

    // The vertex's place along the edge: the middle of a degenerate edge, never beyond its ends.
    const vec2 edge = e1->mPosition - e0->mPosition;
    const float lengthSq = edge.LengthSq();
    float t = lengthSq > 0.0f ? edge.Dot(v->mPosition - e0->mPosition) / lengthSq : 0.5f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);

    // One immovable end makes the whole edge count as immovable.
    const float me = (m0 != 0.0f && m1 != 0.0f) ? m0 + m1 : 0.0f;
    float dv = 0.0f;
    float de = 0.0f;
    if (mv == 0.0f)
        de = d;
    else if (me == 0.0f)
        dv = d;
    else
    {
        // The lighter side moves further: with depth 0.3, edge mass 2 and particle mass 1, the
        // particle moves 0.2 and the edge 0.1.
        dv = d * me / (me + mv);
        de = d * mv / (me + mv);
    }
    // Taken before the pushes below so that they cannot affect it. The edge's speed is the plain
    // mean of its two ends.
    const vec2 r = v->GetVelocity() - (e0->GetVelocity() + e1->GetVelocity()) * 0.5f;

    if (mv != 0.0f)
        v->Move(n * dv);
    // Each end moves by how near the particle is to it: at t = 0.25 the first end takes three
    // quarters.
    if (m0 != 0.0f)
        e0->Move(-(n * ((1.0f - t) * de)));
    if (m1 != 0.0f)
        e1->Move(-(n * (t * de)));

    const float vn = r.Dot(n);
    // Already separating, so the push alone is enough; an impulse would pull the two back
    // together.
    if (vn > 0.0001f)
        return;
    const float iv = mv != 0.0f ? 1.0f / mv : 0.0f;
    const float ie = me != 0.0f ? 1.0f / me : 0.0f;
    // Both sides are immovable, and the divisions below would be by zero.
    if (iv + ie <= 0.0f)
        return;
    const float f = self->ContactFriction(v);
    const float fo = contact.mBodyB ? contact.mBodyB->mFriction : 0.0f;
    const vec2 tangent(-n.y, n.x);
    // Just enough to cancel the approach: at -0.2 against an immovable edge, the particle gains
    // 0.2 along the normal, with no bounce.
    const float jn = -vn / (ie + iv);
    // The two frictions combine as a geometric mean, so 0.5 and 0.5 remove half of the sliding
    // speed. The max keeps a negative product out of the square root.
    const float jt = r.Dot(tangent) * std::sqrt(std::max(f * fo, 0.0f)) / (ie + iv);
    // Only the current position changes, so in position-based integration the shift acts as a
    // change of velocity.
    if (mv != 0.0f)
        v->mPosition += n * (jn / mv) - tangent * (jt / mv);
    if (me != 0.0f)
    {
        const vec2 impulse = n * (jn / me) - tangent * (jt / me);
        e0->mPosition -= impulse * (1.0f - t);
        e1->mPosition -= impulse * t;
    }
}

// Friction of one creature particle. Outside a squeeze it is the default value; in a squeeze it
// fades with the particle's angle from the foremost point below.
float ZComponentTavik::ContactFriction(ZParticle* particle)
{
    float f = mSqueezeEnabled ? mFrictionOnDown : mFrictionDefault;
    if (!mSqueezeEnabled || mPointsBelow.empty() || !particle)
        return f;
    const vec2 c = mBody->mPosition;
    if (!mPointsBelowSorted)
    {
        const bool moving = mMoveLeft || mMoveRight;
        const float sign = mMovingDirection < 0.0f ? -1.0f : (mMovingDirection > 0.0f ? 1.0f : 0.0f);
        // The leading point is the one furthest in the direction of movement, or the lowest when
        // standing still.
        const vec2 w = moving ? vec2(sign, 0.0f) : vec2(0.0f, -1.0f);
        std::stable_sort(mPointsBelow.begin(), mPointsBelow.end(),
                         [&w](const vec2& a, const vec2& b) { return w.Dot(a) > w.Dot(b); });
        mPointsBelowSorted = true;
    }
    const vec2 a = (mPointsBelow.front() - c).Normalize();
    const vec2 b = (particle->mPosition - c).Normalize();
    const float k = a.Dot(b);
    // Within 60 degrees of the leading point friction is full. Beyond that it falls: k = 0.25
    // halves it, so 0.1 becomes 0.05, and at 90 degrees or more it is zero.
    if (k < 0.5f)
        f *= std::max(1.0f - 2.0f * std::fabs(k - 0.5f), 0.0f);
    return f;
}

// Drops spikes that no longer point at the nearest surface, then sets the strength of the rest and
// updates them.
void ZComponentTavik::UpdateSpikeLinks()
{
    if (mSpikeLinks.empty() || !mWorld)
        return;
    const vec2 c = mBody->mPosition;
    const float R = mBody->mRadius;
    const vec2 s = (mClosestPoint - c).Normalize();
    mSpikeLinks.erase(std::remove_if(mSpikeLinks.begin(), mSpikeLinks.end(),
                                     [&](const ZTavikSpikeLink& link) {
                                         const vec2& p = link.mSlider.mPoint->mPosition;
                                         // Particles near the top let go: with radius 1, those
                                         // more than 0.9 above the centre.
                                         if (p.y > c.y + R - 0.1f)
                                             return true;
                                         const vec2 u = (p - c).Normalize();
                                         // Also dropped are spikes over 60 degrees away from the
                                         // nearest surface, and weak ones, such as just after a
                                         // jump, that have already stretched beyond 0.1.
                                         return s.Dot(u) < 0.5f ||
                                                (link.mRamp < 0.5f && link.mSlider.mCurrentDistance > 0.1f);
                                     }),
                      mSpikeLinks.end());
    if (mSpikeLinks.empty())
        return;
    // Dividing by the number of spikes keeps the total pull bounded: ten fully ramped spikes aimed
    // straight at the surface get 0.05 each.
    const float K = static_cast<float>(mSpikeLinks.size());
    // With a step of 0.02 the ramp grows by 0.005 per call, so going from 0 to 1 takes 200 calls.
    const float delta = mWorld->GetStep() / 4.0f;
    for (ZTavikSpikeLink& link : mSpikeLinks)
    {
        const vec2 u = (link.mSlider.mPoint->mPosition - c).Normalize();
        link.mRamp = std::min(std::max(link.mRamp + delta, 0.0f), 1.0f);
        link.mSlider.mStiffness = link.mRamp * s.Dot(u) * 0.5f / K;
        link.mSlider.Update(mWorld->GetStep());
    }
}

void ZComponentTavik::DropStaleLinks()
{
    // A grab spike ties to two particles of the held body; a body that rebuilt has new ones.
    for (size_t i = mGrabSpikeLinks.size(); i-- > 0;)
    {
        // Going backwards means that erasing a link shifts only those already checked.
        ZTavikGrabSpikeLink& link = mGrabSpikeLinks[i];
        if (link.mBody->GetRebuildCount() == link.mRebuildCount)
            continue;
        auto count = mGrabSpikeCounts.find(link.mBody);
        // The entry goes at zero, because OnContact and IsBodyConnected take its mere presence to
        // mean that the body is held.
        if (count != mGrabSpikeCounts.end() && --count->second <= 0)
            mGrabSpikeCounts.erase(count);
        mGrabSpikeLinks.erase(mGrabSpikeLinks.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Leaves mGrabSpikeCounts alone; the caller has to erase the body's entry, as OnEntityRemoving
// does.
void ZComponentTavik::DropLinksOfBody(ZBody* body)
{
    mSpikeLinks.erase(std::remove_if(mSpikeLinks.begin(), mSpikeLinks.end(),
                                     [body](const ZTavikSpikeLink& link) { return link.mSlider.mBody == body; }),
                      mSpikeLinks.end());
    mGrabSpikeLinks.erase(std::remove_if(mGrabSpikeLinks.begin(), mGrabSpikeLinks.end(),
                                         [body](const ZTavikGrabSpikeLink& link) {
                                             return link.mBody == body;
                                         }),
                          mGrabSpikeLinks.end());
}

void ZComponentTavik::OnEntityRemoving(ZPhysicsWorldEntity* entity)
{
    ZBody* X = dynamic_cast<ZBody*>(entity);
    if (!X)
        return;
    // Every raw pointer to the body goes now, since it may not outlive its removal from the world.
    DropLinksOfBody(X);
    mWaveBodies.erase(X);
    mGrabSpikeCounts.erase(X);
    mContactsByBody.erase(X);
    if (!mWaveBodies.empty())
        return;
    if (mGrabWaveEnabled)
        SetGrabWaveEnabled(false);
    NotificationManager::Instance().Notify("Tavik:LastWaveConnectedBodyLost");
}

void ZComponentTavik::DropConnected(ZBody* body)
{
    if (!body)
        return;
    // The notification below may lead a handler to release this component in the middle of the
    // call.
    const ptr<ZComponentTavik> keep = KeepAlive(this);
    if (mGrabSpikesEnabled)
    {
        mGrabSpikeCounts.erase(body);
        mGrabSpikeLinks.erase(std::remove_if(mGrabSpikeLinks.begin(), mGrabSpikeLinks.end(),
                                             [body](const ZTavikGrabSpikeLink& link) {
                                                 return link.mBody == body;
                                             }),
                              mGrabSpikeLinks.end());
    }
    if (mGrabWaveEnabled)
    {
        mWaveBodies.erase(body);
        if (mWaveBodies.empty())
        {
            // The wave is switched off first, so handlers of the second notification already find
            // it disabled.
            SetGrabWaveEnabled(false);
            NotificationManager::Instance().Notify("Tavik:LastWaveConnectedBodyLost");
        }
    }
    if (mSpikesEnabled)
        mSpikeLinks.erase(std::remove_if(mSpikeLinks.begin(), mSpikeLinks.end(),
                                         [body](const ZTavikSpikeLink& link) { return link.mSlider.mBody == body; }),
                          mSpikeLinks.end());
}

void ZComponentTavik::DropAllConnected()
{
    const ptr<ZComponentTavik> keep = KeepAlive(this);
    // The switches drop the links themselves and announce the change, so nothing is left to clear
    // here.
    SetGrabSpikesEnabled(false);
    EnableSpikes(false);
}

bool ZComponentTavik::IsBodyConnected(ZBody* body) const
{
    if (!body)
        return false;
    // Two quick lookups come before the walk over the spike links, which have no count per body.
    if (mGrabSpikeCounts.count(body) || mWaveBodies.count(body))
        return true;
    return std::any_of(mSpikeLinks.begin(), mSpikeLinks.end(),
                       [body](const ZTavikSpikeLink& link) { return link.mSlider.mBody == body; });
}

bool ZComponentTavik::IsAnyBodyConnected() const
{
    // Unlike IsBodyConnected, this ignores plain spikes: clinging to a surface is not holding a
    // body.
    return (!mGrabSpikeLinks.empty() && !mGrabSpikeCounts.empty()) || !mWaveBodies.empty();
}
