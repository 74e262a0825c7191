// The creature's script classes: the component's members, chosen by argument count where they are
// overloaded, and the body with its one member of its own.
#include "core/ptr.h"
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "game/ZTavikBodyLua.h"
#include "script/ZLua.h"
#include "physics/ZParticle.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
// Each test runs Lua text with Error(), which gives an empty string when the script succeeds. The
// script leaves its answers in Lua globals, and C++ reads them back with Global<T>() or looks at
// mTavik directly.
class ComponentTavikLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // The editor scene binds the body after root.lua; here nothing runs root.lua.
        RegisterTavikBodyLua(ZLua::Instance().GetState());
        RegisterTavikBodyReduceSpeedLua(ZLua::Instance().GetState());
        mTavik = new ZComponentTavik();
        // The component is not added to a node here, so the fixture asks for the body itself
        // before a script can call GetBody().
        mTavik->CreateBody(vec2());
        Globals().Set("tavik", mTavik.get());
    }
    // Both globals are cleared before the collection, so Lua lets go of its objects while mTavik
    // still holds the component. Clearing body is harmless in tests that leave it unset.
    void TearDown() override { Run("tavik = nil body = nil collectgarbage()"); }

    ptr<ZComponentTavik> mTavik;
};
} // namespace

TEST_F(ComponentTavikLuaTest, HealthRespawnAndTuning)
{
    // Health goes 100 - 30 + 10 = 80, and the friction of -1 is stored as 0.
    ASSERT_EQ(Error("tavik:Hit(30) tavik:Heal(10) h = tavik:GetHealth() m = tavik:GetMaxHealth() dead = tavik:IsDead()"
                    " tavik:SetRespawnPosition(vec2.new(3, 4)) rx = tavik:GetRespawnPosition().x"
                    " tavik:SetFrictionDefault(-1) f = tavik:GetFrictionDefault()"
                    " tavik:SetJumpImpulse(12) j = tavik:GetJumpImpulse()"),
              "");
    EXPECT_DOUBLE_EQ(Global<double>("h"), 80.0);
    EXPECT_DOUBLE_EQ(Global<double>("m"), 100.0);
    EXPECT_FALSE(Global<bool>("dead"));
    EXPECT_DOUBLE_EQ(Global<double>("rx"), 3.0);
    EXPECT_DOUBLE_EQ(Global<double>("f"), 0.0);
    EXPECT_DOUBLE_EQ(Global<double>("j"), 12.0);
    // A kill ends in a respawn within the call, so health reads 100 afterwards, not 0.
    ASSERT_EQ(Error("tavik:Kill()"), "");
    EXPECT_FLOAT_EQ(mTavik->GetHealth(), 100.0f);
}

TEST_F(ComponentTavikLuaTest, MovementSwitchesAndJumps)
{
    // IsCanJumpNow and Jump run both without an argument and with a vec2, to reach each overload.
    // Turning the controls off clears movement and spikes, so those are read into globals first.
    ASSERT_EQ(Error("tavik:StartMoving(-1) moving = tavik:IsMoving() d = tavik:GetMovingDirection() tavik:StopMoving()"
                    " stopped = not tavik:IsMoving()"
                    " tavik:EnableSpikes(true) s = tavik:IsSpikesEnabled() any = tavik:IsAnySpikesEnabled()"
                    " grab = tavik:IsGrabSpikesEnabled() wave = tavik:IsGrabWaveEnabled()"
                    " c1 = tavik:IsCanJumpNow() c2 = tavik:IsCanJumpNow(vec2.new(0, 1)) tavik:Jump() tavik:Jump(vec2.new(1, 1))"
                    " tavik:SetControlsEnabled(false) on = tavik:IsControlsEnabled()"
                    " connected = tavik:IsAnyBodyConnected()"),
              "");
    EXPECT_TRUE(Global<bool>("moving"));
    EXPECT_DOUBLE_EQ(Global<double>("d"), -1.0);
    EXPECT_TRUE(Global<bool>("stopped"));
    EXPECT_TRUE(Global<bool>("s"));
    EXPECT_TRUE(Global<bool>("any"));
    EXPECT_FALSE(Global<bool>("grab"));
    EXPECT_FALSE(Global<bool>("wave"));
    // Nothing under it: no jump either way.
    EXPECT_FALSE(Global<bool>("c1"));
    EXPECT_FALSE(Global<bool>("c2"));
    EXPECT_FALSE(Global<bool>("on"));
    EXPECT_FALSE(Global<bool>("connected"));
}

TEST_F(ComponentTavikLuaTest, TheBodyIsABodyThatReducesItsSpeed)
{
    // A particle's velocity is its position minus its previous one, so this gives each 0.2 along
    // x; ReduceSpeed(0.5) then leaves 0.1.
    for (ZParticle* p : mTavik->GetBody()->mParticles)
        p->mPrevPosition = p->mPosition - vec2(0.2f, 0.0f);
    ASSERT_EQ(Error("body = tavik:GetBody() body:ReduceSpeed(0.5) layer = body:GetLayer()"
                    " held = tavik:IsBodyConnected(body)"),
              "");
    EXPECT_EQ(Global<double>("layer"), 0.0);
    EXPECT_FALSE(Global<bool>("held"));
    EXPECT_NEAR(mTavik->GetBody()->mParticles[7]->GetVelocity().x, 0.1f, 1e-6f);
}
