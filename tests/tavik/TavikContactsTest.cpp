// The creature's contacts: its collision test and solver against solid bodies, the ground, walls and
// spikes, grab spikes and their caps, bodies leaving the world and dropping what is held.
#include "TavikFixture.h"

#include "physics/ZContactHandler.h"
#include "physics/ZParticle.h"

#include <algorithm>
#include <cmath>

namespace
{
using TavikContactsTest = TavikFixture;

constexpr float kRest = 0.85f;

ZContact ContactOn(ZComponentTavik* t, ZBody* other, ZParticle* vertex, const vec2& normal, float depth)
{
    ZContact contact;
    contact.mBodyA = t->GetBody();
    contact.mBodyB = other;
    contact.mEdgeParticle1 = other->mParticles[0];
    contact.mEdgeParticle2 = other->mParticles[1];
    contact.mVertexParticle = vertex;
    contact.mNormal = normal;
    contact.mDepth = depth;
    contact.mPoint = vertex->mPosition;
    return contact;
}
} // namespace

TEST_F(TavikContactsTest, OnlyRingParticlesInsideASolidMakeContacts)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f), false);
    // The ring's lowest particles dip up to 0.1 into the block; the hair dips deeper but passes.
    ZBody* block = physics_scenes::MakeBox(vec2(0.0f, -1.7f), vec2(4.0f, 2.0f), false);
    ptr<ZBody> hold(block);
    std::vector<ZContact> contacts;
    ASSERT_TRUE(ZComponentTavik::CollideWithSolid(block, t->GetBody(), contacts));
    for (const ZContact& c : contacts)
    {
        EXPECT_EQ(c.mBodyA, t->GetBody());
        EXPECT_EQ(c.mBodyB, block);
        const auto& ring = t->GetBody()->mRingParticles;
        EXPECT_NE(std::find(ring.begin(), ring.end(), c.mVertexParticle), ring.end());
        EXPECT_NEAR(c.mNormal.y, 1.0f, 1e-5f);
        EXPECT_GT(c.mDepth, 0.0f);
        EXPECT_LE(c.mDepth, 0.1f + 1e-4f);
        EXPECT_EQ(c.mPoint, c.mVertexParticle->mPosition);
    }
    EXPECT_GE(contacts.size(), 1u);
    EXPECT_LT(contacts.size(), 10u);
}

TEST_F(TavikContactsTest, AStaticSolidLeavesTheWholeDepthToTheCreature)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f), false);
    ptr<ZBody> ground(physics_scenes::MakeBox(vec2(0.0f, -2.0f), vec2(4.0f, 2.0f), false));
    ZParticle* v = t->GetBody()->mRingParticles[30];
    const vec2 before = v->mPosition;
    ZContact contact = ContactOn(t, ground.get(), v, vec2(0.0f, 1.0f), 0.1f);
    ZContactHandler handler;
    ZComponentTavik::SolveSolidContact(contact, handler);
    EXPECT_NEAR(v->mPosition.y - before.y, 0.1f, 1e-6f);
    EXPECT_NEAR(v->GetVelocity().y, 0.0f, 1e-6f);

    // A heavy dynamic solid takes its share by the masses.
    ptr<ZBody> crate(physics_scenes::MakeBox(vec2(0.0f, -2.0f), vec2(1.0f, 1.0f), true));
    crate->SetMass(4.5f);
    ZParticle* e0 = crate->mParticles[0];
    ZParticle* e1 = crate->mParticles[1];
    const vec2 v0 = v->mPosition;
    const vec2 a0 = e0->mPosition;
    const vec2 b0 = e1->mPosition;
    v->mPosition = v->mPrevPosition = vec2(0.0f, -2.5f);
    ZContact second = ContactOn(t, crate.get(), v, vec2(0.0f, -1.0f), 0.2f);
    ZComponentTavik::SolveSolidContact(second, handler);
    // me = 9, mv = 0.5: the vertex takes 9 / 9.5 of the depth, the edge the rest, split at t = 0.5.
    EXPECT_NEAR(v->mPosition.y, -2.5f - 0.2f * 9.0f / 9.5f, 1e-5f);
    EXPECT_NEAR(e0->mPosition.y - a0.y, 0.5f * 0.2f * 0.5f / 9.5f, 1e-5f);
    EXPECT_NEAR(e1->mPosition.y - b0.y, 0.5f * 0.2f * 0.5f / 9.5f, 1e-5f);
    (void)v0;

    // A degenerate edge: no NaN.
    e1->mPosition = e1->mPrevPosition = e0->mPosition;
    ZContact third = ContactOn(t, crate.get(), v, vec2(0.3f, 0.7f), 0.05f);
    ZComponentTavik::SolveSolidContact(third, handler);
    EXPECT_TRUE(std::isfinite(v->mPosition.x) && std::isfinite(e0->mPosition.y) && std::isfinite(e1->mPosition.x));
}

TEST_F(TavikContactsTest, TheFloorIsGroundButNoWall)
{
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRest));
    Play(30);
    EXPECT_TRUE(t->IsTouching());
    EXPECT_FALSE(t->IsSpikesEnabled());
    EXPECT_EQ(Count("Tavik:SpikesEnabled"), 0);
}

TEST_F(TavikContactsTest, AWallSwitchesSpikesOnUnlessTaggedFour)
{
    for (bool tagged : { false, true })
    {
        SCOPED_TRACE(tagged);
        AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
        ZBody* wall = AddStatic(vec2(3.0f, 3.0f), vec2(1.0f, 6.0f));
        if (tagged)
            wall->AddTag(4);
        ZComponentTavik* t = MakeCreature(vec2(0.0f, kRest));
        Play(30);
        t->StartMoving(1.0f);
        Play(60);
        EXPECT_EQ(t->IsSpikesEnabled(), !tagged);
        EXPECT_EQ(Count("Tavik:SpikesEnabled") > 0, !tagged);
        if (!tagged)
        {
            // Spike links only while they hold the wall or the ground: none on the creature's top.
            EXPECT_FALSE(t->GetSpikeLinks().empty());
            EXPECT_FALSE(t->IsAnyBodyConnected());
        }
        TearDown();
        SetUp();
    }
}

// Whether something tagged 4 is touched is read from the stored contacts, which a sub-step keeps
// until it has tested every pair again: rolling into a wall over a sensor tagged 4 (its contacts are
// reported, never solved) posts the same spike notifications whichever order the bodies have in the
// world, although the rolls themselves differ with the order in which the contacts are solved.
TEST_F(TavikContactsTest, SpikeNotificationsDoNotDependOnTheOrderOfBodies)
{
    std::vector<std::vector<std::string>> runs;
    for (int order = 0; order < 4; ++order)
    {
        SCOPED_TRACE(order);
        const bool creatureFirst = order & 1;
        const bool sensorFirst = order & 2;
        auto addSensor = [this] {
            ZBody* sensor = AddStatic(vec2(0.0f, -0.35f), vec2(200.0f, 1.0f));
            sensor->mType = ZBody::Sensor;
            sensor->AddTag(4);
        };
        ZComponentTavik* t = MakeCreature(vec2(0.0f, kRest), creatureFirst);
        if (sensorFirst)
            addSensor();
        AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
        AddStatic(vec2(3.0f, 3.0f), vec2(1.0f, 6.0f));
        if (!sensorFirst)
            addSensor();
        if (!creatureFirst)
        {
            mWorld->SetPaused(false);
            mNode->Start();
        }
        Play(30);
        t->StartMoving(1.0f);
        mPosted.clear();
        Play(120);
        runs.push_back(mPosted);
        TearDown();
        SetUp();
    }
    EXPECT_FALSE(runs[0].empty());
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], runs[0]) << i;
}

TEST_F(TavikContactsTest, ABodyTaggedThreeFarFromTheEquatorSwitchesSpikesOff)
{
    ZBody* ground = AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ground->AddTag(3);
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRest));
    Play(20);
    // Tagged 3: no ground for the jump, and the surface search ignores it.
    EXPECT_FALSE(t->IsTouching());
    t->mClosestPoint = t->GetBody()->mPosition - vec2(0.0f, 0.7f);
    t->EnableSpikes(true);
    t->OnBodyIntegrated(t->GetBody());
    EXPECT_FALSE(t->IsSpikesEnabled());
}

TEST_F(TavikContactsTest, GrabSpikesHoldUpToTenLinksOnADynamicBodyOnly)
{
    struct Case
    {
        const char* name;
        bool dynamic;
        int tag;
        bool grabs;
    };
    for (const Case& c : { Case{ "crate", true, 0, true }, Case{ "tagged 1", true, 1, false },
                           Case{ "static", false, 0, false } })
    {
        SCOPED_TRACE(c.name);
        ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
        t->SetGrabSpikesEnabled(true);
        // Overlapping the right side of the ring, so its particles there are inside.
        ZBody* crate = c.dynamic ? AddCrate(vec2(1.2f, 0.0f), vec2(1.0f, 1.6f)) : AddStatic(vec2(1.2f, 0.0f), vec2(1.0f, 1.6f));
        crate->mGravityScale = 0.0f;
        if (c.tag)
            crate->AddTag(c.tag);
        Play(1);
        const auto& counts = t->GetGrabSpikeCounts();
        if (c.grabs)
        {
            ASSERT_EQ(counts.count(crate), 1u);
            EXPECT_GE(counts.at(crate), 1);
            EXPECT_LE(counts.at(crate), 10);
            EXPECT_LE(t->GetGrabSpikeLinks().size(), 10u);
            EXPECT_TRUE(t->IsBodyConnected(crate));
            EXPECT_TRUE(t->IsAnyBodyConnected());
        }
        else
        {
            EXPECT_TRUE(counts.empty());
            EXPECT_TRUE(t->GetGrabSpikeLinks().empty());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TavikContactsTest, AGrabbedCrateLeavingTheWorldTakesItsLinks)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    t->SetGrabSpikesEnabled(true);
    ZBody* crate = AddCrate(vec2(1.2f, 0.0f), vec2(1.0f, 1.6f));
    crate->mGravityScale = 0.0f;
    ZBody* other = AddCrate(vec2(-1.2f, 0.0f), vec2(1.0f, 1.6f));
    other->mGravityScale = 0.0f;
    Play(1);
    ASSERT_TRUE(t->IsBodyConnected(crate));
    ASSERT_TRUE(t->IsBodyConnected(other));
    mPosted.clear();
    mWorld->RemoveBody(crate);
    EXPECT_FALSE(t->IsBodyConnected(crate));
    for (const ZTavikGrabSpikeLink& link : t->GetGrabSpikeLinks())
        EXPECT_EQ(link.mBody, other);
    // Posted although the wave held nothing.
    EXPECT_EQ(Count("Tavik:LastWaveConnectedBodyLost"), 1);
    Play(2);

    t->DropConnected(other);
    EXPECT_FALSE(t->IsBodyConnected(other));
    EXPECT_TRUE(t->GetGrabSpikeLinks().empty());
}

TEST_F(TavikContactsTest, ALinkedParticlesContactIsDisabled)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    t->SetGrabSpikesEnabled(true);
    ZBody* crate = AddCrate(vec2(1.2f, 0.0f), vec2(1.0f, 1.6f));
    crate->mGravityScale = 0.0f;
    Play(1);
    ASSERT_FALSE(t->GetGrabSpikeLinks().empty());
    ZParticle* held = t->GetGrabSpikeLinks().front().mLink.mPoint;
    ZContact contact = ContactOn(t, crate, held, vec2(-1.0f, 0.0f), 0.01f);
    t->OnContact(contact);
    EXPECT_TRUE(contact.mIgnore);
}

TEST_F(TavikContactsTest, SpikeLinksAloneAreNoHeldBody)
{
    AddStatic(vec2(0.0f, -1.0f), vec2(200.0f, 2.0f));
    ZComponentTavik* t = MakeCreature(vec2(0.0f, kRest));
    Play(30);
    t->EnableSpikes(true);
    Play(2);
    ASSERT_FALSE(t->GetSpikeLinks().empty());
    EXPECT_FALSE(t->IsAnyBodyConnected());
    EXPECT_TRUE(t->IsBodyConnected(t->GetSpikeLinks().front().mSlider.mBody));
    // A new radius rebuilds the ring: no link may keep a particle of the old one.
    t->SetRadius(1.0f);
    EXPECT_TRUE(t->GetSpikeLinks().empty());
    t->DropAllConnected();
    EXPECT_FALSE(t->IsSpikesEnabled());
}

TEST_F(TavikContactsTest, ARebuiltBodyLosesItsGrabSpikes)
{
    ZComponentTavik* t = MakeCreature(vec2(0.0f, 0.0f));
    t->SetGrabSpikesEnabled(true);
    ZBody* crate = AddCrate(vec2(1.2f, 0.0f), vec2(1.0f, 1.6f));
    crate->mGravityScale = 0.0f;
    Play(1);
    ASSERT_TRUE(t->IsBodyConnected(crate));
    // The crate drops its particles and builds new ones, as a reset rigid body does.
    ptr<ZBody> fresh(physics_scenes::MakeBox(vec2(1.2f, 0.0f), vec2(1.0f, 1.6f), true));
    crate->Clear();
    std::swap(crate->mParticles, fresh->mParticles);
    std::swap(crate->mOutlineSprings, fresh->mOutlineSprings);
    std::swap(crate->mConvexParts, fresh->mConvexParts);
    crate->mGravityScale = 0.0f;
    t->OnBodyApplyForces();
    EXPECT_EQ(t->GetGrabSpikeCounts().count(crate), 0u);
    EXPECT_TRUE(t->GetGrabSpikeLinks().empty());
}
