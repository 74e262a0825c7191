/*
 * Builds the contacts of a body pair and hands them to the callbacks that solve them. Collect runs
 * the group pair's test and lets the listeners veto contacts; its result fills a new set or
 * replaces the contents of an existing one through Merge. Prepare must run before Solve, since the
 * callbacks share the impulses stored in each contact.
 */
#include "physics/ZContactHandler.h"

#include "core/ZCallOut.h"
#include "physics/ZBody.h"
#include "physics/ZContactListener.h"
#include "physics/ZGroupPairCallbacks.h"
#include "physics/ZPhysicsWorld.h"

#include <cmath>

ZContactHandler::ZContactHandler(ZBody* a, ZBody* b) : mBodyA(a), mBodyB(b)
{
    mCallbacks = Collect(a, b, mContacts);
    // Geometric mean of the two: 0.4 and 0.9 give 0.6, and a body with zero friction makes the
    // pair frictionless.
    mFriction = std::sqrt(a->mFriction * b->mFriction);
    mTouched = true;
    Adopt();
}

ZGroupPairCallbacks* ZContactHandler::Collect(ZBody* a, ZBody* b, std::vector<ZContact>& contacts)
{
    contacts.clear();
    ZPhysicsWorld* world = a->GetWorld();
    if (!world)
        return nullptr;
    ZGroupPairCallbacks& callbacks = world->GetCollisionTest(a->mGroup, b->mGroup);
    if (!callbacks.mCollisionTest || !callbacks.mCollisionTest(a, b, contacts))
    {
        contacts.clear();
        // An unset or failed test still returns the record; null comes back just for a body
        // without a world.
        return &callbacks;
    }
    size_t kept = 0;
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        ZContact& contact = contacts[i];
        if (a->mContactListener)
        {
            a->mContactListener->OnContact(contact);
            ZReportCallOut(ZCallOutKind::Contact, nullptr, 0, &contact);
        }
        if (b->mContactListener)
        {
            b->mContactListener->OnContact(contact);
            ZReportCallOut(ZCallOutKind::Contact, nullptr, 0, &contact);
        }
        // Tested after both listeners, so b's listener also sees a contact that a's has disabled.
        if (contact.mIgnore)
            continue;
        // Compacts in place, keeping the order: if contact 1 of 0..3 is ignored, 2 moves to slot
        // 1, 3 to slot 2, and kept ends at 3.
        if (kept != i)
            contacts[kept] = contact;
        ++kept;
    }
    contacts.resize(kept);
    return &callbacks;
}

void ZContactHandler::Merge(std::vector<ZContact>& contacts)
{
    // Warm start: a contact with the same features as an old one (the first such) takes over its
    // accumulated impulses; any other keeps what the test gave it.
    for (ZContact& contact : contacts)
        for (const ZContact& old : mContacts)
            if (old.mEdgeParticle1 == contact.mEdgeParticle1 && old.mEdgeParticle2 == contact.mEdgeParticle2 &&
                old.mVertexParticle == contact.mVertexParticle)
            {
                contact.mNormalImpulse = old.mNormalImpulse;
                contact.mTangentImpulse = old.mTangentImpulse;
                contact.mReservedImpulse = old.mReservedImpulse;
                break;
            }
    mContacts.assign(contacts.begin(), contacts.end());
    mTouched = true;
    Adopt();
}

void ZContactHandler::Adopt()
{
    for (ZContact& contact : mContacts)
        contact.mHandler = this;
}

void ZContactHandler::Prepare()
{
    for (ZContact& contact : mContacts)
    {
        contact.mHandler = this;
        if (mCallbacks && mCallbacks->mPrepare)
            mCallbacks->mPrepare(contact, *this);
    }
}

void ZContactHandler::Solve()
{
    for (ZContact& contact : mContacts)
    {
        contact.mHandler = this;
        if (mCallbacks && mCallbacks->mSolve)
            mCallbacks->mSolve(contact, *this);
        // Set even when the pair has no solve callback.
        contact.mResolved = true;
    }
}
