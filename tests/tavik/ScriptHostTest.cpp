// The classes a script of the running program sees: the real application starts in a headless shell,
// its editor scene registers the script API, and a script run on the program's own Lua host uses them.
#include "core/ZMetaData.h"
#include "core/ZMetaMethod.h"
#include "core/ZTypeManager.h"
#include "platform/ZPlatform.h"
#include "scene/ZScene.h"
#include "scene/ZSceneManager.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "script/ZLuaError.h"
#include "script/ZLuaReference.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// Adds nothing to the shell fixture. Each test calls StartShell() itself, before it touches the
// Lua host or the current scene.
class ScriptHostTest : public ztest::HeadlessShellTest
{
};
} // namespace

TEST_F(ScriptHostTest, ScriptsOfTheProgramSeeTheSceneGraphTheDrawablesThePlatformAndEveryBoundClass)
{
    StartShell();
    ZLuaState* state = ZLua::Instance().GetState();
    ASSERT_NE(state, nullptr);
    lua_State* L = state->GetLuaState();
    ZLuaSetGlobal(L, "scene", ZSceneManager::Instance()->GetCurrentScene());

    // Script errors are looked for in the printed text, so the capture has to span the whole run.
    ztest::CaptureStdout capture;
    // Results go into globals because the chunk's locals end with it. The names are joined in list
    // order, so one missing class changes the string: without ZUICanvas it would read "ZSprite2D
    // ZNode2D ZScene ZPlatform". The last line drops the script's own references and collects them
    // before the checks start.
    ZLua::Instance().RunString(R"(
        local found = {}
        for _, name in ipairs({ "ZSprite2D", "ZNode2D", "ZScene", "ZUICanvas", "ZPlatform" }) do
            if type(_G[name]) == "table" then found[#found + 1] = name end
        end
        classes = table.concat(found, " ")
        local sprite = ZSprite2D.new()
        sprite:SetName("drawn")
        spriteName = sprite:GetName()
        spriteTexture = sprite:GetTexturePath()
        local canvas = ZUICanvas.new()
        canvas:SetCanvasZOrder(3)
        canvas:AttachChild(sprite)
        canvasOrder = canvas:GetCanvasZOrder()
        childCount = canvas:GetChildsCount()
        sceneHasRoot = scene:GetRoot() ~= nil
        platformWidth = gPlatform:GetWindowWidth()
        sprite = nil canvas = nil scene = nil collectgarbage()
    )", nullptr);
    const std::string out = capture.Finish();

    const ZLuaTable globals = ZLuaTable::Globals(L);
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(globals.GetAs<std::string>("classes"), "ZSprite2D ZNode2D ZScene ZUICanvas ZPlatform");
    EXPECT_EQ(globals.GetAs<std::string>("spriteName"), "drawn");
    // The fallback "unread" tells an empty path that the script did read from a global that was
    // never set.
    EXPECT_EQ(globals.GetAs<std::string>("spriteTexture", "unread"), "");
    EXPECT_EQ(globals.GetAs<int>("canvasOrder"), 3);
    EXPECT_EQ(globals.GetAs<int>("childCount"), 1);
    EXPECT_TRUE(globals.GetAs<bool>("sceneHasRoot"));
    ASSERT_NE(gPlatform, nullptr);
    EXPECT_EQ(globals.GetAs<int>("platformWidth", -1), gPlatform->GetWindowWidth());

    // And so is every class that names a script binding.
    size_t bound = 0;
    // A type counts as bound when its metadata lists a method called RegisterTypeLua; its type
    // name must then be a global table in Lua.
    ZTypeManager::Instance().ForEachType([&](ZMetaData* type) {
        for (ZMetaMethod* method : type->GetMethods())
        {
            if (method->GetName() != "RegisterTypeLua")
                continue;
            ++bound;
            EXPECT_EQ(globals.Get(type->GetTypeName().c_str()).GetType(), LUA_TTABLE) << type->GetTypeName();
        }
    });
    // Without this floor the walk would also pass if it found no bound type at all, since the
    // check inside would never run.
    EXPECT_GE(bound, 20u) << "the classes that name a binding";
}

// Every engine class bound for scripts can be handed to them as itself: the reflection pushes it typed
// as its own class (the owner of a script, CastToType), and reads it back.
TEST_F(ScriptHostTest, EveryBoundEngineClassReachesScriptsTypedAsItself)
{
    StartShell();
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    ZMetaData* objectType = ::GetMetaData<ZObject>();
    ZTypeManager::Instance().ForEachType([&](ZMetaData* type) {
        const auto& methods = type->GetMethods();
        const bool bound = std::any_of(methods.begin(), methods.end(),
                                       [](ZMetaMethod* method) { return method->GetName() == "RegisterTypeLua"; });
        // Other types are skipped because the instance is cast to ZObject* below. The comparison
        // with objectType keeps ZObject itself in, whatever DerivesFrom says of a type and itself.
        if (!bound || (type != objectType && !type->DerivesFrom(objectType)))
            return;
        const std::string name = type->GetTypeName();
        const ZTypeOperations& operations = type->GetTypeOperations();
        EXPECT_TRUE(operations.LuaPush && operations.LuaGet && operations.LuaCheck) << name;
        Any instance = type->CreateInstance();
        // A type that yields no instance ends here, with only its three Lua operations checked.
        if (instance.IsNull())
            return;
        // The instance goes in as a plain ZObject*, so the class name read back further down can't
        // come from the static type used here.
        ZLuaSetGlobal(L, "probe", AnyCast<ZObject*>(instance));
        ztest::CaptureStdout capture;
        ZLua::Instance().RunString("cast = CastToType(probe, '" + name + "')", nullptr);
        const std::string out = capture.Finish();
        EXPECT_EQ(out, "") << name;
        // lua_getglobal pushes one value and lua_pop takes it off again; without the pop the stack
        // would grow with each type visited.
        lua_getglobal(L, "cast");
        EXPECT_EQ(ZLuaTypeNameAt(L, -1), name);
        lua_pop(L, 1);
        // Lets go of this instance before the next type reuses the same two globals.
        ZLua::Instance().RunString("probe = nil cast = nil collectgarbage()", nullptr);
    });
}
