// The fixed-step world: the dt table, pause and time scale, signals, sleep, deferred adds and
// removes, removal notifications, contacts of a body and the closest-point query.
#include "support/PhysicsScenes.h"

#include "core/ZObjectHooks.h"
#include "core/ZWeak.h"
#include "physics/ZBody.h"
#include "physics/ZContactListener.h"
#include "physics/ZJoint.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace physics_scenes;

namespace
{
// Drives worlds through Update and watches them by way of signals, contact listeners, joints and
// leave notices. Update turns frame time into fixed steps of 1/120, each made of four sub-steps;
// adds, removes, contact drops and pauses asked for inside a step are held until it ends.
// StepCounter tallies the signals, PartDeaths tells whether particles and springs die during a
// step, and ListeningJoint and CrowdingBody record or answer removals. A body that a test still
// uses after its removal is held in a ptr by the test, since the world may have been its last
// owner.
struct StepCounter
{
    int steps = 0;
    int subSteps = 0;
    int budget = 0;
    std::vector<float> deltas;

    explicit StepCounter(ZPhysicsWorld& world)
    {
        // The handlers capture this counter, so the world must not be updated once the counter is
        // gone. The tests declare it after the world and make their updates while both live.
        world.mOnBeforeStep.Subscribe(this, [this](Any, const ZSignal::Arguments&) { ++steps; });
        world.mOnSubStep.Subscribe(this, [this](Any, const ZSignal::Arguments& arguments) {
            ++subSteps;
            deltas.push_back(AnyCast<float>(arguments.at("Delta")));
        });
        world.mOnStepBudgetExhausted.Subscribe(this, [this](Any, const ZSignal::Arguments&) { ++budget; });
    }
};

// Records the removal notifications it hears.
class ListeningJoint : public ZJoint
{
public:
    // Anything but the watched entity is logged as "?", so one list shows both whom a notice was
    // about and the order of the notices.
    void OnEntityRemoving(ZPhysicsWorldEntity* e) override { heard.push_back(e == watched ? "removing" : "?"); }
    void OnEntityRemoved(ZPhysicsWorldEntity* e) override { heard.push_back(e == watched ? "removed" : "?"); }
    ZPhysicsWorldEntity* watched = nullptr;
    std::vector<std::string> heard;
};

// Counts the deaths of particles and springs, and those among them inside a step of the world.
struct PartDeaths
{
    // The hook is a plain function pointer and its lambda can capture nothing, so the world and
    // the counts are static. This allows one PartDeaths at a time.
    explicit PartDeaths(const ZPhysicsWorld& world) : mSaved(gPlainObjectDestroyedHook)
    {
        sWorld = &world;
        // The statics outlive each instance, so counts from an earlier use are cleared here.
        sAll = sInStep = 0;
        gPlainObjectDestroyedHook = [](const void*) {
            ++sAll;
            sInStep += sWorld->IsStepping() ? 1 : 0;
        };
    }
    // Without this the hook would go on reading sWorld after that world is destroyed. Declared
    // after the world, the object also goes first, so parts freed with the world are not counted.
    ~PartDeaths() { gPlainObjectDestroyedHook = mSaved; }

    static inline const ZPhysicsWorld* sWorld = nullptr;
    static inline int sAll = 0;
    static inline int sInStep = 0;
    void (*mSaved)(const void*);
};

// A body whose leave notices attach many bodies and remove others while the world walks its lists.
class CrowdingBody : public ZBody
{
public:
    void OnEntityRemoving(ZPhysicsWorldEntity* entity) override
    {
        if (entity != trigger)
            return;
        ++heard;
        // A filled crowd marks the work as done, so a second notice would raise heard but not add
        // and remove everything again.
        if (!crowd.empty())
            return;
        // Asks for the removal that is already under way. It must not start a second round of
        // notices, which the test checks by expecting heard to be 1.
        world->RemoveBody(static_cast<ZBody*>(entity));
        if (alsoRemove)
            world->RemoveBody(alsoRemove);
        // Forty adds grow the body list far beyond its first few entries while it is being walked.
        // The boxes are 1 wide and their centres 2 apart, from x = 20 to 98, so none touch.
        for (int i = 0; i < 40; ++i)
        {
            crowd.emplace_back(MakeBox(vec2(20.0f + 2.0f * static_cast<float>(i), 5.0f), vec2(1, 1), true));
            world->AddBody(crowd.back().get());
        }
    }
    ZPhysicsWorld* world = nullptr;
    ZPhysicsWorldEntity* trigger = nullptr;
    ZBody* alsoRemove = nullptr;
    // Holds a reference to each added body, so the test can still ask them for their world
    // afterwards.
    std::vector<ptr<ZBody>> crowd;
    int heard = 0;
};
} // namespace

TEST(PhysicsWorld, StartsPausedWithTheManager)
{
    ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
    ASSERT_NE(world, nullptr);
    ptr<ZPhysicsWorld> fresh(new ZPhysicsWorld());
    EXPECT_TRUE(fresh->IsPaused());
    EXPECT_FLOAT_EQ(fresh->GetStep(), 1.0f / 120.0f);
    EXPECT_EQ(fresh->GetGravity(), 0.0002f);
    EXPECT_EQ(fresh->GetGravityDirection(), vec2(0, 1));
}

TEST(PhysicsWorld, DeltaTimeTable)
{
    struct Case
    {
        float dt;
        int steps;
        int budget;
        float carried;
    };
    // Each row gives the frame time, the steps run, the budget signals and the time left over.
    // 0.015 holds one step of 0.0083333 and carries 0.0066667. 1/30 would be four steps, but three
    // run, the budget signal fires once and the rest is dropped, not carried. 0.025000002, a hair
    // over three steps, already counts as exhausted. Negative, NaN and infinite times run nothing
    // and leave the accumulator at zero.
    const Case cases[] = {
        { 1.0f / 60.0f, 2, 0, 0.0f },       { 1.0f / 120.0f, 1, 0, 0.0f },  { 0.1f, 3, 1, 0.0f },
        { 1.0f / 30.0f, 3, 1, 0.0f },       { 0.025000002f, 3, 1, 0.0f },   { 0.015f, 1, 0, 0.0066667f },
        { 0.004f, 0, 0, 0.004f },           { -1.0f, 0, 0, 0.0f },          { NAN, 0, 0, 0.0f },
        { INFINITY, 0, 0, 0.0f },
    };
    for (const Case& c : cases)
    {
        // A new world for each row, so that time carried from one row cannot add a step to the
        // next.
        ptr<ZPhysicsWorld> world = RunningWorld();
        StepCounter counter(*world);
        world->Update(c.dt);
        EXPECT_EQ(counter.steps, c.steps) << c.dt;
        EXPECT_EQ(counter.budget, c.budget) << c.dt;
        EXPECT_NEAR(world->GetAccumulator(), c.carried, 1e-6f) << c.dt;
        EXPECT_EQ(counter.subSteps, 4 * c.steps) << c.dt;
    }

    // Carry-over: the second 0.015 runs two steps and carries about 0.005.
    ptr<ZPhysicsWorld> world = RunningWorld();
    StepCounter counter(*world);
    world->Update(0.015f);
    // 0.0066667 + 0.015 = 0.0216667, and two steps of 0.0083333 taken from it leave 0.005.
    world->Update(0.015f);
    EXPECT_EQ(counter.steps, 3);
    EXPECT_NEAR(world->GetAccumulator(), 0.005f, 1e-6f);
}

TEST(PhysicsWorld, FourSubStepsWithTheirDeltaAndThePhysicsClock)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    StepCounter counter(*world);
    world->Update(1.0f / 120.0f);
    ASSERT_EQ(counter.subSteps, 4);
    // A step of 1/120 split four ways gives 1/480 for each sub-step.
    for (float delta : counter.deltas)
        EXPECT_FLOAT_EQ(delta, 1.0f / 480.0f);
    EXPECT_NEAR(world->GetClock().GetTime(), 1.0f / 120.0f, 1e-7f);
}

TEST(PhysicsWorld, PauseAndTimeScale)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    StepCounter counter(*world);
    world->Update(1.0f / 120.0f);
    // The second argument resets the physics clock to zero; further down, false keeps the time
    // reached.
    world->SetPaused(true, true);
    EXPECT_EQ(world->GetClock().GetTime(), 0.0f);
    // Time that passes while paused is discarded, not saved up: a whole second adds no step and
    // nothing to the accumulator, so there is no burst of steps on resuming.
    world->Update(1.0f);
    EXPECT_EQ(counter.steps, 1);
    EXPECT_EQ(world->GetAccumulator(), 0.0f);

    world->SetPaused(false);
    world->Update(1.0f / 120.0f);
    world->SetPaused(true, false);
    const float time = world->GetClock().GetTime();
    world->Update(1.0f);
    EXPECT_EQ(world->GetClock().GetTime(), time);

    world->SetPaused(false);
    // A negative scale is clamped to 0, and at scale 0 even a full second gives no step.
    world->SetTimeScale(-1.0f);
    EXPECT_EQ(world->GetTimeScale(), 0.0f);
    const int before = counter.steps;
    world->Update(1.0f);
    EXPECT_EQ(counter.steps, before);
    world->SetTimeScale(0.5f);
    // 1/60 at half speed is 1/120, exactly one step.
    world->Update(1.0f / 60.0f);
    EXPECT_EQ(counter.steps, before + 1);
}

TEST(PhysicsWorld, BodiesSleepAfter128QuietStepsAndBelowTheLevel)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* still = MakeBox(vec2(0, 0), vec2(1, 1), true);
    // With gravity off nothing speeds the body up, so its steps count as quiet from the first one.
    still->mGravityEnabled = false;
    ZBody* restless = MakeBox(vec2(5, 0), vec2(1, 1), true);
    restless->mGravityEnabled = false;
    // This body is just as still as the first, so the flag alone must keep it awake.
    restless->mCanSleep = false;
    // Lies at y = -600 and drifts sideways, so it is its height, not stillness, that freezes it.
    ZBody* lost = MakeBox(vec2(0, -600), vec2(1, 1), true);
    lost->mGravityEnabled = false;
    lost->AddLinearVelocity(vec2(0.5f, 0));
    for (ZBody* b : { still, restless, lost })
        world->AddBody(b);

    // 127 steps and then one more pin the limit from both sides: still awake after 127, frozen
    // after 128.
    RunSteps(*world, 127);
    EXPECT_FALSE(still->mFreezeed);
    RunSteps(*world, 1);
    EXPECT_TRUE(still->mFreezeed);
    EXPECT_TRUE(lost->mFreezeed);
    EXPECT_FALSE(restless->mFreezeed);

    // A frozen body is not integrated until something wakes it.
    still->AddLinearVelocity(vec2(0.1f, 0));
    RunSteps(*world, 1);
    EXPECT_FLOAT_EQ(still->GetPosition().x, 0.0f);
    // Move wakes the body, whereas the velocity added above left it frozen and in place.
    still->Move(vec2(1, 0));
    EXPECT_FALSE(still->mFreezeed);
}

TEST(PhysicsWorld, AddsAndRemovesFromInsideAStepWaitForItsEnd)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* kept = MakeBox(vec2(0, 0), vec2(1, 1), true);
    ZBody* doomed = MakeBox(vec2(5, 0), vec2(1, 1), true);
    world->AddBody(kept);
    world->AddBody(doomed);
    // The test keeps its own reference because it asks the newcomer for its world after the step.
    ptr<ZBody> newcomer(MakeBox(vec2(10, 0), vec2(1, 1), true));
    std::vector<size_t> sizes;
    // Runs once per sub-step, so the same removal and the same add are asked for four times in one
    // step. The repeats must collapse into one of each, and the pointer to doomed must stay valid
    // until the last request.
    world->mOnSubStep.Subscribe(nullptr, [&](Any, const ZSignal::Arguments&) {
        world->RemoveBody(doomed);
        world->AddBody(newcomer.get());
        sizes.push_back(world->mBodies.size());
    });
    world->Update(1.0f / 120.0f);
    // The list keeps its two old entries in all four sub-steps, even after the first request.
    EXPECT_EQ(sizes, (std::vector<size_t>{ 2, 2, 2, 2 }));
    ASSERT_EQ(world->mBodies.size(), 2u);
    EXPECT_EQ(world->mBodies[0], kept);
    // The swap happens after the step: doomed leaves, kept stays first and the newcomer joins at
    // the end.
    EXPECT_EQ(world->mBodies[1], newcomer.get());
    EXPECT_EQ(newcomer->GetWorld(), world.get());
    // The handler refers to locals that are destroyed before the world, so it is dropped first.
    world->mOnSubStep.Clear();
}

// A listener that drops its body's contacts and pauses the world while the step walks those contacts:
// both wait for the end of the step.
TEST(PhysicsWorld, ContactDropsAndPausesFromInsideAStepWaitForItsEnd)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 10.0f);
    ptr<ZBody> box(MakeBox(vec2(0, 0.45f), vec2(1, 1), true));
    world->AddBody(box.get());
    int heard = 0;
    ZContactListenerCustom listener([&](ZContact&) {
        // Acts on the second call, midway through the step, so that later sub-steps would show
        // whether the requests took effect too early.
        if (++heard == 2)
        {
            world->RemoveContactsOf(box.get());
            world->SetPaused(true);
        }
    });
    box->mContactListener = &listener;
    world->Update(1.0f / 120.0f);
    // One pair reported in each of four sub-steps gives 4; a pause or a drop applied at once would
    // have cut this short.
    EXPECT_EQ(heard, 4);
    EXPECT_TRUE(world->IsPaused());
    EXPECT_EQ(world->GetContactPairCount(), 0u);
    EXPECT_GT(box->GetPosition().y, 0.44f);
    // The body keeps the listener's plain address, so it is cleared before the local listener goes
    // out of scope.
    box->mContactListener = nullptr;
}

// Inside a step the stored contacts are walked: a pair not yet tested again in this sub-step still
// shows the last one's contacts. A body overlapping two sensors (reported, never solved) sees, from
// its listener, 0 then 1 stored contacts in the first sub-step and 2 from then on, in either order.
TEST(PhysicsWorld, ForEachContactInsideAStepWalksTheStoredContacts)
{
    // Both orders of adding are tried, so the result cannot depend on where the body stands in the
    // world's list.
    for (bool bodyFirst : { true, false })
    {
        SCOPED_TRACE(bodyFirst);
        ptr<ZPhysicsWorld> world = RunningWorld();
        ZBody* body = MakeBox(vec2(0, 0), vec2(1, 1), true);
        body->mGravityEnabled = false;
        std::vector<ZBody*> sensors;
        // The body spans -0.5 to 0.5 and the sensors start 0.4 from the centre, so each overlaps
        // it by 0.1 and they do not touch each other.
        for (float x : { -0.9f, 0.9f })
        {
            sensors.push_back(MakeBox(vec2(x, 0), vec2(1, 1), false));
            sensors.back()->mType = ZBody::Sensor;
        }
        if (bodyFirst)
            world->AddBody(body);
        for (ZBody* sensor : sensors)
            world->AddBody(sensor);
        if (!bodyFirst)
            world->AddBody(body);
        std::vector<int> seen;
        ZContactListenerCustom listener([&](ZContact&) {
            int stored = 0;
            world->ForEachContact(body, [&](ZContact&) { ++stored; });
            seen.push_back(stored);
        });
        body->mContactListener = &listener;
        RunSteps(*world, 1);
        body->mContactListener = nullptr;
        // Two sensors in four sub-steps make eight calls. The listener runs before its own contact
        // is stored, hence 0 and 1 at first; later sub-steps still hold both contacts of the one
        // before.
        EXPECT_EQ(seen, (std::vector<int>{ 0, 1, 2, 2, 2, 2, 2, 2 }));
    }
}

TEST(PhysicsWorld, BodiesRemovedOrRebuiltFromAContactListenerGoWhenTheStepEnds)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 20.0f);
    ptr<ZBody> rebuilt(MakeBox(vec2(0, 0.45f), vec2(1, 1), true));
    world->AddBody(rebuilt.get());
    ZBody* removed = MakeBox(vec2(4, 0.45f), vec2(1, 1), true);
    world->AddBody(removed);
    const ZWeak<ZBody> removedWeak(removed);
    // Taken before anything is rebuilt, because afterwards the lists of the rebuilt body hold its
    // new parts.
    const size_t oldParts = rebuilt->mParticles.size() + rebuilt->mOutlineSprings.size() + rebuilt->mConstraints.size() +
                            removed->mParticles.size() + removed->mOutlineSprings.size() + removed->mConstraints.size();
    PartDeaths deaths(*world);
    int heard = 0;
    std::vector<bool> removedLivesAtStepEnd;
    // The after-step signal fires before the held-back removals are applied, so the removed body
    // is still alive at the first signal and gone by the second.
    world->mOnAfterStep.Subscribe(nullptr, [&](Any, const ZSignal::Arguments&) {
        removedLivesAtStepEnd.push_back(removedWeak.Get() != nullptr);
    });
    // Told while the pair's contacts are being built: the rest of the step still reads the old
    // particles, in this contact and in those stored.
    ZContactListenerCustom listener([&](ZContact&) {
        // Acts on the first contact alone; otherwise the body would be rebuilt again on every
        // later call.
        if (++heard != 1)
            return;
        world->RemoveBody(removed);
        rebuilt->Clear();
        BuildPolygonBody(rebuilt.get(), BoxOutline(vec2(0, 0.45f), vec2(1, 1)), true);
        rebuilt->mContactListener = &listener;
    });
    rebuilt->mContactListener = &listener;
    RunSteps(*world, 2);
    rebuilt->mContactListener = nullptr;
    world->mOnAfterStep.Clear();
    EXPECT_GT(heard, 1);
    EXPECT_EQ(removedLivesAtStepEnd, (std::vector<bool>{ true, false }));
    EXPECT_EQ(removedWeak.Get(), nullptr);
    EXPECT_EQ(deaths.sInStep, 0) << "nothing the step held was freed inside it";
    // Every old particle, spring and constraint of both bodies has died by now, and none of the
    // new ones has.
    EXPECT_EQ(deaths.sAll, static_cast<int>(oldParts));
    EXPECT_EQ(world->mBodies.size(), 2u);
    EXPECT_EQ(rebuilt->mParticles.size(), 4u);
    // The rebuilt box rests on the ground, touching it through its new particles only.
    RunSteps(*world, 30);
    EXPECT_NEAR(rebuilt->GetPosition().y, 0.5f, 0.05f);
    int contacts = 0;
    world->ForEachContact(rebuilt.get(), [&](ZContact& c) {
        ++contacts;
        // Comparing the two searches with "not equal" is an exclusive or: the particle must belong
        // to exactly one of the rebuilt box and the ground. A left-over old particle would be
        // found in neither and fail the check.
        EXPECT_NE(std::find(rebuilt->mParticles.begin(), rebuilt->mParticles.end(), c.mVertexParticle) !=
                      rebuilt->mParticles.end(),
                  std::find(world->mBodies[0]->mParticles.begin(), world->mBodies[0]->mParticles.end(),
                            c.mVertexParticle) != world->mBodies[0]->mParticles.end());
    });
    EXPECT_GT(contacts, 0);
}

// A callback's error (a script error is a C++ exception) unwinds the step: the world is not left
// stepping, and what the step had asked for is applied at the end of the next one.
TEST(PhysicsWorld, AnErrorThatUnwindsAStepLeavesTheWorldSteppingOn)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 20.0f);
    ptr<ZBody> box(MakeBox(vec2(0, 0.45f), vec2(1, 1), true));
    world->AddBody(box.get());
    ZBody* removed = MakeBox(vec2(4, 0.45f), vec2(1, 1), true);
    world->AddBody(removed);
    const ZWeak<ZBody> removedWeak(removed);
    bool thrown = false;
    ZContactListenerCustom listener([&](ZContact&) {
        // Throws once, so that the next step can run to its end and show that the world has
        // recovered.
        if (thrown)
            return;
        thrown = true;
        // Asked for before the throw, so the request must outlive the step that was cut off.
        world->RemoveBody(removed);
        throw std::runtime_error("a script error");
    });
    box->mContactListener = &listener;
    // A frame of exactly one step length, so the error comes out of a single step.
    EXPECT_THROW(world->Update(world->GetStep()), std::runtime_error);
    EXPECT_FALSE(world->IsStepping());
    const float clock = world->GetClock().GetTime();
    RunSteps(*world, 1);
    box->mContactListener = nullptr;
    EXPECT_GT(world->GetClock().GetTime(), clock);
    EXPECT_EQ(removedWeak.Get(), nullptr);
    EXPECT_EQ(world->mBodies.size(), 2u);
}

// The leave notices call out: a body told may add bodies and remove others (and the one leaving
// again) while the world walks its lists.
TEST(PhysicsWorld, LeaveNoticesThatAddAndRemoveBodiesReachEveryBodyStillInTheWorld)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ptr<CrowdingBody> crowding(new CrowdingBody());
    // Built in place because MakeBox hands back a plain ZBody, which would not answer the notices.
    BuildPolygonBody(crowding.get(), BoxOutline(vec2(0, 0), vec2(1, 1)), true);
    crowding->world = world.get();
    ZBody* leaving = MakeBox(vec2(3, 0), vec2(1, 1), true);
    ZBody* other = MakeBox(vec2(6, 0), vec2(1, 1), true);
    const ZWeak<ZBody> otherWeak(other);
    ptr<ListeningJoint> joint(new ListeningJoint());
    joint->watched = leaving;
    world->AddBody(crowding.get());
    world->AddBody(leaving);
    world->AddBody(other);
    world->AddJoint(joint.get());
    crowding->trigger = leaving;
    // The nested removal targets a body that the world alone owns and that stands later in the
    // list being walked.
    crowding->alsoRemove = other;
    world->RemoveBody(leaving);
    EXPECT_EQ(crowding->heard, 1);
    ASSERT_EQ(crowding->crowd.size(), 40u);
    EXPECT_EQ(otherWeak.Get(), nullptr);
    // Three bodies less the two removed plus the forty added make 41.
    EXPECT_EQ(world->mBodies.size(), 41u);
    for (const ptr<ZBody>& body : crowding->crowd)
        EXPECT_EQ(body->GetWorld(), world.get());
    // The other body's removal, made from the first notice, is told in full before the joint hears of
    // the first.
    EXPECT_EQ(joint->heard, (std::vector<std::string>{ "?", "?", "removing", "removed" }));
    // Two further steps show that the lists can still be walked after the nested changes.
    RunSteps(*world, 2);
}

TEST(PhysicsWorld, RemovalNotifiesOthersAndDropsContacts)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 10.0f);
    ptr<ZBody> box(MakeBox(vec2(0, 0.45f), vec2(1, 1), true));
    world->AddBody(box.get());
    ptr<ListeningJoint> joint(new ListeningJoint());
    joint->watched = box.get();
    world->AddJoint(joint.get());
    // Adding a body that is already in the world changes nothing: the ground and one box make 2.
    world->AddBody(box.get());
    EXPECT_EQ(world->mBodies.size(), 2u);

    world->Update(1.0f / 120.0f);
    EXPECT_EQ(world->GetContactPairCount(), 1u);
    int seen = 0;
    // The comparison adds 1 for each contact whose other side is the ground, the first body added.
    world->ForEachContact(box.get(), [&](ZContact& c) { seen += c.GetOtherBody(box.get()) == world->mBodies[0]; });
    EXPECT_EQ(seen, 1);
    // An empty function visits nothing rather than throwing.
    EXPECT_NO_THROW(world->ForEachContact(box.get(), std::function<void(ZContact&)>()));
    world->RemoveBody(box.get());
    // Outside a step the removal takes effect at once, and the pair goes with the body.
    EXPECT_EQ(world->GetContactPairCount(), 0u);
    EXPECT_EQ(box->GetWorld(), nullptr);
    EXPECT_EQ(joint->heard, (std::vector<std::string>{ "removing", "removed" }));
    ptr<ZPhysicsWorld> other(new ZPhysicsWorld());
    // A world asked to remove a body that belongs to another one leaves it where it is.
    other->RemoveBody(world->mBodies[0]);
    EXPECT_EQ(world->mBodies.size(), 1u);
    world->RemoveJoint(joint.get());
    EXPECT_TRUE(world->GetJoints().empty());
}

TEST(PhysicsWorld, ClosestBodyPointKeepsTheFirstOfTiesAndHonoursTheFilter)
{
    ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
    vec2 point(7, 7);
    ZBody* body = nullptr;
    EXPECT_FALSE(world->FindClosestBodyPoint(vec2(0, 0), point, body, nullptr));
    // A failed search must leave the caller's point untouched, hence the odd starting value.
    EXPECT_EQ(point, vec2(7, 7));

    ZBody* left = MakeBox(vec2(-2, 0), vec2(1, 1), true);
    ZBody* right = MakeBox(vec2(2, 0), vec2(1, 1), true);
    world->AddBody(left);
    world->AddBody(right);
    // The boxes end at x = -1.5 and begin at x = 1.5, both 1.5 from the origin. The tie goes to
    // the left one, which was added first.
    ASSERT_TRUE(world->FindClosestBodyPoint(vec2(0, 0), point, body, nullptr));
    EXPECT_EQ(body, left);
    EXPECT_FLOAT_EQ(point.x, -1.5f);
    ASSERT_TRUE(world->FindClosestBodyPoint(vec2(0, 0), point, body, [&](ZBody* b) { return b != left; }));
    EXPECT_EQ(body, right);
}

TEST(PhysicsWorld, RayCastFindsTheNearestOutlineAndHonoursTheFilter)
{
    ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
    const ZRay2D ray(vec2(-10, 0), vec2(1, 0));
    ZBodyRayCastInfo none = world->RayCast(ray, nullptr, 100.0f);
    EXPECT_TRUE(none.IsNull);
    // The largest finite float stands for "no hit", so any real hit time compares as nearer.
    EXPECT_EQ(none.Time, 3.4028235e38f);
    EXPECT_EQ(none.Body, nullptr);

    ZBody* near = MakeBox(vec2(0, 0), vec2(2, 2), true);
    ZBody* far = MakeBox(vec2(5, 0), vec2(2, 2), true);
    // The far box is added first, so the answer must come from distance and not from list order.
    world->AddBody(far);
    world->AddBody(near);
    ZBodyRayCastInfo hit = world->RayCast(ray, nullptr, 100.0f);
    ASSERT_FALSE(hit.IsNull);
    EXPECT_EQ(hit.Body, near);
    // The near box begins at x = -1, 9 from the ray's start at -10. The far one begins at 4, which
    // gives the 14 further down.
    EXPECT_FLOAT_EQ(hit.Time, 9.0f);
    EXPECT_FLOAT_EQ(hit.Point.x, -1.0f);
    // The left side's spring runs from top to bottom (counter-clockwise outline): (a - b) turned by
    // +90 degrees points out of the box, toward the ray's origin here.
    EXPECT_FLOAT_EQ(hit.Normal.x, -1.0f);

    hit = world->RayCast(ray, [&](ZBody* b) { return b != near; }, 100.0f);
    EXPECT_EQ(hit.Body, far);
    EXPECT_FLOAT_EQ(hit.Time, 14.0f);
    // The nearest hit lies at 9, beyond the limit of 5.
    EXPECT_TRUE(world->RayCast(ray, nullptr, 5.0f).IsNull);
    EXPECT_TRUE(world->RayCast(ZRay2D(vec2(-10, 0), vec2(-1, 0)), nullptr, 100.0f).IsNull);
}

// A filter calls out: one that removes bodies (freeing the one the world held alone) and adds one
// while a query asks it about each body gets an answer among the bodies still in the world.
TEST(PhysicsWorld, QueriesWhoseFilterRemovesAndAddsBodiesAnswerFromThoseStillThere)
{
    struct Case
    {
        const char* name;
        // The body the query finds, or null.
        std::function<ZBody*(ZPhysicsWorld&, const std::function<bool(ZBody*)>&)> query;
    };
    const Case cases[] = {
        { "ray cast",
          [](ZPhysicsWorld& world, const std::function<bool(ZBody*)>& filter) {
              return world.RayCast(ZRay2D(vec2(-10, 0), vec2(1, 0)), filter, 100.0f).Body;
          } },
        { "closest point",
          [](ZPhysicsWorld& world, const std::function<bool(ZBody*)>& filter) {
              vec2 point;
              ZBody* body = nullptr;
              return world.FindClosestBodyPoint(vec2(-10, 0), point, body, filter) ? body : nullptr;
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ptr<ZPhysicsWorld> world(new ZPhysicsWorld());
        ZBody* near = MakeBox(vec2(0, 0), vec2(2, 2), true);
        ptr<ZBody> far(MakeBox(vec2(5, 0), vec2(2, 2), true));
        ptr<ZBody> farther(MakeBox(vec2(10, 0), vec2(2, 2), true));
        // Nearer to the query's start than the other three, so it would win if the running query
        // asked about it.
        ptr<ZBody> newcomer(MakeBox(vec2(-5, 0), vec2(2, 2), true));
        world->AddBody(near);
        world->AddBody(far.get());
        world->AddBody(farther.get());
        const ZWeak<ZBody> nearWeak(near);
        int asked = 0;
        ZBody* found = c.query(*world, [&](ZBody* body) {
            ++asked;
            // On the first question the filter frees the very body it was asked about, removes the
            // next one and adds another. It then still accepts, so the query has to notice that
            // its candidate has left the world.
            if (body == near)
            {
                world->RemoveBody(near);
                world->RemoveBody(far.get());
                world->AddBody(newcomer.get());
            }
            return true;
        });
        EXPECT_EQ(nearWeak.Get(), nullptr);
        // The two questions are about near and farther; far is skipped although the test keeps it
        // alive.
        EXPECT_EQ(asked, 2) << "the removed body is not asked about; the added one waits for the next query";
        EXPECT_EQ(found, farther.get());
        EXPECT_EQ(c.query(*world, nullptr), newcomer.get());
    }
}

TEST(PhysicsWorld, SweptBroadPhaseFindsTheSamePairsAsEveryPair)
{
    // Boxes that touch exactly, overlap only in y, sit apart, or share a left edge.
    ptr<ZPhysicsWorld> world = RunningWorld();
    // Without gravity the boxes do not fall during the step, so the bounding boxes read afterwards
    // still match the pairs tested.
    world->SetGravityDirection(vec2(0, 0));
    const vec2 centres[] = { vec2(0, 0), vec2(1.25f, 0), vec2(0, 5), vec2(0, 5.9f), vec2(30, 0), vec2(30, 0.5f) };
    for (const vec2& c : centres)
        world->AddBody(MakeBox(c, vec2(1, 1), true));
    world->Update(1.0f / 120.0f);
    // Counts the overlapping pairs by comparing each body with all later ones, as a reference for
    // the sweep.
    int expected = 0;
    for (size_t i = 0; i < world->mBodies.size(); ++i)
        for (size_t j = i + 1; j < world->mBodies.size(); ++j)
            if (world->mBodies[i]->mBoundingBox.Overlaps(world->mBodies[j]->mBoundingBox))
                ++expected;
    // The counter adds up over the four sub-steps of the update: 4 * 3 = 12.
    EXPECT_EQ(static_cast<int>(world->GetCounters().mTestedPairs), 4 * expected);
    // The pairs are the first two boxes, the two near y = 5 and the two at x = 30. The first two
    // stand 0.25 apart, so they count because the bounding boxes reach beyond the outlines.
    EXPECT_EQ(expected, 3);
}
