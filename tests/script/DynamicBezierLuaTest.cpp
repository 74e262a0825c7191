// The dynamic Bezier component from scripts, bound through its reflected "RegisterTypeLua": the kick,
// the damping, the influence and the rebuild.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"

#include "core/RegisterType.h"
#include "core/ZBoxedHolder.h"
#include "core/ZClock.h"
#include "core/ZMetaMethod.h"
#include "physics/components/ZComponentDynamicBezier.h"
#include "scene/ZBezierMesh.h"
#include "script/MathTypesLua.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
// Drives a ZComponentDynamicBezier from scripts and checks the effect on its particles and on the
// mesh's control points. SetUp registers the bindings, attaches the component to a sized mesh,
// starts the mesh and publishes the component as the global "db". The test then works on that one
// pair in sequence, so each step begins from the state the previous one left.
class DynamicBezierLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // Scripts pass vec2 values to ApplyImpulse, so that type has to be registered as well as
        // the component.
        RegisterVec2Lua(ZLua::Instance().GetState());
        ZMetaMethod* registration = nullptr;
        for (ZMetaMethod* method : GetMetaData<ZComponentDynamicBezier>()->GetMethods())
            if (method->GetName() == "RegisterTypeLua")
                registration = method;
        ASSERT_NE(registration, nullptr);
        const Any argument = MakeHolder(ZLua::Instance().GetState());
        registration->GetFunction()->CallStatic(&argument, 1);

        // The size comes before attaching and starting, so the particles are built over control
        // points already laid out for 100 by 50.
        mesh->SetSize(vec2(100, 50));
        mesh->AddComponent(bezier.get());
        mesh->Start();
        Globals().Set("db", bezier.get());
    }
    void TearDown() override
    {
        // The script's reference is dropped and collected before the mesh is stopped.
        Run("db = nil collectgarbage()");
        mesh->Stop();
    }

    ptr<ZBezierMesh> mesh{ new ZBezierMesh() };
    ptr<ZComponentDynamicBezier> bezier{ new ZComponentDynamicBezier() };
};
} // namespace

TEST_F(DynamicBezierLuaTest, ScriptsKickDampAndSetTheInfluence)
{
    // GetControlPoint returns a pointer to the live point, so the rest position is copied here
    // before anything moves it.
    const vec2 rest = *mesh->GetControlPoint("TL");
    ASSERT_EQ(Run("db:ApplyImpulse(vec2.new(0.5, 0))"), "");
    ZParticle& tl = bezier->GetParticles()[10].mParticle;
    EXPECT_FLOAT_EQ(tl.mPosition.x, rest.x + 0.5f);
    // The kick shifts only the current position. The gap of 0.5 to the previous position is the
    // particle's motion, and full damping closes that gap below.
    EXPECT_FLOAT_EQ(tl.mPrevPosition.x, rest.x);
    ASSERT_EQ(Run("db:ApplyVelocityDamping(1)"), "");
    EXPECT_EQ(tl.mPrevPosition, tl.mPosition);

    ASSERT_EQ(Run("db:SetGlobalInfluence(0.5) g = db:GetGlobalInfluence() db:SetGlobalInfluence(7) h = db:GetGlobalInfluence()"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("g"), 0.5f);
    EXPECT_FLOAT_EQ(Global<float>("h"), 1.0f);

    // A rebuild puts the mesh back at rest and the particles on it.
    ZClock::GetGlobal().Advance(0.02f);
    mesh->Update(0.02f);
    ASSERT_EQ(Run("db:Refresh()"), "");
    EXPECT_EQ(*mesh->GetControlPoint("TL"), rest);
    // The particle is looked up again instead of through "tl", since a rebuild may replace the
    // storage that reference points into.
    EXPECT_EQ(bezier->GetParticles()[10].mParticle.mPosition, rest);
    EXPECT_NE(Run("db:ApplyImpulse('east')").find("LUA ERROR"), std::string::npos);
}
