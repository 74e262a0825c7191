#include "physics/ZContactHandler.h"

#include "physics/ZBody.h"
#include "physics/ZContactListener.h"
#include "physics/ZGroupPairCallbacks.h"
#include "physics/ZPhysicsWorld.h"

#include <cmath>

ZContactHandler::ZContactHandler(ZBody* a, ZBody* b) : mBodyA(a), mBodyB(b)
{
    mCallbacks = Collect(a, b, mContacts);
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
        return &callbacks;
    }
    size_t kept = 0;
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        ZContact& contact = contacts[i];
        if (a->mContactListener)
            a->mContactListener->OnContact(contact);
        if (b->mContactListener)
            b->mContactListener->OnContact(contact);
        if (contact.mIgnore)
            continue;
        if (kept != i)
            contacts[kept] = contact;
        ++kept;
    }
    contacts.resize(kept);
    return &callbacks;
}

void ZContactHandler::Merge(std::vector<ZContact>& contacts)
{
    const bool carry = !mBodyA->GetWorld() || mBodyA->GetWorld()->GetWarmStarting() != ZWarmStarting::None;
    if (carry)
    {
        // Resolved flags mark, on both sides, the contacts already paired (the old set is replaced below
        // and the new contacts are unresolved until solved).
        for (ZContact& old : mContacts)
            old.mResolved = false;
        for (ZContact& contact : contacts)
            contact.mResolved = false;
        auto takeOver = [](ZContact& contact, ZContact& old) {
            contact.mNormalImpulse = old.mNormalImpulse;
            contact.mTangentImpulse = old.mTangentImpulse;
            contact.mReservedImpulse = old.mReservedImpulse;
            contact.mResolved = true;
            old.mResolved = true;
        };
        for (ZContact& contact : contacts)
            for (ZContact& old : mContacts)
                if (old.mEdgeParticle1 == contact.mEdgeParticle1 && old.mEdgeParticle2 == contact.mEdgeParticle2 &&
                    old.mVertexParticle == contact.mVertexParticle)
                {
                    takeOver(contact, old);
                    break;
                }
        // A face resting on an edge has two deepest vertices that rounding alternates between: a contact
        // on the same edge from the same body, whose vertex changed, is the same contact. It takes over
        // an old one that no contact matched exactly.
        for (ZContact& contact : contacts)
        {
            if (contact.mResolved)
                continue;
            for (ZContact& old : mContacts)
                if (!old.mResolved && old.mEdgeParticle1 == contact.mEdgeParticle1 &&
                    old.mEdgeParticle2 == contact.mEdgeParticle2 && old.mBodyA == contact.mBodyA)
                {
                    takeOver(contact, old);
                    break;
                }
        }
        for (ZContact& contact : contacts)
            contact.mResolved = false;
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
        contact.mResolved = true;
    }
}
