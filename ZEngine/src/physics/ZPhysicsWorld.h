// ZPhysicsWorld: the one simulation. It owns the bodies and joints, advances them in fixed steps of
// 1/120 s (at most three per update, four sub-steps each), finds and solves the contacts between
// bodies, lets bodies fall asleep and answers queries. Created paused by the physics manager.
// Main thread only; adds and removes asked for while a step runs are applied after that step, and the
// particles, springs and constraints a body drops during a step are freed only once the step has ended.
#pragma once

#include "core/ZClock.h"
#include "core/ZObject.h"
#include "core/ZSignal.h"
#include "physics/ZContactHandler.h"
#include "physics/ZGroupPairCallbacks.h"
#include "math/ZBoundingBox.h"
#include "math/ZRay2D.h"
#include "math/ZRectF.h"
#include "math/vec2.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ZBody;
class ZConstraint;
class ZJoint;
class ZParticle;
class ZPhysicsWorldEntity;
class ZSpring;

// A ray cast's hit and the body it hit (null when nothing was hit).
struct ZBodyRayCastInfo : ZRayCastInfo
{
    ZBody* Body = nullptr;
};

// Counters of the work done, summed over sub-steps until reset.
struct ZPhysicsCounters
{
    uint64_t mParticles = 0;
    uint64_t mConstraintUpdates = 0;
    uint64_t mBroadPhasePairs = 0;
    uint64_t mTestedPairs = 0;
    uint64_t mPartPairs = 0;
    uint64_t mAxes = 0;
    uint64_t mContacts = 0;
    uint64_t mInserts = 0;
    uint64_t mMerges = 0;
    uint64_t mErases = 0;
};

class ZPhysicsWorld : public ZObject
{
public:
    // Bounds and count are kept; nothing in the simulation reads them.
    explicit ZPhysicsWorld(const ZRectF& bounds = ZRectF(), unsigned long count = 5);
    ~ZPhysicsWorld() override;

    // Advances by dt x time scale in fixed steps. A negative or non-finite dt is ignored.
    void Update(float dt);

    // Pausing drops every contact (and zeroes the clock when resetTime is set); asked for while a step
    // runs, the contacts go when the step ends.
    void SetPaused(bool paused, bool resetTime = false);
    bool IsPaused() const { return mPaused; }
    // A value not greater than 0 is stored as 0.
    void SetTimeScale(float scale) { mTimeScale = scale > 0.0f ? scale : 0.0f; }
    float GetTimeScale() const { return mTimeScale; }
    // Stored normalised; a zero vector stays zero (no gravity).
    void SetGravityDirection(const vec2& direction) { mGravityDirection = direction.Normalize(); }
    const vec2& GetGravityDirection() const { return mGravityDirection; }
    // Displacement per sub-step given to each particle with mass.
    float GetGravity() const { return mGravity; }
    float GetStep() const { return mStep; }
    float GetAccumulator() const { return mAccumulator; }
    ZClock& GetClock() { return mClock; }

    // Ignored for an entity that already belongs to a world or is in the list.
    void AddBody(ZBody* body);
    // Ignored unless the body is in this world.
    void RemoveBody(ZBody* body);
    void AddJoint(ZJoint* joint);
    void RemoveJoint(ZJoint* joint);
    // True while a step runs, its signals and callbacks included.
    bool IsStepping() const { return mStepping > 0; }
    // Runs fn once the present step has ended, after the adds and removes queued during it; at once
    // outside a step. For work that replaces particles the step may still be using.
    void RunAfterStep(std::function<void()> fn);
    const std::vector<ZJoint*>& GetJoints() const { return mJoints; }
    // Takes the parts a body of this world drops while a step runs (the step's contacts, links and
    // callers may still read them): the body's contacts go and the parts are freed once the step has
    // ended, after the work queued with RunAfterStep. Outside a step they are freed at once.
    void DiscardParts(ZBody* body, std::vector<ZParticle*>& particles, std::vector<ZSpring*>& springs,
                      std::vector<ZConstraint*>& constraints);

    // Set for the pair (a, b) and for (b, a).
    void SetCollisionTest(const std::string& a, const std::string& b,
                          std::function<bool(ZBody*, ZBody*, std::vector<ZContact>&)> test);
    void SetContactPrepare(const std::string& a, const std::string& b,
                           std::function<void(ZContact&, ZContactHandler&)> prepare);
    void SetContactSolver(const std::string& a, const std::string& b,
                          std::function<void(ZContact&, ZContactHandler&)> solve);
    // Creates the entry when missing. The records stay at their addresses for the world's life.
    ZGroupPairCallbacks& GetCollisionTest(const std::string& a, const std::string& b);
    std::function<void(ZContact&, ZContactHandler&)>& GetContactSolver(const std::string& a, const std::string& b);

    // Asked for while a step runs, the contacts go when the step ends.
    void RemoveContactsOf(ZBody* body);
    // Every contact of every stored pair that includes the body, pair by pair in the store's order. An
    // empty function does nothing.
    void ForEachContact(ZBody* body, const std::function<void(ZContact&)>& fn);
    size_t GetContactPairCount() const { return mLive.size(); }

    // The nearest hit of the ray on any accepted body's outline springs within maxDistance; ties keep
    // the earlier body. An empty filter accepts every body.
    ZBodyRayCastInfo RayCast(const ZRay2D& ray, const std::function<bool(ZBody*)>& filter, float maxDistance) const;
    // The ray against one body's outline springs (after its box); the normal is the spring's left
    // normal, not turned toward the ray.
    static bool RayCastBody(const ZRay2D& ray, const ZBody* body, ZRayCastInfo& info, float maxDistance);

    // The nearest point of any accepted body's outline; false (outputs untouched) when there is none.
    bool FindClosestBodyPoint(const vec2& point, vec2& outPoint, ZBody*& outBody,
                              const std::function<bool(ZBody*)>& filter) const;

    // Sets the model matrix to identity, then draws every body's and joint's debug shapes.
    void DrawDebug();

    const ZPhysicsCounters& GetCounters() const { return mCounters; }
    ZPhysicsCounters& GetCounters() { return mCounters; }
    void ResetCounters() { mCounters = ZPhysicsCounters(); }

    // Walked in list order by whoever pushes bodies; only the world changes it.
    std::vector<ZBody*> mBodies;

    ZSignal mOnStepBudgetExhausted;
    ZSignal mOnBeforeStep;
    ZSignal mOnAfterStep;
    // Argument "Delta": the sub-step length.
    ZSignal mOnSubStep;
    ZSignal mOnAfterSubStep;

private:
    struct TypeFlags
    {
        bool mTest = false;
        bool mSolve = false;
    };
    struct PairKey
    {
        ZBody* mFirst;
        ZBody* mSecond;
        bool operator==(const PairKey& o) const { return mFirst == o.mFirst && mSecond == o.mSecond; }
    };
    struct PairKeyHash
    {
        size_t operator()(const PairKey& key) const;
    };
    struct Pending
    {
        bool mAdd;
        ptr<ZPhysicsWorldEntity> mEntity;
    };

    void Step();
    void SubStep(const ZSignal::Arguments& arguments);
    void CollidePair(ZBody* first, ZBody* second);
    ZContactHandler* NewHandler();
    // Drops the set at position `live` of mLive.
    void EraseContacts(size_t live);
    void ClearContacts();
    void SleepTest();
    const TypeFlags& FlagsOf(const ZBody* a, const ZBody* b) const;
    bool PairPasses(const ZBody* a, const ZBody* b) const;
    void FindPairs();
    void ApplyPending();
    void AddBodyNow(ZBody* body);
    void RemoveBodyNow(ZBody* body);
    void AddJointNow(ZJoint* joint);
    void RemoveJointNow(ZJoint* joint);
    template <typename T>
    void RemoveNow(std::vector<T*>& list, T* entity);
    void NotifyRemoving(ZPhysicsWorldEntity* entity);
    void NotifyRemoved(ZPhysicsWorldEntity* entity);
    void FreeDiscardedParts();
    // The bodies the filter accepts, asked before any is measured: a filter calls out and may remove or
    // free bodies; those that left the world by the end are dropped.
    std::vector<ptr<ZBody>> AcceptedBodies(const std::function<bool(ZBody*)>& filter) const;
    void Emit(const ZSignal& signal, const ZSignal::Arguments& arguments);

    bool mPaused = true;
    bool mResetClockWhilePaused = false;
    ZRectF mBounds;
    uint64_t mCount;
    float mAccumulator = 0.0f;
    float mStep = 1.0f / 120.0f;
    float mTimeScale = 1.0f;
    uint64_t mMaxSteps = 3;
    int mStepCounter = 0;
    TypeFlags mTypeMatrix[4][4];
    // Node-based maps: a contact set keeps a pointer to its record across lookups that add entries.
    std::unordered_map<std::string, std::unordered_map<std::string, ZGroupPairCallbacks>> mGroupPairs;
    ZClock mClock;
    vec2 mGravityDirection{ 0.0f, 1.0f };
    float mGravity = 0.0002f;
    std::vector<ZJoint*> mJoints;
    // The contact sets, keyed by the two bodies in list order. The sets live in the store, where they
    // never move while their contacts point at them; a dropped set goes to the free list and is reused
    // (emptied first), so touching pairs that come and go allocate nothing.
    // The map gives a set's position in mLive, which holds the sets side by side for the walks over
    // all of them (their order there decides nothing).
    struct LiveContacts
    {
        PairKey mKey;
        ZContactHandler* mHandler;
    };
    google::dense_hash_map<PairKey, uint32_t, PairKeyHash> mContacts;
    std::vector<LiveContacts> mLive;
    std::deque<ZContactHandler> mHandlerStore;
    std::vector<ZContactHandler*> mFreeHandlers;
    // The sets touched in the current sub-step, in broad-phase order (pairs by list positions): they
    // are prepared and solved in this order, whatever the addresses of the bodies.
    std::vector<ZContactHandler*> mTouched;
    std::vector<ZContact> mScratch;
    // Broad phase: list positions sorted by box left edge, kept from one sub-step to the next.
    std::vector<uint32_t> mSweepOrder;
    std::vector<float> mSweepKeys;
    std::vector<ZBoundingBox> mSweepBoxes;
    std::vector<uint64_t> mOverlaps;
    std::vector<uint32_t> mUnbounded;
    // Pairs to test this sub-step as (lower position << 32 | higher position), in ascending order.
    std::vector<uint64_t> mPairs;
    std::vector<uint64_t> mSortedPairs;
    std::vector<uint32_t> mBucketStarts;
    std::string mLastGroupA;
    std::string mLastGroupB;
    ZGroupPairCallbacks* mLastGroupPair = nullptr;
    // {"Delta": the sub-step length}, built once: a step allocates nothing for its signals.
    ZSignal::Arguments mSubStepArguments;
    std::vector<Pending> mPending;
    std::vector<std::function<void()>> mAfterStep;
    std::vector<ptr<ZBody>> mDiscardedBodies;
    std::vector<ZParticle*> mDiscardedParticles;
    std::vector<ZSpring*> mDiscardedSprings;
    std::vector<ZConstraint*> mDiscardedConstraints;
    // Entities whose removal is under way (their leave notices may ask for it again).
    std::vector<ZPhysicsWorldEntity*> mRemoving;
    int mStepping = 0;
    ZPhysicsCounters mCounters;
};
