// Contacts: the separating-axis test, the contact map and its carried impulses, listeners, sensors,
// the solver's guards, resting boxes and stacks, and determinism.
#include "support/PhysicsScenes.h"

#include "math/MathUtils.h"
#include "physics/ZBody.h"
#include "physics/ZCollision.h"
#include "physics/ZContactHandler.h"
#include "physics/ZContactListener.h"
#include "physics/ZContactSolver.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

using namespace physics_scenes;

namespace
{
int ContactCount(ZPhysicsWorld& world, ZBody* body)
{
    int count = 0;
    world.ForEachContact(body, [&](ZContact&) { ++count; });
    return count;
}
} // namespace

TEST(Collision, TwoUnitSquaresOverlappingByATenth)
{
    ptr<ZBody> left(MakeBox(vec2(0, 0), vec2(1, 1), true));
    ptr<ZBody> right(MakeBox(vec2(0.9f, 0), vec2(1, 1), true));
    for (int order = 0; order < 2; ++order)
    {
        std::vector<ZContact> contacts;
        ASSERT_TRUE(order == 0 ? CollideBodies(left.get(), right.get(), contacts)
                               : CollideBodies(right.get(), left.get(), contacts));
        ASSERT_EQ(contacts.size(), 1u);
        const ZContact& c = contacts[0];
        EXPECT_NEAR(c.mDepth, 0.1f, 1e-5f);
        EXPECT_FALSE(c.mNoCollision);
        // The normal points from the reference body B toward the incident body A.
        const float side = c.mBodyA->GetPosition().x > c.mBodyB->GetPosition().x ? 1.0f : -1.0f;
        EXPECT_NEAR(c.mNormal.x, side, 1e-6f);
        EXPECT_NEAR(c.mNormal.y, 0.0f, 1e-6f);
        // The vertex is a particle of A, the edge is B's, the point is the vertex's position.
        EXPECT_NE(std::find(c.mBodyA->mParticles.begin(), c.mBodyA->mParticles.end(), c.mVertexParticle),
                  c.mBodyA->mParticles.end());
        EXPECT_NE(std::find(c.mBodyB->mParticles.begin(), c.mBodyB->mParticles.end(), c.mEdgeParticle1),
                  c.mBodyB->mParticles.end());
        // The edge is the face of B turned toward A; A's whole face touches it, so the contact acts at
        // the middle of that face (level with the vertex) and reaches half a side either way.
        EXPECT_GT((c.mEdgeParticle1->mPosition - c.mBodyB->GetPosition()).Dot(c.mNormal), 0.4f);
        EXPECT_GT((c.mEdgeParticle2->mPosition - c.mBodyB->GetPosition()).Dot(c.mNormal), 0.4f);
        EXPECT_NEAR(c.mPoint.x, c.mVertexParticle->mPosition.x, 1e-6f);
        EXPECT_NEAR(c.mPoint.y, 0.0f, 1e-6f);
        EXPECT_NEAR(c.mSpan, 0.5f, 1e-6f);
    }

    ptr<ZBody> far(MakeBox(vec2(1.2f, 0), vec2(1, 1), true));
    std::vector<ZContact> none;
    EXPECT_FALSE(CollideBodies(left.get(), far.get(), none));
    EXPECT_TRUE(none.empty());
}

// Where the one contact of a part pair acts: at a lone corner, the corner; where a face touches, the
// middle of that face clipped to the reference edge, reaching half the clipped length either way.
TEST(Collision, TheContactActsAtTheMiddleOfTheSupportingSegment)
{
    struct Case
    {
        const char* name;
        std::vector<vec2> incident;
        vec2 point;
        float span;
    };
    const Case cases[] = {
        { "face on the ground", { vec2(-0.5f, -0.01f), vec2(0.5f, -0.01f), vec2(0.5f, 0.99f), vec2(-0.5f, 0.99f) },
          vec2(0.0f, -0.01f), 0.5f },
        { "face hanging over the end", { vec2(2.5f, -0.01f), vec2(3.5f, -0.01f), vec2(3.5f, 0.99f), vec2(2.5f, 0.99f) },
          vec2(2.75f, -0.01f), 0.25f },
        { "slightly tilted face", { vec2(-0.5f, -0.01f), vec2(0.5f, -0.005f), vec2(0.5f, 0.995f), vec2(-0.5f, 0.99f) },
          vec2(0.0f, -0.0075f), 0.5f },
        { "corner", { vec2(0.0f, -0.02f), vec2(1.0f, 0.5f), vec2(0.5f, 1.5f), vec2(-0.5f, 0.5f) }, vec2(0.0f, -0.02f),
          0.0f },
    };
    ptr<ZBody> ground(MakeBox(vec2(0, -1), vec2(6, 2), false));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ptr<ZBody> body(MakePolygonBody(c.incident, true));
        std::vector<ZContact> contacts;
        ASSERT_TRUE(CollideBodies(ground.get(), body.get(), contacts));
        ASSERT_EQ(contacts.size(), 1u);
        const ZContact& contact = contacts[0];
        EXPECT_EQ(contact.mBodyA, body.get());
        // The vertex particle stays the deepest particle of the incident part.
        for (const ZParticle* p : body->mParticles)
            EXPECT_GE(p->mPosition.y, contact.mVertexParticle->mPosition.y);
        EXPECT_NEAR(contact.mPoint.x, c.point.x, 1e-5f);
        EXPECT_NEAR(contact.mPoint.y, c.point.y, 1e-5f);
        EXPECT_NEAR(contact.mSpan, c.span, 1e-5f);
        // The ground's top edge is the one touched.
        EXPECT_EQ(contact.mEdgeParticle1->mPosition.y, 0.0f);
        EXPECT_EQ(contact.mEdgeParticle2->mPosition.y, 0.0f);
    }
}

TEST(Collision, AZeroLengthEdgeIsNoAxisSoThePartStillCollides)
{
    ptr<ZBody> ground(MakeBox(vec2(0, -1), vec2(10, 2), false));
    // A square whose bottom-right corner is doubled.
    ptr<ZBody> doubled(MakePolygonBody({ vec2(-0.5f, -0.1f), vec2(0.5f, -0.1f), vec2(0.5f, -0.1f), vec2(0.5f, 0.9f),
                                         vec2(-0.5f, 0.9f) },
                                       true));
    std::vector<ZContact> contacts;
    ASSERT_TRUE(CollideBodies(ground.get(), doubled.get(), contacts));
    EXPECT_NEAR(contacts[0].mDepth, 0.1f, 1e-5f);
    EXPECT_EQ(contacts[0].mBodyA, doubled.get());
}

// The test keeps what it measured of each part between calls: a part whose particles moved since must
// be measured again. Parts of 8 points and more are projected four points at a time (13: with three
// left over).
TEST(Collision, EveryTestReadsThePartsWhereTheirParticlesAreNow)
{
    for (int points : { 4, 13, 64 })
    {
        SCOPED_TRACE(points);
        ptr<ZBody> ground(MakeBox(vec2(0, -1), vec2(10, 2), false));
        ptr<ZBody> body(MakeEllipse(vec2(0.3f, 0.5f), vec2(1.0f, 0.6f), points, true));
        float lowest = FLT_MAX;
        for (const ZParticle* particle : body->mParticles)
            lowest = std::min(lowest, particle->mPosition.y);
        std::vector<ZContact> first;
        ASSERT_TRUE(CollideBodies(ground.get(), body.get(), first));
        ASSERT_EQ(first.size(), 1u);
        EXPECT_NEAR(first[0].mDepth, -lowest, 1e-5f);
        EXPECT_EQ(first[0].mVertexParticle->mPosition.y, lowest);

        body->Translate(vec2(0.0f, 5.0f));
        std::vector<ZContact> lifted;
        EXPECT_FALSE(CollideBodies(ground.get(), body.get(), lifted));
        EXPECT_FALSE(CollideBodies(body.get(), ground.get(), lifted));

        body->Translate(vec2(0.0f, -5.2f));
        std::vector<ZContact> lowered;
        ASSERT_TRUE(CollideBodies(ground.get(), body.get(), lowered));
        ASSERT_EQ(lowered.size(), 1u);
        EXPECT_NEAR(lowered[0].mDepth, 0.2f - lowest, 1e-5f);
        EXPECT_EQ(lowered[0].mVertexParticle, first[0].mVertexParticle);
    }
}

TEST(Contacts, ABoxRestsOnStaticGroundWithBoundedPenetration)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 20.0f);
    ZBody* box = AddBoxStack(*world, 1)[0];
    float deepest = 0.0f;
    for (int i = 0; i < 240; ++i)
    {
        RunSteps(*world, 1);
        deepest = std::max(deepest, MaxPenetration(*world));
    }
    EXPECT_EQ(world->GetContactPairCount(), 1u);
    EXPECT_LT(deepest, 0.02f);
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_LT(box->mLinearVelocity.Length(), 1e-3f);
    EXPECT_NEAR(box->GetRotation(), 0.0f, 0.5f);
}

// One solve of a box on static ground: the normal impulse stops the approach and leaves the box the
// separating velocity that cancels the next sub-step's gravity shift (the shift, carried on by the
// Verlet step, over its damping); below a depth of 0.005 nothing moves the positions, beyond it the
// positions move by 0.4 of the excess over K, clamped to 0.2 / K.
TEST(Contacts, TheSolverStopsTheApproachAndCorrectsOnlyBeyondTheSlop)
{
    for (float depth : { 0.003f, 0.007f, 0.505f })
    {
        SCOPED_TRACE(depth);
        ptr<ZPhysicsWorld> world = RunningWorld();
        ZBody* ground = AddGround(*world, 40.0f);
        ZBody* box = MakeBox(vec2(0, 0.5f - depth), vec2(1, 1), true);
        world->AddBody(box);
        box->AddLinearVelocity(vec2(0, -0.001f));
        std::vector<ZContact> contacts;
        // In list order, as the world tests them: the ground's top edge is the reference.
        ASSERT_TRUE(CollideBodies(ground, box, contacts));
        ASSERT_EQ(contacts.size(), 1u);
        ZContact& c = contacts[0];
        EXPECT_EQ(c.mBodyA, box);
        EXPECT_NEAR(c.mDepth, depth, 1e-5f);
        ZContactHandler handler;
        handler.mFriction = 0.5f;
        const vec2 centre = box->GetPosition();
        const vec2 corner = box->mParticles[0]->mPosition;
        PrepareContact(c, handler);
        SolveContact(c, handler);

        // The box approached at 0.001 along the normal: the impulse is what stops that. The contact
        // acts at the middle of the bottom face, so it does not turn the box (K = 1), while friction
        // there would (1 + 2 * 0.5^2).
        EXPECT_NEAR(c.mNormalMass, 1.0f, 1e-6f);
        EXPECT_NEAR(c.mTangentMass, 1.0f / 1.5f, 1e-6f);
        const float bias = world->GetGravity() * (1.0f + 0.999f) / 0.999f;
        EXPECT_NEAR(c.mBias, bias, 1e-7f);
        EXPECT_NEAR(c.mNormalImpulse, (0.001f + bias) * c.mNormalMass, 1e-7f);
        EXPECT_NEAR(box->mLinearVelocity.y, bias, 1e-6f);
        EXPECT_NEAR(box->GetRotation(), 0.0f, 1e-4f);
        const float k = c.mBodyA->mInvMass + c.mBodyB->mInvMass +
                        c.mBodyA->mInvInertia * std::pow(Cross(c.mRA, c.mNormal), 2.0f) +
                        c.mBodyB->mInvInertia * std::pow(Cross(c.mRB, c.mNormal), 2.0f);
        if (depth < 0.005f)
        {
            EXPECT_EQ(box->GetPosition().y, centre.y);
            EXPECT_EQ(box->mParticles[0]->mPosition.y, corner.y);
        }
        else
        {
            // A shallow excess is corrected too, although its push (0.0008) is below what a body's Move
            // would ignore.
            const float push = std::min(0.4f * (depth - 0.005f), 0.2f) / k;
            EXPECT_NEAR(box->GetPosition().y - centre.y, push, 1e-6f);
            EXPECT_NEAR(box->mParticles[0]->mPosition.y - corner.y, push, 1e-6f);
        }
    }
}

TEST(Contacts, FrictionComesFromBothBodies)
{
    struct Case
    {
        float box;
        float ground;
    };
    float slid[2] = {};
    int k = 0;
    for (const Case& c : { Case{ 0.5f, 0.2f }, Case{ 0.0f, 0.5f } })
    {
        ptr<ZPhysicsWorld> world = RunningWorld();
        ZBody* ground = AddGround(*world, 200.0f);
        ground->mFriction = c.ground;
        ZBody* box = AddBoxStack(*world, 1)[0];
        box->mFriction = c.box;
        RunSteps(*world, 30);
        box->AddLinearVelocity(vec2(0.01f, 0));
        RunSteps(*world, 120);
        float friction = -1.0f;
        world->ForEachContact(box, [&](ZContact& contact) { friction = contact.mHandler->mFriction; });
        EXPECT_NEAR(friction, std::sqrt(c.box * c.ground), 1e-6f);
        slid[k++] = box->GetPosition().x;
    }
    // Without friction on one side the box keeps sliding; with it the box stops sooner.
    EXPECT_LT(slid[0], slid[1] * 0.9f);
}

TEST(Contacts, AListenerThatDisablesContactsLetsBodiesPass)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* ground = AddGround(*world, 20.0f);
    ZBody* box = MakeBox(vec2(0, 0.45f), vec2(1, 1), true);
    world->AddBody(box);
    int heard = 0;
    ZContactListenerCustom ignore([&](ZContact& c) {
        ++heard;
        c.Disable();
    });
    ground->mContactListener = &ignore;
    world->mOnAfterSubStep.Subscribe(nullptr, [&](Any, const ZSignal::Arguments&) {
        EXPECT_EQ(world->GetContactPairCount(), 0u);
    });
    RunSteps(*world, 4);
    EXPECT_EQ(heard, 16);
    RunSteps(*world, 240);
    EXPECT_LT(box->GetPosition().y, -3.0f);
    world->mOnAfterSubStep.Clear();
    ground->mContactListener = nullptr;

    ZContactListenerCustom empty(nullptr);
    ZContact contact;
    empty.OnContact(contact);
    EXPECT_FALSE(contact.mIgnore);
}

TEST(Contacts, SensorsReportContactsButAreNeverSolved)
{
    auto run = [](bool withSensor, int* reported) {
        ptr<ZPhysicsWorld> world = RunningWorld();
        ZBody* box = MakeBox(vec2(0, 3), vec2(1, 1), true);
        world->AddBody(box);
        if (withSensor)
        {
            ZBody* sensor = MakeBox(vec2(0, 0), vec2(4, 4), false);
            sensor->mType = ZBody::Sensor;
            world->AddBody(sensor);
            for (int i = 0; i < 120; ++i)
            {
                RunSteps(*world, 1);
                *reported += ContactCount(*world, sensor);
            }
        }
        else
            RunSteps(*world, 120);
        return box->GetPosition();
    };
    int reported = 0;
    const vec2 free = run(false, nullptr);
    const vec2 sensed = run(true, &reported);
    EXPECT_GT(reported, 0);
    EXPECT_EQ(std::memcmp(&free, &sensed, sizeof(vec2)), 0);
}

TEST(Contacts, PairsThatNeverMeet)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* a = MakeBox(vec2(0, 0), vec2(2, 2), false);
    ZBody* b = MakeBox(vec2(0.5f, 0), vec2(2, 2), false);
    ZBody* layered = MakeBox(vec2(0, 0.5f), vec2(1, 1), true);
    layered->mLayer = 1;
    ZBody* grouped = MakeBox(vec2(0, 0.5f), vec2(1, 1), true);
    grouped->mGroup = "Rope";
    for (ZBody* body : { a, b, layered, grouped })
        world->AddBody(body);
    RunSteps(*world, 2);
    EXPECT_EQ(world->GetContactPairCount(), 0u);
}

TEST(Contacts, MergeCarriesImpulsesOfMatchingFeaturesOnly)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* a = MakeBox(vec2(0, 0), vec2(1, 1), true);
    ZBody* b = MakeBox(vec2(0.9f, 0), vec2(1, 1), true);
    world->AddBody(a);
    world->AddBody(b);
    ZContactHandler handler(a, b);
    ASSERT_EQ(handler.mContacts.size(), 1u);
    handler.mContacts[0].mNormalImpulse = 0.25f;
    handler.mContacts[0].mTangentImpulse = -0.125f;
    std::vector<ZContact> fresh = { handler.mContacts[0], handler.mContacts[0] };
    fresh[0].mNormalImpulse = 0.0f;
    fresh[1].mNormalImpulse = 0.0f;
    fresh[1].mVertexParticle = a->mParticles[3];
    handler.Merge(fresh);
    ASSERT_EQ(handler.mContacts.size(), 2u);
    EXPECT_EQ(handler.mContacts[0].mNormalImpulse, 0.25f);
    EXPECT_EQ(handler.mContacts[0].mTangentImpulse, -0.125f);
    EXPECT_EQ(handler.mContacts[1].mNormalImpulse, 0.0f);
    EXPECT_EQ(handler.mContacts[1].mHandler, &handler);

    // Alone, the contact whose vertex moved along the same face of the same body keeps the impulses
    // (turning impulse too); one on another edge starts from zero.
    handler.mContacts.resize(1);
    handler.mContacts[0].mReservedImpulse = 0.0625f;
    std::vector<ZContact> moved = { fresh[1], fresh[1] };
    moved[1].mEdgeParticle1 = moved[1].mBodyB->mParticles[0];
    moved[1].mEdgeParticle2 = moved[1].mBodyB->mParticles[1];
    handler.Merge(moved);
    ASSERT_EQ(handler.mContacts.size(), 2u);
    EXPECT_EQ(handler.mContacts[0].mNormalImpulse, 0.25f);
    EXPECT_EQ(handler.mContacts[0].mTangentImpulse, -0.125f);
    EXPECT_EQ(handler.mContacts[0].mReservedImpulse, 0.0625f);
    EXPECT_FALSE(handler.mContacts[0].IsResolved());
    EXPECT_EQ(handler.mContacts[1].mNormalImpulse, 0.0f);
    EXPECT_EQ(handler.mContacts[1].mReservedImpulse, 0.0f);
}

TEST(Contacts, AccumulatedImpulsesStayWithinTheirBounds)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 20.0f);
    ZBody* box = AddBoxStack(*world, 1)[0];
    box->AddLinearVelocity(vec2(0.02f, 0));
    box->AddAngularVelocity(0.01f);
    for (int i = 0; i < 60; ++i)
    {
        RunSteps(*world, 1);
        world->ForEachContact(box, [&](ZContact& c) {
            EXPECT_GE(c.mNormalImpulse, 0.0f);
            EXPECT_LE(std::fabs(c.mTangentImpulse), c.mHandler->mFriction * c.mNormalImpulse + 1e-7f);
            EXPECT_LE(std::fabs(c.mReservedImpulse), c.mSpan * c.mNormalImpulse + 1e-7f);
            EXPECT_TRUE(c.IsResolved());
        });
    }
}

TEST(Contacts, AZeroEffectiveMassMakesAContactDoNothing)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 20.0f);
    ZBody* massless = MakeBox(vec2(0, 0.4f), vec2(1, 1), true);
    massless->SetMass(0.0f);
    massless->mInvInertia = 0.0f;
    world->AddBody(massless);
    RunSteps(*world, 10);
    ASSERT_EQ(ContactCount(*world, massless), 1);
    world->ForEachContact(massless, [](ZContact& c) {
        EXPECT_EQ(c.mNormalMass, 0.0f);
        EXPECT_EQ(c.mNormalImpulse, 0.0f);
    });
    for (ZParticle* p : massless->mParticles)
    {
        EXPECT_TRUE(std::isfinite(p->mPosition.x) && std::isfinite(p->mPrevPosition.y));
    }
    EXPECT_NEAR(massless->GetPosition().y, 0.4f, 1e-6f);
}

// Ten boxes at the world's gravity with sleeping off, so that only the solver holds them: a column
// placed exactly, and one whose boxes are staggered sideways and dropped from small gaps. Each must
// stand for ten seconds: no topple, little drift, and no box sunk into the next.
TEST(Contacts, AStackOfTenBoxesStandsForTenSeconds)
{
    struct Case
    {
        const char* name;
        float stagger;
        float gap;
    };
    for (const Case& c : { Case{ "exact", 0.0f, 0.0f }, Case{ "staggered and dropped", 0.05f, 0.02f } })
    {
        SCOPED_TRACE(c.name);
        ptr<ZPhysicsWorld> world = RunningWorld();
        AddGround(*world, 40.0f);
        std::vector<ZBody*> boxes;
        std::vector<float> startX;
        for (int i = 0; i < 10; ++i)
        {
            const float x = (i % 2 ? c.stagger : -c.stagger);
            boxes.push_back(MakeBox(vec2(x, 0.5f + static_cast<float>(i) * (1.0f + c.gap)), vec2(1, 1), true));
            world->AddBody(boxes.back());
            boxes.back()->mCanSleep = false;
            startX.push_back(x);
        }
        float deepest = 0.0f;
        std::vector<vec2> halfway;
        for (int step = 0; step < 1200; ++step)
        {
            RunSteps(*world, 1);
            if (step >= 120)
                deepest = std::max(deepest, MaxPenetration(*world));
            if (step == 599)
                for (ZBody* box : boxes)
                    halfway.push_back(box->GetPosition());
        }
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_NEAR(boxes[i]->GetPosition().x, startX[i], 0.06f);
            EXPECT_NEAR(boxes[i]->GetPosition().y, 0.5f + static_cast<float>(i), 0.05f);
            EXPECT_NEAR(boxes[i]->GetRotation(), 0.0f, 1.0f);
            // At rest: it hardly moved in the last five seconds.
            EXPECT_LT((boxes[i]->GetPosition() - halfway[i]).Length(), 0.01f);
        }
        EXPECT_LT(deepest, 0.01f);
    }
}

TEST(Contacts, AStackOfFiveBoxesStandsForTenSeconds)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    AddGround(*world, 40.0f);
    const std::vector<ZBody*> boxes = AddBoxStack(*world, 5);
    RunSteps(*world, 1200);
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        EXPECT_NEAR(boxes[i]->GetPosition().x, 0.0f, 0.15f) << i;
        EXPECT_NEAR(boxes[i]->GetPosition().y, 0.5f + static_cast<float>(i), 0.4f) << i;
        EXPECT_NEAR(boxes[i]->GetRotation(), 0.0f, 5.0f) << i;
    }
}

// Carried impulses applied as a warm start (the default) never hold a box lifted off its resting
// contact: it leaves as freely as when every sub-step starts from zero impulses (no sticky contact
// pulls it back).
TEST(Contacts, CarriedImpulsesDoNotHoldALiftedBoxDown)
{
    float lifted[2] = {};
    int k = 0;
    for (ZWarmStarting mode : { ZWarmStarting::Apply, ZWarmStarting::None })
    {
        SCOPED_TRACE(static_cast<int>(mode));
        ptr<ZPhysicsWorld> world = RunningWorld();
        world->SetWarmStarting(mode);
        AddGround(*world, 40.0f);
        ZBody* box = AddBoxStack(*world, 1)[0];
        RunSteps(*world, 240);
        box->AddLinearVelocity(vec2(0, 0.004f));
        RunSteps(*world, 2);
        lifted[k++] = box->GetPosition().y;
        EXPECT_GT(box->GetPosition().y, 0.51f);
    }
    EXPECT_GE(lifted[0], lifted[1] - 1e-4f);
}

// The same pile twice, once with its bodies allocated in list order and once in reverse, so that the
// bodies' addresses come in the opposite order: the positions must end bit-identical.
TEST(Contacts, TheSameSceneEndsBitIdenticalWhereverItsBodiesLive)
{
    std::vector<vec2> centres;
    {
        ptr<ZPhysicsWorld> layout = RunningWorld();
        for (ZBody* box : AddBoxPile(*layout, 12))
            centres.push_back(box->GetPosition());
    }
    auto run = [&](bool reversed) {
        const size_t count = centres.size() + 1;
        std::vector<ZBody*> bodies(count, nullptr);
        for (size_t k = 0; k < count; ++k)
        {
            const size_t i = reversed ? count - 1 - k : k;
            bodies[i] = i == 0 ? MakeBox(vec2(0.0f, -1.0f), vec2(40.0f, 2.0f), false)
                               : MakeBox(centres[i - 1], vec2(1, 1), true);
        }
        ptr<ZPhysicsWorld> world = RunningWorld();
        for (ZBody* body : bodies)
            world->AddBody(body);
        RunSteps(*world, 240);
        std::vector<float> positions;
        for (ZBody* body : world->mBodies)
            for (ZParticle* p : body->mParticles)
            {
                positions.push_back(p->mPosition.x);
                positions.push_back(p->mPosition.y);
            }
        return std::make_pair(positions, std::less<ZBody*>()(bodies[1], bodies[2]));
    };
    const auto first = run(false);
    const auto second = run(true);
    ASSERT_NE(first.second, second.second) << "the two runs should place their bodies in opposite address order";
    ASSERT_EQ(first.first.size(), second.first.size());
    EXPECT_EQ(std::memcmp(first.first.data(), second.first.data(), first.first.size() * sizeof(float)), 0);
}
