#include "physics/ZPhysicsWorld.h"

#include "core/Value.h"
#include "physics/ZBody.h"
#include "physics/ZCollision.h"
#include "physics/ZConstraint.h"
#include "physics/ZContactSolver.h"
#include "physics/ZJoint.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "render/ZRender.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <type_traits>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr int kSubSteps = 4;
constexpr int kSleepInterval = 128;

// The pair of list positions, lower first, as one sortable number.
uint64_t PairCode(uint32_t a, uint32_t b)
{
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// A walk that calls out goes over counted copies: what the callee removes or frees stays readable,
// and what it adds is not met.
template <typename T>
std::vector<ptr<T>> CountedCopy(const std::vector<T*>& list)
{
    return std::vector<ptr<T>>(list.begin(), list.end());
}

// Marks an entity as being removed for the length of its removal, however that ends.
class RemovalMark
{
public:
    RemovalMark(std::vector<ZPhysicsWorldEntity*>& list, ZPhysicsWorldEntity* entity) : mList(list), mEntity(entity)
    {
        mList.push_back(entity);
    }
    ~RemovalMark()
    {
        auto it = std::find(mList.begin(), mList.end(), mEntity);
        if (it != mList.end())
            mList.erase(it);
    }
    RemovalMark(const RemovalMark&) = delete;
    RemovalMark& operator=(const RemovalMark&) = delete;

private:
    std::vector<ZPhysicsWorldEntity*>& mList;
    ZPhysicsWorldEntity* mEntity;
};

} // namespace

size_t ZPhysicsWorld::PairKeyHash::operator()(const PairKey& key) const
{
    // The table takes the low bits: mix the high bits of both addresses into them.
    const uint64_t a = reinterpret_cast<uintptr_t>(key.mFirst) * 0x9e3779b97f4a7c15ull;
    const uint64_t b = reinterpret_cast<uintptr_t>(key.mSecond) * 0xc2b2ae3d27d4eb4full;
    const uint64_t h = a ^ (b + (a >> 29));
    return static_cast<size_t>(h ^ (h >> 32));
}

ZPhysicsWorld::ZPhysicsWorld(const ZRectF& bounds, unsigned long count) : mBounds(bounds), mCount(count)
{
    // Keys no pair has: a pair's first body is never null.
    mContacts.set_empty_key({ nullptr, nullptr });
    mContacts.set_deleted_key({ nullptr, reinterpret_cast<ZBody*>(&mContacts) });
    auto set = [this](int a, int b, bool test, bool solve) {
        mTypeMatrix[a][b] = { test, solve };
        mTypeMatrix[b][a] = { test, solve };
    };
    set(0, 1, true, true);
    set(1, 1, true, true);
    set(1, 2, true, false);
    set(1, 3, true, false);
    set(2, 3, true, false);
    mSubStepArguments = { { "Delta", Any(mStep / kSubSteps) } };
    ZGroupPairCallbacks& solid = GetCollisionTest("Solid", "Solid");
    solid.mCollisionTest = CollideBodies;
    solid.mPrepare = PrepareContact;
    solid.mSolve = SolveContact;
}

ZPhysicsWorld::~ZPhysicsWorld()
{
    ClearContacts();
    mPending.clear();
    mStepping = 0;
    FreeDiscardedParts();
    // Taken out of the lists first: what a release frees finds no world to reach back into.
    std::vector<ZBody*> bodies;
    bodies.swap(mBodies);
    std::vector<ZJoint*> joints;
    joints.swap(mJoints);
    for (ZBody* body : bodies)
        body->mWorld = nullptr;
    for (ZJoint* joint : joints)
        joint->mWorld = nullptr;
    for (ZBody* body : bodies)
        body->Dereference();
    for (ZJoint* joint : joints)
        joint->Dereference();
}

void ZPhysicsWorld::Emit(const ZSignal& signal, const ZSignal::Arguments& arguments)
{
    if (signal.GetEntryCount() == 0)
        return;
    signal.Emit(MakeObjectValue(this), arguments);
}

void ZPhysicsWorld::Update(float dt)
{
    if (!std::isfinite(dt) || dt < 0.0f || mStepping > 0)
        return;
    if (mPaused)
    {
        mAccumulator = 0.0f;
        if (mResetClockWhilePaused)
            mClock.Reset();
        return;
    }
    mAccumulator += mTimeScale * dt;
    uint64_t steps = 0;
    while (mAccumulator >= mStep)
    {
        Step();
        mAccumulator = std::max(mAccumulator - mStep, 0.0f);
        if (++steps >= mMaxSteps)
        {
            mAccumulator = 0.0f;
            Emit(mOnStepBudgetExhausted, ZSignal::Arguments());
            break;
        }
    }
}

void ZPhysicsWorld::Step()
{
    // An error raised out of a callback unwinds the step: the world is not left stepping for ever (what
    // the step queued is applied at the end of the next one).
    struct SteppingMark
    {
        explicit SteppingMark(int& count) : mCount(count) { ++mCount; }
        ~SteppingMark() { --mCount; }
        int& mCount;
    };
    {
        SteppingMark stepping(mStepping);
        Emit(mOnBeforeStep, ZSignal::Arguments());
        for (int i = 0; i < kSubSteps; ++i)
            SubStep(mSubStepArguments);
        if (++mStepCounter >= kSleepInterval)
        {
            mStepCounter = 0;
            SleepTest();
        }
        Emit(mOnAfterStep, ZSignal::Arguments());
    }
    ApplyPending();
}

void ZPhysicsWorld::SubStep(const ZSignal::Arguments& arguments)
{
    mClock.Advance(mStep / kSubSteps);
    Emit(mOnSubStep, arguments);

    for (ZBody* body : mBodies)
    {
        body->ApplyForces();
        body->Integrate(mStep);
        if (!(body->mCanSleep && body->mFreezeed))
        {
            mCounters.mParticles += body->mParticles.size();
            mCounters.mConstraintUpdates += body->mConstraints.size() + body->mOutlineSprings.size();
        }
    }

    for (LiveContacts& live : mLive)
        live.mHandler->mTouched = false;
    mTouched.clear();

    FindPairs();
    for (uint64_t pair : mPairs)
        CollidePair(mBodies[pair >> 32], mBodies[pair & 0xffffffffu]);

    for (size_t i = 0; i < mLive.size();)
    {
        if (!mLive[i].mHandler->mTouched)
        {
            EraseContacts(i);
            ++mCounters.mErases;
        }
        else
            ++i;
    }
    for (ZContactHandler* handler : mTouched)
    {
        if (FlagsOf(handler->mBodyA, handler->mBodyB).mSolve)
        {
            mCounters.mContacts += handler->mContacts.size();
            handler->Prepare();
        }
    }
    for (ZContactHandler* handler : mTouched)
    {
        if (FlagsOf(handler->mBodyA, handler->mBodyB).mSolve)
            handler->Solve();
    }

    for (ZJoint* joint : mJoints)
        joint->Solve(mStep);
    Emit(mOnAfterSubStep, arguments);
}

void ZPhysicsWorld::CollidePair(ZBody* first, ZBody* second)
{
    ++mCounters.mTestedPairs;
    const PairKey key{ first, second };
    ZGroupPairCallbacks* callbacks = ZContactHandler::Collect(first, second, mScratch);
    // Looked up after the listeners ran (whatever they asked for is applied after the step).
    auto found = mContacts.find(key);
    if (mScratch.empty())
    {
        if (found != mContacts.end())
        {
            EraseContacts(found->second);
            ++mCounters.mErases;
        }
        return;
    }
    first->mFreezeed = false;
    second->mFreezeed = false;
    ZContactHandler* handler;
    if (found == mContacts.end())
    {
        handler = NewHandler();
        mContacts[key] = static_cast<uint32_t>(mLive.size());
        mLive.push_back({ key, handler });
        handler->mBodyA = first;
        handler->mBodyB = second;
        handler->mContacts.assign(mScratch.begin(), mScratch.end());
        handler->mFriction = std::sqrt(first->mFriction * second->mFriction);
        handler->mCallbacks = callbacks;
        handler->mTouched = true;
        handler->Adopt();
        ++mCounters.mInserts;
    }
    else
    {
        handler = mLive[found->second].mHandler;
        handler->Merge(mScratch);
        ++mCounters.mMerges;
    }
    mTouched.push_back(handler);
}

ZContactHandler* ZPhysicsWorld::NewHandler()
{
    if (mFreeHandlers.empty())
        return &mHandlerStore.emplace_back();
    ZContactHandler* handler = mFreeHandlers.back();
    mFreeHandlers.pop_back();
    // A fresh set that keeps the storage of the old one's contacts.
    std::vector<ZContact> storage = std::move(handler->mContacts);
    *handler = ZContactHandler();
    storage.clear();
    handler->mContacts = std::move(storage);
    return handler;
}

void ZPhysicsWorld::EraseContacts(size_t live)
{
    ZContactHandler* handler = mLive[live].mHandler;
    handler->mContacts.clear();
    mFreeHandlers.push_back(handler);
    mContacts.erase(mLive[live].mKey);
    // The last set takes the freed place.
    if (live + 1 != mLive.size())
    {
        mLive[live] = mLive.back();
        mContacts.find(mLive[live].mKey)->second = static_cast<uint32_t>(live);
    }
    mLive.pop_back();
}

void ZPhysicsWorld::ClearContacts()
{
    for (LiveContacts& live : mLive)
    {
        live.mHandler->mContacts.clear();
        mFreeHandlers.push_back(live.mHandler);
    }
    mLive.clear();
    mContacts.clear();
}

bool ZPhysicsWorld::PairPasses(const ZBody* a, const ZBody* b) const
{
    return !(a->mFreezeed && b->mFreezeed) && a->mLayer == b->mLayer && FlagsOf(a, b).mTest;
}

// Sort and sweep along x gives exactly the pairs of the all-pairs test (touching boxes overlap), which
// are then taken in the order of their list positions, as an all-pairs walk would visit them.
void ZPhysicsWorld::FindPairs()
{
    const size_t count = mBodies.size();
    mPairs.clear();
    mSweepKeys.resize(count);
    mUnbounded.clear();
    for (size_t i = 0; i < count; ++i)
    {
        const ZBoundingBox& box = mBodies[i]->mBoundingBox;
        const bool finite = std::isfinite(box.mMin.x) && std::isfinite(box.mMin.y) && std::isfinite(box.mMax.x) &&
                            std::isfinite(box.mMax.y);
        mSweepKeys[i] = finite ? box.mMin.x : FLT_MAX;
        if (!finite)
            mUnbounded.push_back(static_cast<uint32_t>(i));
    }
    if (mSweepOrder.size() != count)
    {
        mSweepOrder.resize(count);
        for (size_t i = 0; i < count; ++i)
            mSweepOrder[i] = static_cast<uint32_t>(i);
        std::stable_sort(mSweepOrder.begin(), mSweepOrder.end(),
                         [this](uint32_t a, uint32_t b) { return mSweepKeys[a] < mSweepKeys[b]; });
    }
    else
    {
        // Last sub-step's order is nearly right: insertion sort.
        for (size_t i = 1; i < count; ++i)
        {
            const uint32_t moving = mSweepOrder[i];
            const float key = mSweepKeys[moving];
            size_t j = i;
            while (j > 0 && mSweepKeys[mSweepOrder[j - 1]] > key)
            {
                mSweepOrder[j] = mSweepOrder[j - 1];
                --j;
            }
            mSweepOrder[j] = moving;
        }
    }
    const size_t bounded = count - mUnbounded.size();
    // The boxes in sweep order, side by side, for the sweep to run through; the left edge is the
    // sweep key.
    mSweepBoxes.resize(bounded);
    for (size_t i = 0; i < bounded; ++i)
    {
        mSweepBoxes[i] = mBodies[mSweepOrder[i]]->mBoundingBox;
        mSweepBoxes[i].mMin.x = mSweepKeys[mSweepOrder[i]];
    }
    // Boxes overlapping in x are gathered as (i << 32 | j) of sweep positions, kept without a branch
    // when they overlap in y too (a coin toss for the predictor), then passed through the filters.
    const ZBoundingBox* boxes = mSweepBoxes.data();
    size_t overlaps = 0;
    for (size_t i = 0; i < bounded; ++i)
    {
        const ZBoundingBox& boxA = boxes[i];
        size_t end = i + 1;
        while (end < bounded && !(boxes[end].mMin.x > boxA.mMax.x))
            ++end;
        if (mOverlaps.size() < overlaps + (end - i))
            mOverlaps.resize(2 * (overlaps + (end - i)));
        uint64_t* out = mOverlaps.data();
        for (size_t j = i + 1; j < end; ++j)
        {
            const ZBoundingBox& boxB = boxes[j];
            out[overlaps] = (uint64_t(i) << 32) | j;
            overlaps += !(boxA.mMin.y > boxB.mMax.y) & !(boxB.mMin.y > boxA.mMax.y);
        }
    }
    mCounters.mBroadPhasePairs += overlaps;
    for (size_t k = 0; k < overlaps; ++k)
    {
        const uint32_t ia = mSweepOrder[mOverlaps[k] >> 32];
        const uint32_t ib = mSweepOrder[mOverlaps[k] & 0xffffffffu];
        if (PairPasses(mBodies[ia], mBodies[ib]))
            mPairs.push_back(PairCode(ia, ib));
    }
    // A box that is not finite overlaps everything, as the plain comparisons would have it.
    for (uint32_t u : mUnbounded)
        for (size_t k = 0; k < count; ++k)
        {
            const uint32_t other = static_cast<uint32_t>(k);
            if (other == u || (mSweepKeys[other] == FLT_MAX && other < u))
                continue;
            if (PairPasses(mBodies[u], mBodies[other]))
                mPairs.push_back(PairCode(u, other));
        }
    // Into list order: a counting sort on the lower position, then the few pairs of each lower
    // position by the higher one.
    mBucketStarts.assign(count + 1, 0);
    for (uint64_t pair : mPairs)
        ++mBucketStarts[(pair >> 32) + 1];
    for (size_t i = 0; i < count; ++i)
        mBucketStarts[i + 1] += mBucketStarts[i];
    mSortedPairs.resize(mPairs.size());
    for (uint64_t pair : mPairs)
        mSortedPairs[mBucketStarts[pair >> 32]++] = pair;
    for (size_t i = 1; i < mSortedPairs.size(); ++i)
    {
        const uint64_t moving = mSortedPairs[i];
        size_t j = i;
        while (j > 0 && mSortedPairs[j - 1] > moving)
        {
            mSortedPairs[j] = mSortedPairs[j - 1];
            --j;
        }
        mSortedPairs[j] = moving;
    }
    mPairs.swap(mSortedPairs);
}

const ZPhysicsWorld::TypeFlags& ZPhysicsWorld::FlagsOf(const ZBody* a, const ZBody* b) const
{
    static const TypeFlags kNone;
    if (a->mType < 0 || a->mType > 3 || b->mType < 0 || b->mType > 3)
        return kNone;
    return mTypeMatrix[a->mType][b->mType];
}

void ZPhysicsWorld::SleepTest()
{
    for (ZBody* body : mBodies)
    {
        if (!body->mCanSleep || body->mFreezeed)
            continue;
        if (body->mPosition.y < -512.0f)
        {
            body->mFreezeed = true;
            continue;
        }
        const vec2 moved = body->mPosition - body->mSavedCenter;
        const float turn = body->mAccumulatedTurn / static_cast<float>(kSleepInterval);
        body->mSavedCenter = body->mPosition;
        body->mAccumulatedTurn = 0.0f;
        if (moved.LengthSq() < 0.05f && turn < kPi / 180.0f)
            body->mFreezeed = true;
    }
}

void ZPhysicsWorld::SetPaused(bool paused, bool resetTime)
{
    mPaused = paused;
    mResetClockWhilePaused = resetTime || !paused;
    if (!paused)
        return;
    if (resetTime)
        mClock.Reset();
    // Asked for inside a step, which still walks its contacts: they go when it ends.
    RunAfterStep([this] {
        ClearContacts();
        mTouched.clear();
    });
}

void ZPhysicsWorld::AddBody(ZBody* body)
{
    if (!body)
        return;
    if (mStepping > 0)
        mPending.push_back({ true, ptr<ZPhysicsWorldEntity>(body) });
    else
        AddBodyNow(body);
}

void ZPhysicsWorld::RemoveBody(ZBody* body)
{
    if (!body)
        return;
    if (mStepping > 0)
        mPending.push_back({ false, ptr<ZPhysicsWorldEntity>(body) });
    else
        RemoveBodyNow(body);
}

void ZPhysicsWorld::AddJoint(ZJoint* joint)
{
    if (!joint)
        return;
    if (mStepping > 0)
        mPending.push_back({ true, ptr<ZPhysicsWorldEntity>(joint) });
    else
        AddJointNow(joint);
}

void ZPhysicsWorld::RemoveJoint(ZJoint* joint)
{
    if (!joint)
        return;
    if (mStepping > 0)
        mPending.push_back({ false, ptr<ZPhysicsWorldEntity>(joint) });
    else
        RemoveJointNow(joint);
}

void ZPhysicsWorld::ApplyPending()
{
    // Requests made by the handlers of these requests queue up behind them.
    for (size_t i = 0; i < mPending.size(); ++i)
    {
        Pending pending = mPending[i];
        ZPhysicsWorldEntity* entity = pending.mEntity.get();
        if (ZBody* body = dynamic_cast<ZBody*>(entity))
            pending.mAdd ? AddBodyNow(body) : RemoveBodyNow(body);
        else if (ZJoint* joint = dynamic_cast<ZJoint*>(entity))
            pending.mAdd ? AddJointNow(joint) : RemoveJointNow(joint);
    }
    mPending.clear();
    // Work queued by this work runs in the same round (a round begun inside it finds the work already
    // taken empty).
    for (size_t i = 0; i < mAfterStep.size(); ++i)
    {
        std::function<void()> fn = std::move(mAfterStep[i]);
        mAfterStep[i] = nullptr;
        if (fn)
            fn();
    }
    mAfterStep.clear();
    FreeDiscardedParts();
}

void ZPhysicsWorld::DiscardParts(ZBody* body, std::vector<ZParticle*>& particles, std::vector<ZSpring*>& springs,
                                 std::vector<ZConstraint*>& constraints)
{
    if (mStepping > 0)
    {
        if (body)
            mDiscardedBodies.emplace_back(body);
        mDiscardedParticles.insert(mDiscardedParticles.end(), particles.begin(), particles.end());
        mDiscardedSprings.insert(mDiscardedSprings.end(), springs.begin(), springs.end());
        mDiscardedConstraints.insert(mDiscardedConstraints.end(), constraints.begin(), constraints.end());
    }
    else
    {
        // The stored contacts point at the particles.
        if (body)
            RemoveContactsOf(body);
        ZBody::FreeParts(particles, springs, constraints);
    }
    particles.clear();
    springs.clear();
    constraints.clear();
}

void ZPhysicsWorld::FreeDiscardedParts()
{
    std::vector<ptr<ZBody>> bodies;
    bodies.swap(mDiscardedBodies);
    for (const ptr<ZBody>& body : bodies)
        RemoveContactsOf(body.get());
    std::vector<ZParticle*> particles;
    particles.swap(mDiscardedParticles);
    std::vector<ZSpring*> springs;
    springs.swap(mDiscardedSprings);
    std::vector<ZConstraint*> constraints;
    constraints.swap(mDiscardedConstraints);
    ZBody::FreeParts(particles, springs, constraints);
}

void ZPhysicsWorld::RunAfterStep(std::function<void()> fn)
{
    if (!fn)
        return;
    if (mStepping > 0)
        mAfterStep.push_back(std::move(fn));
    else
        fn();
}

void ZPhysicsWorld::AddBodyNow(ZBody* body)
{
    if (body->mWorld || std::find(mBodies.begin(), mBodies.end(), body) != mBodies.end())
        return;
    body->Reference();
    mBodies.push_back(body);
    body->mWorld = this;
}

void ZPhysicsWorld::AddJointNow(ZJoint* joint)
{
    if (joint->mWorld || std::find(mJoints.begin(), mJoints.end(), joint) != mJoints.end())
        return;
    joint->Reference();
    mJoints.push_back(joint);
    joint->mWorld = this;
}

// The notices call out (the creature posts a notification from its own) and what they reach may add,
// remove or free bodies and joints: the lists are walked as counted copies, and an entity that has left
// the world meanwhile is not told.
void ZPhysicsWorld::NotifyRemoving(ZPhysicsWorldEntity* entity)
{
    for (const ptr<ZBody>& other : CountedCopy(mBodies))
        if (other.get() != entity && other->mWorld == this)
            other->OnEntityRemoving(entity);
    for (const ptr<ZJoint>& other : CountedCopy(mJoints))
        if (other.get() != entity && other->mWorld == this)
            other->OnEntityRemoving(entity);
}

void ZPhysicsWorld::NotifyRemoved(ZPhysicsWorldEntity* entity)
{
    for (const ptr<ZBody>& other : CountedCopy(mBodies))
        if (other->mWorld == this)
            other->OnEntityRemoved(entity);
    for (const ptr<ZJoint>& other : CountedCopy(mJoints))
        if (other->mWorld == this)
            other->OnEntityRemoved(entity);
}

template <typename T>
void ZPhysicsWorld::RemoveNow(std::vector<T*>& list, T* entity)
{
    // Asked for again from its own notices, the removal under way does it.
    if (entity->mWorld != this || std::find(list.begin(), list.end(), entity) == list.end() ||
        std::find(mRemoving.begin(), mRemoving.end(), entity) != mRemoving.end())
        return;
    const ptr<T> keep(entity);
    {
        const RemovalMark removing(mRemoving, entity);
        NotifyRemoving(entity);
        if constexpr (std::is_same_v<T, ZBody>)
            RemoveContactsOf(entity);
        auto it = std::find(list.begin(), list.end(), entity);
        if (it != list.end())
        {
            list.erase(it);
            entity->Dereference();
        }
        entity->mWorld = nullptr;
    }
    NotifyRemoved(entity);
}

void ZPhysicsWorld::RemoveBodyNow(ZBody* body)
{
    RemoveNow(mBodies, body);
}

void ZPhysicsWorld::RemoveJointNow(ZJoint* joint)
{
    RemoveNow(mJoints, joint);
}

ZGroupPairCallbacks& ZPhysicsWorld::GetCollisionTest(const std::string& a, const std::string& b)
{
    // Nearly every pair asks for the same two names: remember the last answer (records never move).
    if (mLastGroupPair && a == mLastGroupA && b == mLastGroupB)
        return *mLastGroupPair;
    ZGroupPairCallbacks& record = mGroupPairs[a][b];
    mLastGroupA = a;
    mLastGroupB = b;
    mLastGroupPair = &record;
    return record;
}

std::function<void(ZContact&, ZContactHandler&)>& ZPhysicsWorld::GetContactSolver(const std::string& a,
                                                                                 const std::string& b)
{
    return GetCollisionTest(a, b).mSolve;
}

void ZPhysicsWorld::SetCollisionTest(const std::string& a, const std::string& b,
                                     std::function<bool(ZBody*, ZBody*, std::vector<ZContact>&)> test)
{
    GetCollisionTest(a, b).mCollisionTest = test;
    GetCollisionTest(b, a).mCollisionTest = test;
}

void ZPhysicsWorld::SetContactPrepare(const std::string& a, const std::string& b,
                                      std::function<void(ZContact&, ZContactHandler&)> prepare)
{
    GetCollisionTest(a, b).mPrepare = prepare;
    GetCollisionTest(b, a).mPrepare = prepare;
}

void ZPhysicsWorld::SetContactSolver(const std::string& a, const std::string& b,
                                     std::function<void(ZContact&, ZContactHandler&)> solve)
{
    GetCollisionTest(a, b).mSolve = solve;
    GetCollisionTest(b, a).mSolve = solve;
}

void ZPhysicsWorld::RemoveContactsOf(ZBody* body)
{
    if (mStepping > 0)
    {
        ptr<ZBody> kept(body);
        RunAfterStep([this, kept] { RemoveContactsOf(kept.get()); });
        return;
    }
    for (size_t i = 0; i < mLive.size();)
    {
        if (mLive[i].mKey.mFirst == body || mLive[i].mKey.mSecond == body)
        {
            ZContactHandler* handler = mLive[i].mHandler;
            mTouched.erase(std::remove(mTouched.begin(), mTouched.end(), handler), mTouched.end());
            EraseContacts(i);
        }
        else
            ++i;
    }
}

void ZPhysicsWorld::ForEachContact(ZBody* body, const std::function<void(ZContact&)>& fn)
{
    if (!fn)
        return;
    // The stored sets: inside a sub-step, those not yet tested again still hold the previous sub-step's
    // contacts (they go in the first pass over the sets). Walked by position: a function that drops
    // contacts outside a step cuts the walk short instead of reading freed ones (sets stay in the
    // store when dropped).
    for (size_t i = 0; i < mLive.size(); ++i)
    {
        if (mLive[i].mKey.mFirst != body && mLive[i].mKey.mSecond != body)
            continue;
        ZContactHandler* handler = mLive[i].mHandler;
        for (size_t k = 0; k < handler->mContacts.size(); ++k)
            fn(handler->mContacts[k]);
    }
}

std::vector<ptr<ZBody>> ZPhysicsWorld::AcceptedBodies(const std::function<bool(ZBody*)>& filter) const
{
    std::vector<ptr<ZBody>> accepted;
    for (const ptr<ZBody>& body : CountedCopy(mBodies))
        if (body->mWorld == this && filter(body.get()))
            accepted.push_back(body);
    accepted.erase(std::remove_if(accepted.begin(), accepted.end(),
                                  [this](const ptr<ZBody>& body) { return body->mWorld != this; }),
                   accepted.end());
    return accepted;
}

ZBodyRayCastInfo ZPhysicsWorld::RayCast(const ZRay2D& ray, const std::function<bool(ZBody*)>& filter,
                                         float maxDistance) const
{
    ZBodyRayCastInfo result;
    const std::vector<ptr<ZBody>> accepted = filter ? AcceptedBodies(filter) : std::vector<ptr<ZBody>>();
    const size_t count = filter ? accepted.size() : mBodies.size();
    for (size_t i = 0; i < count; ++i)
    {
        ZBody* body = filter ? accepted[i].get() : mBodies[i];
        ZRayCastInfo hit;
        if (!RayCastBody(ray, body, hit, maxDistance))
            continue;
        if (result.IsNull || hit.Time < result.Time)
        {
            static_cast<ZRayCastInfo&>(result) = hit;
            result.Body = body;
        }
    }
    return result;
}

bool ZPhysicsWorld::RayCastBody(const ZRay2D& ray, const ZBody* body, ZRayCastInfo& info, float maxDistance)
{
    info = ZRayCastInfo();
    float tNear = 0.0f;
    float tFar = 0.0f;
    if (!body->mBoundingBox.IntersectRay(ray.GetOrigin(), ray.GetDirection(), &tNear, &tFar, false, maxDistance))
        return false;
    for (const ZSpring* spring : body->mOutlineSprings)
    {
        const vec2& a = spring->mA->mPosition;
        const vec2& b = spring->mB->mPosition;
        float t = 0.0f;
        if (!ray.IntersectSegment(a, b, &t, maxDistance))
            continue;
        if (info.IsNull || t < info.Time)
        {
            info.IsNull = false;
            info.Point = ray.PointAt(t);
            info.Time = t;
            info.Normal = vec2(-(a.y - b.y), a.x - b.x).Normalize();
        }
    }
    return !info.IsNull;
}

bool ZPhysicsWorld::FindClosestBodyPoint(const vec2& point, vec2& outPoint, ZBody*& outBody,
                                         const std::function<bool(ZBody*)>& filter) const
{
    bool found = false;
    float best = 0.0f;
    vec2 bestPoint;
    ZBody* bestBody = nullptr;
    const std::vector<ptr<ZBody>> accepted = filter ? AcceptedBodies(filter) : std::vector<ptr<ZBody>>();
    const size_t count = filter ? accepted.size() : mBodies.size();
    for (size_t i = 0; i < count; ++i)
    {
        ZBody* body = filter ? accepted[i].get() : mBodies[i];
        vec2 candidate;
        if (!body->GetClosestOutlinePoint(point, candidate))
            continue;
        const float distance = (candidate - point).LengthSq();
        if (!found || distance < best)
        {
            found = true;
            best = distance;
            bestPoint = candidate;
            bestBody = body;
        }
    }
    if (!found)
        return false;
    outPoint = bestPoint;
    outBody = bestBody;
    return true;
}

void ZPhysicsWorld::DrawDebug()
{
    gRender.ResetMatrix(ZMatrixType::Model);
    for (ZBody* body : mBodies)
        body->DrawDebug();
    for (ZJoint* joint : mJoints)
        joint->DrawDebug();
}
