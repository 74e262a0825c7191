// Contacts: the separating-axis test, the contact map and its carried impulses, listeners, sensors,
// the solver's guards, resting boxes, and determinism.
#include "support/MathPrinters.h"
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
        // The edge is the face of B turned toward A, and the contact acts at the vertex.
        EXPECT_GT((c.mEdgeParticle1->mPosition - c.mBodyB->GetPosition()).Dot(c.mNormal), 0.4f);
        EXPECT_GT((c.mEdgeParticle2->mPosition - c.mBodyB->GetPosition()).Dot(c.mNormal), 0.4f);
        EXPECT_EQ(c.mPoint, c.mVertexParticle->mPosition);
        // The pair's friction comes from both bodies' 0.5.
        ZContactHandler handler(order == 0 ? left.get() : right.get(), order == 0 ? right.get() : left.get());
        EXPECT_FLOAT_EQ(handler.mFriction, 0.5f);
    }

    ptr<ZBody> far(MakeBox(vec2(1.2f, 0), vec2(1, 1), true));
    std::vector<ZContact> none;
    EXPECT_FALSE(CollideBodies(left.get(), far.get(), none));
    EXPECT_TRUE(none.empty());
}

// The one contact of a part pair acts at the incident part's deepest vertex, against the face of the
// reference part that it touches: the ground's top edge, never its bottom one, although both give the
// same axis of least overlap.
TEST(Collision, TheContactActsAtTheDeepestVertexOnTheTouchedFace)
{
    struct Case
    {
        const char* name;
        std::vector<vec2> incident;
        vec2 vertex;
    };
    const Case cases[] = {
        { "face on the ground", { vec2(-0.5f, -0.01f), vec2(0.5f, -0.01f), vec2(0.5f, 0.99f), vec2(-0.5f, 0.99f) },
          vec2(-0.5f, -0.01f) },
        { "face hanging over the end", { vec2(2.5f, -0.01f), vec2(3.5f, -0.01f), vec2(3.5f, 0.99f), vec2(2.5f, 0.99f) },
          vec2(2.5f, -0.01f) },
        { "slightly tilted face", { vec2(-0.5f, -0.005f), vec2(0.5f, -0.01f), vec2(0.5f, 0.99f), vec2(-0.5f, 0.995f) },
          vec2(0.5f, -0.01f) },
        { "corner", { vec2(0.0f, -0.02f), vec2(1.0f, 0.5f), vec2(0.5f, 1.5f), vec2(-0.5f, 0.5f) }, vec2(0.0f, -0.02f) },
    };
    ptr<ZBody> ground(MakeBox(vec2(0, -1), vec2(6, 2), false));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ptr<ZBody> body(MakePolygonBody(c.incident, true));
        std::vector<ZContact> contacts;
        // In list order, as the world tests them: the ground's edges are walked first.
        ASSERT_TRUE(CollideBodies(ground.get(), body.get(), contacts));
        ASSERT_EQ(contacts.size(), 1u);
        const ZContact& contact = contacts[0];
        EXPECT_EQ(contact.mBodyA, body.get());
        EXPECT_EQ(contact.mBodyB, ground.get());
        EXPECT_EQ(contact.mVertexParticle->mPosition, c.vertex);
        EXPECT_EQ(contact.mPoint, c.vertex);
        EXPECT_NEAR(contact.mDepth, -c.vertex.y, 1e-6f);
        EXPECT_NEAR(contact.mNormal.y, 1.0f, 1e-6f);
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

// One solve of a box on static ground, its corner touching: the normal impulse only stops the
// approach (the target velocity is 0); below a depth of 0.005 nothing corrects the positions, and a
// correction the body's Move would ignore (0.4 of the excess over K, under 0.001) moves nothing either;
// at 0.505 the correction is clamped to 0.2 / K.
TEST(Contacts, TheSolverStopsTheApproachAndCorrectsOnlyBeyondTheSlop)
{
    struct Case
    {
        float depth;
        bool moves;
    };
    for (const Case& c : { Case{ 0.003f, false }, Case{ 0.007f, false }, Case{ 0.505f, true } })
    {
        SCOPED_TRACE(c.depth);
        ptr<ZPhysicsWorld> world = RunningWorld();
        ZBody* ground = AddGround(*world, 40.0f);
        ZBody* box = MakeBox(vec2(0, 0.5f - c.depth), vec2(1, 1), true);
        world->AddBody(box);
        box->AddLinearVelocity(vec2(0, -0.001f));
        std::vector<ZContact> contacts;
        ASSERT_TRUE(CollideBodies(ground, box, contacts));
        ASSERT_EQ(contacts.size(), 1u);
        ZContact& contact = contacts[0];
        EXPECT_EQ(contact.mBodyA, box);
        EXPECT_NEAR(contact.mDepth, c.depth, 1e-5f);
        ZContactHandler handler;
        handler.mFriction = 0.5f;
        const vec2 centre = box->GetPosition();
        PrepareContact(contact, handler);
        EXPECT_EQ(contact.mBias, 0.0f);
        const vec2 rA = contact.mPoint - centre;
        const float expectedMass =
            1.0f / (box->mInvMass + box->mInvInertia * Cross(rA, contact.mNormal) * Cross(rA, contact.mNormal));
        EXPECT_NEAR(contact.mNormalMass, expectedMass, 1e-6f);
        SolveContact(contact, handler);

        // The box approached at 0.001 along the normal: the impulse is exactly what stops that.
        EXPECT_NEAR(contact.mNormalImpulse, 0.001f * contact.mNormalMass, 1e-8f);
        EXPECT_EQ(contact.mReservedImpulse, 0.0f);
        const float k = 1.0f / contact.mNormalMass;
        const float push = c.moves ? std::min(0.4f * (c.depth - 0.005f), 0.2f) / k * box->mInvMass : 0.0f;
        EXPECT_NEAR(box->GetPosition().y - centre.y, push, 1e-6f);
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
    handler.mContacts[0].mReservedImpulse = 0.0625f;
    // As the test gives them: no impulses.
    std::vector<ZContact> fresh = { handler.mContacts[0], handler.mContacts[0] };
    for (ZContact& contact : fresh)
    {
        contact.mNormalImpulse = 0.0f;
        contact.mTangentImpulse = 0.0f;
        contact.mReservedImpulse = 0.0f;
    }
    fresh[1].mVertexParticle = a->mParticles[3];
    handler.Merge(fresh);
    ASSERT_EQ(handler.mContacts.size(), 2u);
    EXPECT_EQ(handler.mContacts[0].mNormalImpulse, 0.25f);
    EXPECT_EQ(handler.mContacts[0].mTangentImpulse, -0.125f);
    EXPECT_EQ(handler.mContacts[0].mReservedImpulse, 0.0625f);
    EXPECT_EQ(handler.mContacts[1].mNormalImpulse, 0.0f);
    EXPECT_EQ(handler.mContacts[1].mHandler, &handler);

    // A contact whose vertex changed starts from what the test gave it, even alone on the same edge.
    handler.mContacts.resize(1);
    std::vector<ZContact> moved = { fresh[1] };
    handler.Merge(moved);
    ASSERT_EQ(handler.mContacts.size(), 1u);
    EXPECT_EQ(handler.mContacts[0].mNormalImpulse, 0.0f);
    EXPECT_EQ(handler.mContacts[0].mTangentImpulse, 0.0f);
    EXPECT_EQ(handler.mContacts[0].mReservedImpulse, 0.0f);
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
            EXPECT_EQ(c.mReservedImpulse, 0.0f);
            EXPECT_EQ(c.mBias, 0.0f);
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

// The impulses a contact carries from the previous sub-step are applied before it is solved. Were
// they only carried (loosening the accumulated clamp), the normal impulse of a body resting on one
// vertex would grow by its weight in every sub-step, a lifted body would be pulled back by all of it,
// and friction bounded by it would hold the body against a push. Applied, the impulse stays near what
// the weight needs, and the body leaves freely when lifted and slides when pushed.
TEST(Contacts, CarriedImpulsesLeaveARestingBodyFreeToLiftAndToSlide)
{
    auto rest = [](ptr<ZPhysicsWorld>& world) {
        world = RunningWorld();
        AddGround(*world, 40.0f);
        ZBody* body = MakeEllipse(vec2(0.0f, 0.6f), vec2(1.0f, 0.6f), 16, true);
        world->AddBody(body);
        body->mCanSleep = false;
        RunSteps(*world, 240);
        return body;
    };
    ptr<ZPhysicsWorld> world;
    ZBody* body = rest(world);
    float normal = 0.0f;
    world->ForEachContact(body, [&](ZContact& c) { normal += c.mNormalImpulse; });
    // Gravity gives the body 0.0002 of velocity per sub-step.
    const float weight = body->mMass * world->GetGravity();
    EXPECT_GT(normal, 0.0f);
    EXPECT_LT(normal, 10.0f * weight);

    const float y = body->GetPosition().y;
    body->AddLinearVelocity(vec2(0, 0.004f));
    RunSteps(*world, 2);
    EXPECT_GT(body->GetPosition().y - y, 0.01f);

    body = rest(world);
    const float x = body->GetPosition().x;
    body->AddLinearVelocity(vec2(0.01f, 0));
    RunSteps(*world, 60);
    EXPECT_GT(body->GetPosition().x - x, 0.1f);
}

// The same pile twice, its boxes given to the world in rising address order once and in falling order
// the other time: the positions must end bit-identical. The boxes are made alike at the origin and
// moved to their places after they are sorted, so the order does not rest on the allocator.
TEST(Contacts, TheSameSceneEndsBitIdenticalWhereverItsBodiesLive)
{
    std::vector<vec2> centres;
    {
        ptr<ZPhysicsWorld> layout = RunningWorld();
        for (ZBody* box : AddBoxPile(*layout, 12))
            centres.push_back(box->GetPosition());
    }
    auto run = [&](bool falling) {
        std::vector<ZBody*> boxes;
        for (size_t i = 0; i < centres.size(); ++i)
            boxes.push_back(MakeBox(vec2(0.0f, 0.0f), vec2(1, 1), true));
        std::sort(boxes.begin(), boxes.end(), std::less<ZBody*>());
        if (falling)
            std::reverse(boxes.begin(), boxes.end());
        ptr<ZPhysicsWorld> world = RunningWorld();
        world->AddBody(MakeBox(vec2(0.0f, -1.0f), vec2(40.0f, 2.0f), false));
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            boxes[i]->Translate(centres[i]);
            boxes[i]->UpdateBounds();
            world->AddBody(boxes[i]);
        }
        RunSteps(*world, 240);
        std::vector<float> positions;
        for (ZBody* body : world->mBodies)
            for (ZParticle* p : body->mParticles)
            {
                positions.push_back(p->mPosition.x);
                positions.push_back(p->mPosition.y);
            }
        return positions;
    };
    const std::vector<float> rising = run(false);
    const std::vector<float> falling = run(true);
    ASSERT_EQ(rising.size(), falling.size());
    ASSERT_GT(rising.size(), 0u);
    EXPECT_EQ(std::memcmp(rising.data(), falling.data(), rising.size() * sizeof(float)), 0);
}
