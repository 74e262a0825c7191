// The drawable nodes seen from scripts: fillable sprites and animated sprites made by "new" with their
// members, registered through their reflected "RegisterTypeLua", Bezier meshes and emitters carried as nodes.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"

#include "core/RegisterType.h"
#include "core/ZBoxedHolder.h"
#include "core/ZMetaMethod.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZEmitter.h"
#include "scene/ZSpriteFillable.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

namespace
{
// Runs small scripts against the drawable nodes and compares what they leave in Lua globals with
// the values C++ expects. SetUp finds each listed type's reflected registration and calls it with
// the shared Lua state, which has to happen before a script can name those classes. Some tests let
// the script build the node with "new", while others build it in C++ and hand it over as a ZNode2D
// pointer. TearDown drops script references and forces a collection.
class DrawablesLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // As the script host does: every reflected "RegisterTypeLua" with the state.
        for (ZMetaData* type : { GetMetaData<ZSprite2D>(), GetMetaData<ZSpriteFillable>(),
                                 GetMetaData<ZAnimatedSprite2D>(), GetMetaData<ZBezierMesh>() })
        {
            // The search restarts from null for each type, so a type lacking the reflected method
            // ends the set-up with its name in the message instead of calling through a null
            // pointer.
            ZMetaMethod* registration = nullptr;
            for (ZMetaMethod* method : type->GetMethods())
                if (method->GetName() == "RegisterTypeLua")
                    registration = method;
            ASSERT_NE(registration, nullptr) << type->GetTypeName();
            const Any argument = MakeHolder(ZLua::Instance().GetState());
            registration->GetFunction()->CallStatic(&argument, 1);
        }
    }
    void TearDown() override { Run("s = nil a = nil e = nil collectgarbage()"); }
};
} // namespace

TEST_F(DrawablesLuaTest, FillableSpriteClampsWhatScriptsSet)
{
    // Run returns an empty string when the chunk succeeds and the error text otherwise, so
    // comparing with "" also prints the Lua error on failure.
    EXPECT_EQ(Run("s = ZSpriteFillable.new() s:SetFillValue(0.4) v1 = s:GetFillValue() "
                  "s:SetFillValue(3) v2 = s:GetFillValue() s:SetName('bar') n = s:GetName()"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("v1"), 0.4f);
    // Setting 3 reads back as 1, the upper bound, while 0.4 lies in range and passes unchanged.
    EXPECT_FLOAT_EQ(Global<float>("v2"), 1.0f);
    EXPECT_EQ(Global<std::string>("n"), "bar") << "the node's members are inherited";
    EXPECT_NE(Run("ZSpriteFillable.new():SetFillValue('much')").find("LUA ERROR"), std::string::npos);
}

TEST_F(DrawablesLuaTest, AnimatedSpriteIsControlledByScripts)
{
    EXPECT_EQ(Run("a = ZAnimatedSprite2D.new() a:SetFrameCount(4) a:SetFPS(8) "
                  "a:SetLoop(false) a:Pause() paused = a:IsActive() a:Play() playing = a:IsActive() "
                  "a:Rewind(2) t = a:GetDuration() a:Stop() stopped = a:IsActive() "
                  "sized = a.GetFrameSize ~= nil and a.SetFrameSize ~= nil sheet = a.SetTextureSync ~= nil "
                  "fc = a:GetFrameCount() fps = a:GetFPS() loop = a:IsLoop() "
                  "real = a:GetRealFrameCount()"),
              "");
    // Where false is expected the fallback is true, so a global the script never set fails the
    // check instead of passing by accident.
    EXPECT_FALSE(Global<bool>("paused", true));
    EXPECT_TRUE(Global<bool>("playing"));
    EXPECT_FALSE(Global<bool>("stopped", true));
    EXPECT_TRUE(Global<bool>("sized"));
    EXPECT_TRUE(Global<bool>("sheet")) << "the sprite's members are inherited";
    EXPECT_EQ(Global<int>("fc"), 4);
    EXPECT_EQ(Global<int>("fps"), 8);
    EXPECT_FALSE(Global<bool>("loop", true));
    EXPECT_EQ(Global<int>("real"), 0) << "no sheet yet";
    EXPECT_FLOAT_EQ(Global<float>("t"), 0.0f);
}

TEST_F(DrawablesLuaTest, EmitterTravelsToScriptsAsANode)
{
    ptr<ZEmitter> emitter(new ZEmitter());
    emitter->SetName("sparks");
    // The upcast makes the script see a plain ZNode2D, which is enough for GetName; SetUp
    // registers nothing for ZEmitter itself.
    ZLuaSetGlobal(L, "e", static_cast<ZNode2D*>(emitter.get()));
    EXPECT_EQ(Run("n = e:GetName()"), "");
    EXPECT_EQ(Global<std::string>("n"), "sparks");
}

TEST_F(DrawablesLuaTest, BezierMeshReachesScriptsWithTheNodeMembers)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    mesh->SetName("sheet");
    ZLuaSetGlobal(L, "b", static_cast<ZNode2D*>(mesh.get()));
    // The script clears "b" itself because TearDown does not list that name.
    EXPECT_EQ(Run("n = b:GetName() b = nil"), "");
    EXPECT_EQ(Global<std::string>("n"), "sheet");
    EXPECT_EQ(Run("has = ZBezierMesh ~= nil"), "");
    EXPECT_TRUE(Global<bool>("has"));
}
