// The explosive: a linear fall-off push on the particles of ordinary dynamic bodies, nothing while the
// world is paused, and never on the creature, static bodies or the explosive's own node.
#include "game/ZComponentExplosive.h"
#include "core/ZTypeManager.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/MathPrinters.h"
#include "support/PhysicsScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class ExplosiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            ztest::CaptureStdout quiet;
            ZTypeManager::Instance().ReflectAllTypes();
        }
        mWorld = ZPhysicsManager::Instance()->GetWorld();
        mWorld->SetPaused(false);
        mNode = new ZNode2D();
        mExplosive = new ZComponentExplosive();
        mNode->AddComponent(mExplosive);
    }
    void TearDown() override
    {
        mNode.reset();
        while (!mWorld->mBodies.empty())
            mWorld->RemoveBody(mWorld->mBodies.back());
        mWorld->SetPaused(true, true);
    }
    // A 2 x 2 box centred at c, asleep, added to the world at once.
    ZBody* AddBox(const vec2& c, bool dynamic = true)
    {
        ZBody* body = physics_scenes::MakeBox(c, vec2(2.0f, 2.0f), dynamic);
        body->mFreezeed = true;
        mWorld->AddBody(body);
        return body;
    }
    // The change of each particle's displacement per step since the box was made.
    static vec2 Push(const ZParticle* p) { return p->mPosition - p->mPrevPosition; }
    static const ZParticle* At(const ZBody* body, const vec2& where)
    {
        for (const ZParticle* p : body->mParticles)
            if ((p->mPosition - where).Length() < 1e-4f)
                return p;
        return nullptr;
    }

    ZPhysicsWorld* mWorld = nullptr;
    ptr<ZNode2D> mNode;
    ZComponentExplosive* mExplosive = nullptr;
};
} // namespace

TEST_F(ExplosiveTest, PushFallsLinearlyFromTheCentreToTheRadiusTimesInverseMass)
{
    // Corners (2, 1), (2, -1) at distance sqrt(5) and (4, 1), (4, -1) at sqrt(17), radius 5, force 1.
    ZBody* body = AddBox(vec2(3.0f, 0.0f));
    const float inv = body->mInvMass;
    ASSERT_GT(inv, 0.0f);
    mExplosive->Explode();
    EXPECT_FALSE(body->mFreezeed);
    struct Case
    {
        vec2 particle;
        vec2 push; // before the inverse mass
    } cases[] = {
        { vec2(2.0f, 1.0f), vec2(0.4944272f, 0.2472136f) },
        { vec2(2.0f, -1.0f), vec2(0.4944272f, -0.2472136f) },
        { vec2(4.0f, 1.0f), vec2(0.1701425f, 0.0425356f) },
        { vec2(4.0f, -1.0f), vec2(0.1701425f, -0.0425356f) },
    };
    for (const Case& c : cases)
    {
        const ZParticle* p = At(body, c.particle);
        ASSERT_NE(p, nullptr) << c.particle;
        EXPECT_NEAR(Push(p).x, c.push.x * inv, 1e-5f) << c.particle;
        EXPECT_NEAR(Push(p).y, c.push.y * inv, 1e-5f) << c.particle;
    }
    // A negative force pulls by the same rule; the node itself is untouched.
    mExplosive->SetForce(-1.0f);
    mExplosive->Explode();
    EXPECT_NEAR(Push(At(body, vec2(2.0f, 1.0f))).x, 0.0f, 1e-5f);
    EXPECT_EQ(mNode->GetComponent("Explosive"), mExplosive);
}

TEST_F(ExplosiveTest, PausedWorldCreatureStaticAndFarBodiesStayAsTheyAre)
{
    ZBody* far = AddBox(vec2(7.0f, 0.0f)); // nearest corner (6, 0±1): beyond the radius
    ZBody* creature = AddBox(vec2(3.0f, 0.0f));
    creature->mKind = 1;
    ZBody* fixed = AddBox(vec2(3.0f, 0.0f), false);
    mWorld->SetPaused(true);
    ZBody* any = AddBox(vec2(3.0f, 0.0f));
    mExplosive->Explode();
    EXPECT_TRUE(any->mFreezeed);
    mWorld->SetPaused(false);
    mExplosive->Explode();
    for (ZBody* body : { far, creature, fixed })
    {
        EXPECT_TRUE(body->mFreezeed);
        for (const ZParticle* p : body->mParticles)
            EXPECT_EQ(Push(p), vec2(0.0f, 0.0f));
    }
    EXPECT_FALSE(any->mFreezeed);
}

TEST_F(ExplosiveTest, ParticlesAtTheCentreAndOnTheCircleWakeTheirBodyWithoutAPush)
{
    // Corners (0, 0) at the centre and (0, ±2)/(2, 0) further: the box (1, -1) has one corner at the
    // centre; radius 2 puts (2, 0) and (0, -2) exactly on the circle.
    ZBody* body = physics_scenes::MakeBox(vec2(1.0f, -1.0f), vec2(2.0f, 2.0f), true);
    body->mFreezeed = true;
    mWorld->AddBody(body);
    mExplosive->SetRadius(2.0f);
    mExplosive->Explode();
    EXPECT_FALSE(body->mFreezeed);
    for (const vec2& where : { vec2(0.0f, 0.0f), vec2(2.0f, 0.0f), vec2(0.0f, -2.0f) })
        EXPECT_EQ(Push(At(body, where)), vec2(0.0f, 0.0f)) << where;
}

TEST_F(ExplosiveTest, RadiusNeverFallsBelowItsMinimum)
{
    for (float value : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        mExplosive->SetRadius(value);
        EXPECT_FLOAT_EQ(mExplosive->GetRadius(), 1e-6f) << value;
    }
    mExplosive->SetRadius(2.5f);
    EXPECT_FLOAT_EQ(mExplosive->GetRadius(), 2.5f);
}
