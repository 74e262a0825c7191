// The physics core from scripts: bodies frozen and turned, the total mass and its inverse, particles,
// springs and particle lists, and the rigid-body component's body.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaContainer.h"

#include "core/ZTypeManager.h"
#include "physics/ZColliderQuad.h"
#include "physics/components/ZComponentRigidBody.h"
#include "script/MathTypesLua.h"
#include "script/ZBodyLua.h"
#include "script/ZComponentRigidBodyLua.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"
#include "support/PhysicsScenes.h"

#include <gtest/gtest.h>

#include <string>

using namespace physics_scenes;

namespace
{
// Exercises bodies, particles, springs and the rigid-body component by changing them from scripts
// and reading the outcome on both sides. Objects made in C++ are published as globals and changed
// through their Lua members, while particles and springs are mostly made by the scripts
// themselves. The freezing test alternates script writes with world steps, so its order matters.
// TearDown clears the names that may hold objects and collects, so they do not outlive the test.
class PhysicsLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        ztest::CaptureStdout quiet;
        // The scripts pass vec2 values to the body and particle calls, so vec2 is registered along
        // with them.
        RegisterVec2Lua(ZLua::Instance().GetState());
        RegisterBodyLua(ZLua::Instance().GetState());
        RegisterComponentRigidBodyLua(ZLua::Instance().GetState());
    }
    void TearDown() override { Run("body = nil rb = nil p = nil q = nil s = nil list = nil collectgarbage()"); }
};
} // namespace

TEST_F(PhysicsLuaTest, FreezingABodyStopsItAtOnceAndWakingItLetsItFall)
{
    ptr<ZPhysicsWorld> world = RunningWorld();
    ZBody* box = MakeBox(vec2(0, 10), vec2(1, 1), true);
    // Sleep is turned off so that only the script's flag can halt the body; otherwise a body at
    // rest might stay still for another reason.
    box->mCanSleep = false;
    world->AddBody(box);
    // These steps let the box pick up falling speed first, so the freeze has real motion to stop.
    RunSteps(*world, 10);
    Globals().Set("body", box);
    ASSERT_EQ(Run("body.mFreezeed = true"), "");
    // The position is read after the flag is set and before the next step, so even one step of
    // leftover motion would show as a difference.
    const vec2 frozenAt = box->GetPosition();
    RunSteps(*world, 10);
    EXPECT_EQ(box->GetPosition().y, frozenAt.y);
    ASSERT_EQ(Run("body.mFreezeed = false"), "");
    RunSteps(*world, 10);
    EXPECT_LT(box->GetPosition().y, frozenAt.y);
}

TEST_F(PhysicsLuaTest, BodyMembersTurnMoveAndTagTheBody)
{
    ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(2, 2), true));
    Globals().Set("body", box.get());
    ASSERT_EQ(Run(R"(
        body:Rotate(90)
        turned = body:GetRotation()
        body:Translate(vec2.new(3, 0))
        x = body:GetPosition().x
        body:AddTag(5)
        tagged = body:HasTag(5)
        body:SetLayer(2)
        layer = body:GetLayer()
        body:AddLinearVelocity(vec2.new(0, 1))
        vy = body.mLinearVelocity.y
        body.mGravityScale = 0.5
    )"),
              "");
    // Rotation is given and read in degrees, with a small tolerance for the floating-point
    // conversion.
    EXPECT_NEAR(Global<float>("turned"), 90.0f, 1e-3f);
    EXPECT_NEAR(Global<float>("x"), 3.0f, 1e-4f);
    EXPECT_TRUE(Global<bool>("tagged"));
    EXPECT_EQ(Global<int>("layer"), 2);
    EXPECT_GT(Global<float>("vy"), 0.0f);
    EXPECT_EQ(box->mGravityScale, 0.5f);
}

TEST_F(PhysicsLuaTest, WritingTheMassKeepsTheInverseMassInStep)
{
    ptr<ZBody> box(MakeBox(vec2(0, 0), vec2(2, 2), true));
    Globals().Set("body", box.get());
    ASSERT_EQ(Run("body.mMass = 8"), "");
    EXPECT_FLOAT_EQ(box->mMass, 8.0f);
    // Writing the member goes through a setter that also updates the inverse: 1 / 8 = 0.125. A
    // plain field write would leave the old inverse in use.
    EXPECT_FLOAT_EQ(box->mInvMass, 0.125f);
    ASSERT_EQ(Run("body.mMass = 0.00005 m = body.mMass"), "");
    // A mass as small as 0.00005 is stored as zero, and its inverse becomes 0 instead of 20000.
    // The check below confirms that the script reads zero back too.
    EXPECT_EQ(box->mInvMass, 0.0f);
    EXPECT_EQ(Global<float>("m", -1.0f), 0.0f);
}

TEST_F(PhysicsLuaTest, ParticlesSpringsAndParticleLists)
{
    ASSERT_EQ(Run(R"(
        p = ZParticle.new(vec2.new(0, 0), true)
        q = ZParticle.new(vec2.new(4, 0), 2, false)
        s = ZSpring.new(p, q, 2, 1)
        s:Update(1)
        qx = q:GetPosition().x
        fresh = ZParticle.new():GetPosition().x
        body = ZBody.new()
        made = body:GetPosition().x
    )"),
              "");
    // The fixed end stays; the free end takes the whole correction.
    EXPECT_NEAR(Global<float>("qx"), 2.0f, 1e-5f);
    // The expected value is zero, so the fallback is -1: a global the script failed to set cannot
    // pass as a zero position.
    EXPECT_EQ(Global<float>("fresh", -1.0f), 0.0f);
    EXPECT_EQ(Global<float>("made", -1.0f), 0.0f);

    std::vector<ZParticle> particles{ ZParticle(vec2(1, 2), false), ZParticle(vec2(3, 4), false) };
    Globals().Set("list", particles);
    // The list counts from 1, so list[2] is the particle at (3, 4), and adding one raises the
    // length from 2 to 3.
    ASSERT_EQ(Run("n = #list second = list[2]:GetPosition().y list:add(ZParticle.new()) m = #list"), "");
    EXPECT_EQ(Global<int>("n"), 2);
    EXPECT_EQ(Global<float>("second"), 4.0f);
    EXPECT_EQ(Global<int>("m"), 3);
}

TEST_F(PhysicsLuaTest, SpringsWithoutParticlesOrWhoseParticlesTheScriptDroppedStayWhole)
{
    const char* const scripts[] = {
        // No particles, or only one: nothing to move, and no length to measure.
        "s = ZSpring.new() s:Update(1)",
        "s = ZSpring.new(nil, nil, 1) s:Update(1)",
        "s = ZSpring.new(ZParticle.new(), nil, 1) s:Update(1)",
        "s = ZSpring.new(nil, ZParticle.new(), 3, 1) s:Update(1)",
        // The script lets its particles go (or puts others in their globals): the spring keeps its
        // own alive and goes on moving them, where it would write freed memory (a collected userdata
        // is freed in the cycle after its finaliser ran).
        "p = ZParticle.new(vec2.new(0, 0), true) q = ZParticle.new(vec2.new(4, 0), 2, false) "
        "s = ZSpring.new(p, q, 2, 1) p = nil q = nil collectgarbage() collectgarbage() s:Update(1)",
        "p = ZParticle.new(vec2.new(0, 0), true) q = ZParticle.new(vec2.new(5, 0), 2, false) "
        "s = ZSpring.new(p, q, 1) p = ZParticle.new(vec2.new(1, 0), true) q = ZParticle.new() "
        "collectgarbage() collectgarbage() s:Update(1)",
    };
    for (const char* script : scripts)
    {
        // An empty result means the script ran without a Lua error. The script text is attached to
        // the check to tell which case failed.
        EXPECT_EQ(Run(script), "") << script;
        // Clearing the globals between cases gives the next script a fresh start and also
        // finalises the spring, so its release is exercised in each case.
        EXPECT_EQ(Run("s = nil p = nil q = nil collectgarbage()"), "") << script;
    }
    // Called as a method, "new" still skips the class table and moves the particles it was given.
    ASSERT_EQ(Run("p = ZParticle.new(vec2.new(0, 0), true) q = ZParticle.new(vec2.new(3, 0), 2, false) "
                  "s = ZSpring:new(p, q, 1, 1) s:Update(1) d = q:GetPosition().x - p:GetPosition().x"),
              "");
    // The ends start 3 apart with a wanted length of 1, so q moves from x = 3 to x = 1. Had the
    // class table been taken as the first particle, the arguments would have shifted by one.
    EXPECT_NEAR(Globals().GetAs<float>("d", -1.0f), 1.0f, 1e-5f);
}

TEST_F(PhysicsLuaTest, ARigidBodyHandsOutItsBodyAndSettings)
{
    ptr<ZNode2D> root(new ZNode2D());
    ptr<ZColliderQuad> quad(new ZColliderQuad());
    root->AttachChild(quad.get());
    // The quad gets its size before the rigid body is attached, so its shape is already known when
    // the mass is worked out.
    quad->Setup(vec2(2, 2), vec3(0, 0, 0));
    ptr<ZComponentRigidBody> rb(new ZComponentRigidBody(false));
    quad->AddComponent(rb.get());
    Globals().Set("rb", rb.get());
    ASSERT_EQ(Run(R"(
        rb:SetDynamic(true)
        rb:SetFriction(0.25)
        rb:GetBody():SetLayer(3)
        dynamic = rb:IsDynamic()
        mass = rb:GetMass()
    )"),
              "");
    EXPECT_TRUE(Global<bool>("dynamic"));
    // A 2 by 2 quad covers an area of 4, so a mass of 4 corresponds to a density of 1.
    EXPECT_FLOAT_EQ(Global<float>("mass"), 4.0f);
    EXPECT_FLOAT_EQ(rb->GetFriction(), 0.25f);
    EXPECT_EQ(rb->GetBody()->mType, ZBody::Dynamic);
    // The script set the layer on the body it got from GetBody, and the component reports the same
    // value, so the script reached the component's own body and not a copy.
    EXPECT_EQ(rb->GetLayer(), 3);
}
