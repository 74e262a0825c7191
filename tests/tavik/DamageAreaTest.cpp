// The damage area: it finds the creature when it starts, and each update hurts it by centre or by
// outline, one hit a frame, never while the creature is dead.
#include "game/ZComponentDamageArea.h"
#include "game/ZComponentTavik.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/PhysicsScenes.h"
#include "physics/ZBody.h"
#include "core/ZTypeManager.h"

#include <gtest/gtest.h>

namespace
{
class DamageAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        mWorld = ZPhysicsManager::Instance()->GetWorld();
        mRoot = new ZNode2D();
        mRoot->SetName("root");
    }
    void TearDown() override
    {
        if (mRoot->IsStarted())
            mRoot->Stop();
        mRoot.reset();
        while (!mWorld->mBodies.empty())
            mWorld->RemoveBody(mWorld->mBodies.back());
        mWorld->SetPaused(true, true);
    }

    // The creature at the origin, with a 2 x 2 hull collider around its centre (unique name "hull").
    ZComponentTavik* AddCreature(bool hull)
    {
        auto* node = new ZNode2D();
        node->SetName("creature");
        mRoot->AttachChild(node);
        auto* tavik = new ZComponentTavik();
        node->AddComponent(tavik);
        if (hull)
        {
            auto* quad = new ZColliderQuad();
            quad->SetUniqueName("hull");
            node->AttachChild(quad);
            quad->Setup(vec2(2.0f, 2.0f), vec3(-1.0f, 1.0f, 0.0f));
        }
        return tavik;
    }
    // A 2 x 2 area whose top-left corner is at x, 0.5.
    ZComponentDamageArea* AddArea(float x, const std::string& colliderName)
    {
        auto* quad = new ZColliderQuad();
        mRoot->AttachChild(quad);
        quad->Setup(vec2(2.0f, 2.0f), vec3(x, 0.5f, 0.0f));
        auto* area = new ZComponentDamageArea();
        area->mTavikColliderName = colliderName;
        quad->AddComponent(area);
        return area;
    }
    void Start()
    {
        mWorld->SetPaused(false);
        mRoot->Start();
        mRoot->UpdateMatrixIfNeeded();
        // The hull around the creature's centre, wherever the creature puts its node.
        if (ZNode2D* hull = mRoot->FindNode("@hull"))
            hull->SetWorldPosition(vec3(-1.0f, 1.0f, 0.0f));
        mRoot->Enumerate([](ZNode2D* node) { node->UpdateMatrixIfNeeded(); });
    }

    ZPhysicsWorld* mWorld = nullptr;
    ptr<ZNode2D> mRoot;
};
} // namespace

TEST_F(DamageAreaTest, HurtsByCentreOrByOutlineAtItsRateOncePerFrame)
{
    struct Case
    {
        const char* name;
        float areaX;
        bool hull;
        const char* colliderName;
        float expectedLoss; // after one update of 0.5 s at 10 per second
    } cases[] = {
        { "centre inside, no hull", -1.0f, false, "", 5.0f },
        { "centre inside and outlines crossing: still one hit", -1.0f, true, "@hull", 5.0f },
        { "centre outside, hull crossing the outline", 0.5f, true, "@hull", 5.0f },
        { "centre outside, hull crossing, no collider name", 0.5f, true, "", 0.0f },
        { "centre outside, collider path names nothing", 0.5f, true, "@nobody", 0.0f },
        { "far away", 10.0f, true, "@hull", 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ZComponentTavik* tavik = AddCreature(c.hull);
        ZComponentDamageArea* area = AddArea(c.areaX, c.colliderName);
        Start();
        ASSERT_EQ(area->GetCreature(), tavik);
        const float before = tavik->GetHealth();
        area->OnUpdate(0.5f);
        EXPECT_FLOAT_EQ(before - tavik->GetHealth(), c.expectedLoss);
    }
}

TEST_F(DamageAreaTest, WithoutACreatureOrOnANodeThatIsNoColliderItDoesNothing)
{
    ZComponentDamageArea* area = AddArea(-1.0f, "");
    auto* plain = new ZNode2D();
    mRoot->AttachChild(plain);
    auto* offCollider = new ZComponentDamageArea();
    plain->AddComponent(offCollider);
    Start();
    EXPECT_EQ(area->GetCreature(), nullptr);
    area->OnUpdate(0.5f);

    mRoot->Stop();
    ZComponentTavik* tavik = AddCreature(false);
    Start();
    // Searched anew at the next start.
    EXPECT_EQ(area->GetCreature(), tavik);
    EXPECT_EQ(offCollider->GetCreature(), nullptr);
    offCollider->OnUpdate(0.5f);
    EXPECT_FLOAT_EQ(tavik->GetHealth(), tavik->GetMaxHealth());
    mRoot->Stop();
    EXPECT_EQ(area->GetCreature(), nullptr);
}

TEST_F(DamageAreaTest, OnlyTheFirstCreatureInPreOrderIsWatched)
{
    ZComponentTavik* first = AddCreature(false);
    ZComponentTavik* second = AddCreature(false);
    ZComponentDamageArea* area = AddArea(-1.0f, "");
    Start();
    area->OnUpdate(0.5f);
    EXPECT_EQ(area->GetCreature(), first);
    EXPECT_FLOAT_EQ(second->GetHealth(), second->GetMaxHealth());
}

TEST_F(DamageAreaTest, ADeadCreatureAwaitingItsRespawnIsNotHitAgain)
{
    ZComponentTavik* tavik = AddCreature(false);
    ZComponentDamageArea* area = AddArea(-1.0f, "");
    Start();
    bool checked = false;
    // Killed inside a physics step (here from a body's force hook), the creature stays dead until
    // the step ends.
    ZBody* probe = physics_scenes::MakeBox(vec2(50.0f, 50.0f), vec2(1.0f, 1.0f), true);
    mWorld->AddBody(probe);
    bool dead = false;
    float health = -1.0f;
    probe->mOnApplyForces = [&](ZBody*) {
        if (checked)
            return;
        tavik->Kill();
        dead = tavik->IsDead();
        area->OnUpdate(0.5f);
        health = tavik->GetHealth();
        checked = true;
    };
    ASSERT_FALSE(mWorld->IsPaused());
    {
        ztest::CaptureStdout quiet;
        mWorld->Update(1.0f / 60.0f);
    }
    probe->mOnApplyForces = nullptr;
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dead);
    EXPECT_FLOAT_EQ(health, 0.0f);
    EXPECT_FALSE(tavik->IsDead());
}

// The creature's node deleted during play, or only its hull: the area goes on updating and hurts no
// one instead of reaching the freed creature or collider.
TEST_F(DamageAreaTest, ACreatureOrHullDeletedDuringPlayIsForgotten)
{
    for (bool wholeNode : { true, false })
    {
        SCOPED_TRACE(wholeNode ? "the creature's node" : "its hull");
        mRoot = new ZNode2D();
        ZComponentTavik* tavik = AddCreature(true);
        ZComponentDamageArea* area = AddArea(0.5f, "@hull");
        Start();
        ASSERT_EQ(area->GetCreature(), tavik);
        ZNode2D* creatureNode = tavik->GetOwner();
        if (wholeNode)
            mRoot->DetachChild(creatureNode);
        else
            creatureNode->DetachChild(area->GetCreatureCollider());
        EXPECT_EQ(area->GetCreatureCollider(), nullptr);
        EXPECT_EQ(area->GetCreature(), wholeNode ? nullptr : tavik);
        const float health = wholeNode ? 0.0f : tavik->GetHealth();
        area->OnUpdate(0.5f);
        if (!wholeNode)
        {
            EXPECT_EQ(tavik->GetHealth(), health) << "the centre lies outside and the hull is gone";
        }
        mRoot->Stop();
    }
}
