// The script API the editor scene registers: every global exists after start-up, root.lua's top level
// sees only what comes before it, and the scene, play, application, value, container, configuration
// and stored-content globals behave as scripts rely on; hostile arguments give a script error or nil.
#include "EditorSceneFixture.h"

#include "core/ZFileUtils.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScripts.h"
#include "physics/ZBody.h"
#include "physics/ZParticle.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentScript.h"
#include "script/ZLuaBind.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using ztest::EditorSceneFixture;

namespace
{
// The 125 globals, in the order the registration binds them.
const char* const kGlobals[] = {
    "ExitApplication", "LoadScene", "StartScene", "StartNotification", "StopScene", "IsDevelopmentBuild",
    "IsSceneStarted", "CreateScriptWithPath", "CreateResizer", "HideEditor", "GetCurrentPath", "GetCurrentSceneName",
    "ShowEditor", "UseDesignResolution", "SetDesignResolution", "SetActiveCamera", "GetActiveCamera", "ZUtils_Random",
    "ZUtils_RandomInt", "ZUtils_IsFileExist", "ZPlatform_GetScreenDPI", "DamageArea_Set", "IsVisibleRecursive",
    "ZUtils_Clamp", "ZTavik_SetControlsEnabled", "ZTavik_IsControlsEnabled", "ZTavik_DropAllConnected",
    "ZTavik_DropConnected", "ZUtils_GetUniqueName", "IsEditorMode", "ZUtils_GetClosestParentByType",
    "ZUtils_GetClosestParentByUniqueName", "ZUtils_SetShapeType", "ZUtils_AttachTableToWidget", "ZUtils_ScheduleOnce",
    "MD5", "ZUtils_ScheduleInterval", "ZUtils_AttachButtonToWidget", "ZUtils_GetChilds", "ZUtils_CreateStringAnyUMap",
    "ZUtils_CreateCanvas", "ZUtils_PushToStringAnyUMap", "ZUtils_GetFromStringAnyUMap", "ZUtils_GetRigidBodyComponent",
    "ZUtils_GetTavikBody", "ZUtils_MoveBody", "ZUtils_GetParticles", "ZUtils_Slowing", "ZPhysicsWorld_Paused",
    "GamePause", "ZUtils_CreateAnyMap", "ZUtils_PushToAny", "ZUtils_GetFromAny", "InterpolateFloat", "InterpolateVec3",
    "ZUtils_GetScriptByMetaName", "ZUtils_CreateBodiesVector", "ZUtils_CreateFloatVector", "ZUtils_CreateNodesVector",
    "ZUtils_CreateSpringsVector", "ZUtils_CreateParticlesVector", "ZUtils_GetParticlesFromBody",
    "ZUtils_CreateParticle", "ZUtils_vec2_Angle2", "ZUtils_DeepClone", "ZLevelUtils_LoadLevel",
    "ZLevelUtils_LoadLevelAsync", "ZUtils_Reference", "ZUtils_Dereference", "ZUtils_SetFreezeedOnStart",
    "ZUtils_SetNextDeltaZero", "ZUtils_SafeClearChilds", "ZUtils_UnsafeClearChilds", "ZUtils_RefreshTreeView",
    "ZUtils_MakeRigid", "ZUtils_AddCollisionTrigger", "ZUtils_GetAnchor", "ZUtils_UnsafeDetachNode",
    "ZUtils_CreateTextNode", "ZUtils_CreateNode", "ZUtils_CreateText", "ZUtils_SafeDetachNode", "ZUtils_SafeAttachNode",
    "ZUtils_SafeMoveNodeFromParent", "ZUtils_UnsafeMoveNodeFromParent", "ZUtils_RecursiveResetPhysicsComponents",
    "NotificationManager_SubscribeComponent", "NotificationManager_UnsubscribeComponent", "NotificationManager_Notify",
    "InitScript", "ZUtils_IsPointInRect", "ZUtils_GetPath", "SetGravityDirection", "GetDesignResolutionScale",
    "ZButton_SetText", "vec2_Reflect", "GameEditor_GetMousePos", "GameEditor_Project", "GameEditor_ProjectUI",
    "ZUtils_GetGameConfig", "ZUtils_IgnoreCollision", "ZUtils_IsCollisionIgnored", "ZUtils_GetConfigPack",
    "ZUtils_ClearConfigPack", "ZUtils_SetSpriteTexture", "ZUtils_AttachAnimationEndCallback",
    "ZUtils_DetachAnimationEndCallback", "ZNode_SetIsPositionPercent", "LOGI", "PlaySound", "StopAll",
    "SetSoundVolume", "ZUtils_CreateStringVector", "ZUtils_CreateStringAnyMap", "ZPhysics_SetTimeScale",
    "ZPhysics_GetTimeScale", "ZUtils_FillNodeWithQuad", "ZUtils_CreateLayoutNode", "ZUtils_CreateSprite", "ZUtils_Time",
    "ZUtils_ReadContent", "ZUtils_WriteContent", "ZUtils_ReadSecureContent", "ZUtils_WriteSecureContent",
    "ZUtils_SetColorRecursively",
};

// The smallest scenes that can be told apart: the name of the root node shows which file was
// loaded. It differs from the file name on purpose, so the two cannot be confused in the results.
const char* const kLevelA = R"({ "Type": "ZNode2D", "Name": "levelA" })";
const char* const kLevelB = R"({ "Type": "ZNode2D", "Name": "levelB" })";

// Scripts leave their results in globals through Run, and Text reads them back. Each Run is a
// chunk of its own, so a local is gone by the next call and only globals carry over. An empty
// result from Run means that the script raised no error and that nothing was printed meanwhile, by
// the script or by the engine.
class ScriptApiTest : public EditorSceneFixture
{
protected:
    // Runs the text in the globals; returns what it printed (errors as "LUA ERROR: ...").
    std::string Run(const std::string& text)
    {
        // Capturing starts before the script and ends after it, so lines the engine prints during
        // the call are part of the result. A script error is printed and not thrown, so a caller
        // that does not look at the result will not notice it.
        ztest::CaptureStdout capture;
        ZLua::Instance().RunString(text, nullptr);
        return capture.Finish();
    }
    // Reads a global as text. Anything that is neither a string nor a number gives a marker, so a
    // variable that was never set cannot pass for an empty string; scripts apply tostring to
    // booleans and nil themselves.
    std::string Text(const char* name)
    {
        ZLuaState* state = ZLua::Instance().GetState();
        lua_getglobal(*state, name);
        size_t length = 0;
        // A number counts as a string here, and the conversion changes only the copy on the stack,
        // not the global. The length is taken along because a Lua string may contain zero bytes.
        const char* text = lua_isstring(*state, -1) ? lua_tolstring(*state, -1, &length) : nullptr;
        std::string value = text ? std::string(text, length) : "<not a string>";
        // The text pointer is valid only while the value is on the stack, so the copy above has to
        // come before the pop.
        lua_pop(*state, 1);
        return value;
    }
};
} // namespace

TEST_F(ScriptApiTest, EveryGlobalExistsAfterStartUpAndRootSeesNoLateMember)
{
    // The root script must be in place before Start, which runs it. It records two names while it
    // runs: LoadScene, which is already bound, and ZUtils_SetColorRecursively, which is not bound
    // yet. LateProbe looks the second one up when it is called, so after start-up it finds the
    // function.
    mRoots.content.Put("scripts/root.lua", std::string(ztest::kRecordingRootScript) + R"(
        earlyColorRecursively = tostring(ZUtils_SetColorRecursively)
        earlyLoadScene = type(LoadScene)
        function LateProbe() return type(ZUtils_SetColorRecursively) end
    )");
    Start();
    // Guards the list itself: a name dropped from the table would otherwise go unchecked without
    // any failure.
    EXPECT_EQ(std::size(kGlobals), 125u);
    ZLuaState* state = ZLua::Instance().GetState();
    for (const char* name : kGlobals)
    {
        lua_getglobal(*state, name);
        // Checks the exact type, so a name bound to a table or a callable object would fail too.
        EXPECT_EQ(lua_type(*state, -1), LUA_TFUNCTION) << name;
        lua_pop(*state, 1);
    }
    EXPECT_EQ(Text("earlyColorRecursively"), "nil");
    EXPECT_EQ(Text("earlyLoadScene"), "function");
    EXPECT_EQ(Run("late = LateProbe()"), "");
    EXPECT_EQ(Text("late"), "function");
    // The colour class is the full one of the reflected binding.
    EXPECT_EQ(Run("local c = ZColor.new() c:Set(0.5, 0.25, 1, 0.5)"
                  " color = string.format('%.2f %.2f %.2f %.2f', c.r, c.g, c.b, c.a)"),
              "");
    EXPECT_EQ(Text("color"), "0.50 0.25 1.00 0.50");
}

TEST_F(ScriptApiTest, LoadSceneIsDeferredAndTheSecondOfTwoCallsWins)
{
    Start();
    mRoots.content.Put("scenes/a.zsc", kLevelA);
    mRoots.content.Put("scenes/b.zsc", kLevelB);
    EXPECT_EQ(Run("LoadScene('scenes/a.zsc') LoadScene('scenes/b.zsc') before = GetCurrentPath() .. '|' .. "
                  "tostring(IsSceneStarted())"),
              "");
    // Right after both calls there is still no scene path and no play, and the root is the old
    // one: the calls have only left a request behind.
    EXPECT_EQ(Text("before"), "|false");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root");
    // The task manager's update is what carries out the deferred load, and only the later of the
    // two requests takes effect.
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_EQ(mScene->GetRoot()->GetName(), "levelB");
    EXPECT_EQ(Run("after = GetCurrentPath() .. '|' .. GetCurrentSceneName()"), "");
    // The scene name is the path without folder and extension, so scenes/b.zsc gives b, whereas
    // the root node of that file is called levelB.
    EXPECT_EQ(Text("after"), "scenes/b.zsc|b");

    // A missing file during play: play stops, the scene and its path stay.
    Run("StartScene() LoadScene('scenes/missing.zsc')");
    // StartScene and LoadScene ran in one chunk, and the failing load comes with this update. It
    // ends play but leaves the loaded root and its path as they were.
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_FALSE(mScene->IsSceneStarted());
    EXPECT_EQ(mScene->GetRoot()->GetName(), "levelB");
    EXPECT_EQ(mScene->GetScenePath(), "scenes/b.zsc");
}

TEST_F(ScriptApiTest, HideEditorTwiceThenShowEditorRestoresTheInterface)
{
    Start();
    // A copy that holds references, so the hidden widgets stay alive and the order can be compared
    // with the restored one.
    const std::vector<ptr<ZWidget>> before = ZUIManager::Instance()->GetWidgets();
    ZWidget* parent = static_cast<ZWidget*>(mScene->GetEditorView()->GetParent());
    ASSERT_NE(parent, nullptr);
    // ShowEditor with nothing hidden has to do nothing. The second HideEditor must not replace
    // what the first one remembered: by then the editor view is the only widget left, and
    // ShowEditor would bring back nothing more.
    EXPECT_EQ(Run("ShowEditor() HideEditor() HideEditor()"), "");
    ASSERT_EQ(ZUIManager::Instance()->GetWidgets().size(), 1u);
    EXPECT_EQ(ZUIManager::Instance()->GetWidgets()[0].get(), mScene->GetEditorView());
    EXPECT_EQ(Run("ShowEditor()"), "");
    EXPECT_EQ(ZUIManager::Instance()->GetWidgets(), before);
    // The view was a widget of its own while the editor was hidden, so its return under the former
    // parent is checked apart from the widget list.
    EXPECT_EQ(mScene->GetEditorView()->GetParent(), parent);
}

TEST_F(ScriptApiTest, PlayAndApplicationGlobals)
{
    Start();
    std::vector<std::string> pauses;
    NotificationManager::Instance().Subscribe("GamePauseEnabled", this, [&pauses](const Any& payload) {
        pauses.push_back(AnyCast<bool>(payload) ? "on" : "off");
    });
    // The name in MetaData is what ZUtils_GetScriptByMetaName searches by. OnInit counts its calls
    // in a variable without local, which shows in which environment the function runs.
    mRoots.content.Put("scripts/init.lua", "MetaData = { Name = 'Hero' } function OnInit(self) inits = (inits or 0) + 1 end");
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentScript> script(new ZComponentScript());
    script->SetScript("scripts/init.lua");
    node->AddComponent(script.get());
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "probe", node.get());

    // Runs the calls in one chunk, so an error in any of them would stop the rest and leave md5
    // and facts unset. The unknown camera is meant to give a message and no error, which the
    // checks on the output below confirm.
    const std::string out = Run(R"(
        GamePause(true, false) paused = tostring(IsEditorMode())
        GamePause(false, true)
        StartNotification()
        InitScript(probe)
        found = ZUtils_GetScriptByMetaName(probe, "Hero") ~= nil and ZUtils_GetScriptByMetaName(probe, "Villain") == nil
        LOGI("plain line")
        PlaySound("jump")
        SetActiveCamera("nobody")
        md5 = MD5("abc")
        facts = tostring(IsDevelopmentBuild()) .. " " .. tostring(IsSceneStarted()) .. " " ..
                tostring(ZUtils_IsFileExist("scripts/init.lua")) .. " " .. tostring(ZUtils_IsFileExist("nothing.txt"))
    )");
    EXPECT_EQ(pauses, (std::vector<std::string>{ "on", "off" }));
    EXPECT_FALSE(mScene->IsPaused());
    // StartNotification only posts the notification: the scene is still reported as not started in
    // the facts read below.
    EXPECT_EQ(TakePosted(), std::vector<std::string>{ "SceneStart" });
    // The digest of abc is one of the published test values of MD5.
    EXPECT_EQ(Text("md5"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("facts"), "false false true false");
    EXPECT_EQ(Run("result = tostring(inits) .. ' ' .. tostring(found)"), "");
    EXPECT_EQ(Text("result"), "nil true") << "OnInit runs in the component's environment, not in the globals";
    EXPECT_NE(out.find("plain line\nPlaySound: 'jump'\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Camera not found nobody\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    // The counter sits in the script's own environment with the value 1, so OnInit ran once, while
    // the global of the same name stayed nil.
    ZLuaTable environment = *script->GetScriptEnvironment();
    EXPECT_EQ(environment.GetAs<int>("inits"), 1);
    // The handler refers to the local list, so the subscription has to end before the list goes
    // out of scope.
    NotificationManager::Instance().UnsubscribeAll(this);
    // The test's reference goes first and the script's global after it; the collection then clears
    // what Lua still kept of the node.
    node.reset();
    ZLua::Instance().RunString("probe = nil collectgarbage()", nullptr);
}

// An "OnInit" takes a later script of its node away, or the node itself (held by its parent alone):
// what left the node is not called, and nothing freed is read.
TEST_F(ScriptApiTest, InitScriptPassesOverWhatAnOnInitTookAway)
{
    Start();
    struct Case
    {
        const char* name;
        // Both actions use mOwner, the node that carries the running script. The global named
        // second is set for each case before InitScript is called.
        const char* action; // run by the first script's OnInit
        // With the second script removed, only the third one still runs. With the node detached,
        // neither of the two does.
        const char* inits;
    } cases[] = {
        { "remove the next script", "mOwner:RemoveComponent(second)", "third" },
        { "detach its own node", "mOwner:GetParent():DetachChild(mOwner)", "" },
    };
    mRoots.content.Put("scripts/second.lua", "function OnInit(self) inits[#inits + 1] = 'second' end");
    mRoots.content.Put("scripts/third.lua", "function OnInit(self) inits[#inits + 1] = 'third' end");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first script differs from case to case, so its file is rewritten before the new
        // component is given the path.
        mRoots.content.Put("scripts/first.lua", std::string("function OnInit(self) ") + c.action + " end");
        ptr<ZNode2D> parent(new ZNode2D());
        // Kept as a raw pointer on purpose. After the attach the parent holds the only reference,
        // so the detach inside OnInit really lets the node go while InitScript is still working on
        // it.
        auto* node = new ZNode2D();
        parent->AttachChild(node);
        ZComponentScript* scripts[3] = {};
        const char* paths[] = { "scripts/first.lua", "scripts/second.lua", "scripts/third.lua" };
        for (int i = 0; i < 3; ++i)
        {
            scripts[i] = new ZComponentScript();
            scripts[i]->SetScript(paths[i]);
            node->AddComponent(scripts[i]);
        }
        lua_State* L = ZLua::Instance().GetState()->GetLuaState();
        // Handed to the script as a ZComponent, the base type, and not as a script component.
        ZLuaSetGlobal(L, "second", static_cast<ZComponent*>(scripts[1]));
        ZLuaSetGlobal(L, "probe", node);
        EXPECT_EQ(Run("inits = {} InitScript(probe) joined = table.concat(inits, ' ')"), "");
        EXPECT_EQ(Text("joined"), c.inits);
        // Clears the globals so the next case cannot pick up objects or results of this one.
        Run("inits = nil second = nil probe = nil joined = nil");
    }
}

TEST_F(ScriptApiTest, LevelLoadedAsyncWithoutTexturesCompletesInsideTheCall)
{
    Start();
    mRoots.content.Put("scenes/a.zsc", kLevelA);
    // Appends to one string from inside the callbacks and after the first call, so the text shows
    // the sequence. The second call passes no callback at all, and the third asks for a file that
    // does not exist.
    const std::string out = Run(R"(
        order = ""
        ZLevelUtils_LoadLevelAsync("scenes/a.zsc", function(root) order = order .. "done " .. root:GetName() .. ";" end)
        order = order .. "returned;"
        ZLevelUtils_LoadLevelAsync("scenes/a.zsc")
        ZLevelUtils_LoadLevelAsync("scenes/none.zsc", function(root) order = order .. tostring(root) .. ";" end)
    )");
    // The entry made by the callback stands before the one made after the call returned, so the
    // level was complete within the call. For the missing file the callback still runs, with nil
    // as the root.
    EXPECT_EQ(Text("order"), "done levelA;returned;nil;");
    // Counts the occurrences of a line, going on behind each match so that none is counted twice.
    auto count = [&out](const std::string& line) {
        size_t found = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + line.size()))
            ++found;
        return found;
    };
    // Two lines for a.zsc, one from the call with a callback and one from the call without. The
    // missing file reports its end as well.
    EXPECT_EQ(count("Loading finished: 'scenes/a.zsc'!\n"), 2u) << out;
    EXPECT_EQ(count("Loading finished: 'scenes/none.zsc'!\n"), 1u) << out;
    mScene->Update(0.0f);
}

TEST_F(ScriptApiTest, ALoadedLevelStaysUntilTheScriptDropsOrAttachesIt)
{
    Start();
    mRoots.content.Put("scenes/a.zsc", kLevelA);
    mRoots.content.Put("scenes/b.zsc", kLevelB);
    ptr<ZNode2D> holder(new ZNode2D());
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "holder", holder.get());
    // Three ways to keep a loaded level: the return value in a global, the root passed to a
    // callback in a global, and an immediate attach to a node. Only the asynchronous call prints a
    // line.
    EXPECT_EQ(Run(R"(
        kept = ZLevelUtils_LoadLevel("scenes/a.zsc")
        ZLevelUtils_LoadLevelAsync("scenes/b.zsc", function(root) keptAsync = root end)
        holder:AttachChild(ZLevelUtils_LoadLevel("scenes/a.zsc"))
    )"),
              "Loading finished: 'scenes/b.zsc'!\n");
    // Several frames with deferred tasks, scene updates and full collections give every delayed
    // release a chance to run. A level held by nothing but a temporary reference would be gone
    // afterwards.
    for (int frame = 0; frame < 3; ++frame)
    {
        ZTaskManager::Instance().Update(0.016f);
        mScene->Update(0.016f);
        Run("collectgarbage()");
    }
    EXPECT_EQ(Run("names = kept:GetName() .. ' ' .. keptAsync:GetName() .. ' ' .. tostring(kept:GetParent())"), "");
    EXPECT_EQ(Text("names"), "levelA levelB nil");
    ASSERT_EQ(holder->GetChildsCount(), 1);
    EXPECT_EQ(holder->GetChildNode(0)->GetName(), "levelA");
    // The reference that came with the load must have been given up once the node had a parent; if
    // it were still there the count would be 2.
    EXPECT_EQ(holder->GetChildNode(0)->GetReferencesCount(), 1) << "the attached level is the holder's alone";
    // Dropped by the script, the two roots go (the leak checker sees any that stays).
    EXPECT_EQ(Run("kept = nil keptAsync = nil holder = nil collectgarbage()"), "");
}

TEST_F(ScriptApiTest, ValuesAndContainers)
{
    Start();
    // The clamp with its bounds reversed, 9 between 4 and 2, gives 2. Interpolation does not stop
    // at the end value: from 1 to 3 at 1.5 it gives 1 + 2 * 1.5 = 4. In 200 draws from 0 to 1 both
    // numbers have to appear, and 2 never.
    EXPECT_EQ(Run(R"(
        local r = {}
        r[#r + 1] = ZUtils_Clamp(5, 0, 3) r[#r + 1] = ZUtils_Clamp(-1, 0, 3) r[#r + 1] = ZUtils_Clamp(9, 4, 2)
        r[#r + 1] = ZUtils_Random(2, 2) r[#r + 1] = InterpolateFloat(1, 3, 1.5)
        local v = InterpolateVec3(vec3.new(0, 0, 0), vec3.new(2, 4, 8), 0.5)
        r[#r + 1] = v.x r[#r + 1] = v.y r[#r + 1] = v.z
        local seen = {}
        for i = 1, 200 do seen[ZUtils_RandomInt(0, 1)] = true end
        r[#r + 1] = tostring(seen[0]) .. tostring(seen[1]) .. tostring(seen[2])
        values = table.concat(r, " ")

        local u = ZUtils_CreateStringAnyUMap()
        ZUtils_PushToStringAnyUMap(u, "a", Any.new(1))
        ZUtils_PushToStringAnyUMap(u, "a", Any.new(2))
        local boxed = Any.New("StringAnyMap")
        ZUtils_PushToAny(boxed, "a", Any.new(1))
        ZUtils_PushToAny(boxed, "a", Any.new(2))
        maps = ZUtils_GetFromStringAnyUMap(u, "a"):Get("int") .. " " .. ZUtils_GetFromAny(boxed, "a"):Get("int") .. " " ..
               tostring(ZUtils_GetFromStringAnyUMap(u, "b")) .. " " .. tostring(ZUtils_GetFromAny(Any.new(3), "a"))

        local f = ZUtils_CreateFloatVector() f:add(1.5) f:add(2)
        local s = ZUtils_CreateStringVector() s:add("x")
        local n = ZUtils_CreateNodesVector() n:add(GetActiveCamera())
        local m = ZUtils_CreateStringAnyMap() m["k"] = Any.new(4)
        local m2 = ZUtils_CreateAnyMap()
        containers = #f .. " " .. f[2] .. " " .. s[1] .. " " .. #n .. " " .. m["k"]:Get("int") .. " " .. #m2
    )"),
              "");
    EXPECT_EQ(Text("values"), "3.0 0.0 2.0 2.0 4.0 1.0 2.0 4.0 truetruenil");
    // The two maps treat a repeated key differently: the first keeps the value 1 that was there,
    // the second takes the new value 2. A key that is not there, and an Any that holds no map,
    // both give nil.
    EXPECT_EQ(Text("maps"), "1 2 nil nil");
    // In order: two floats, the second of them printed as a float, the first string, one node, the
    // value 4 read back from its map, and a new map with no entries.
    EXPECT_EQ(Text("containers"), "2 2.0 x 1 4 0");
}

TEST_F(ScriptApiTest, NodeReferencesAreTakenAtOnceAndDroppedAtTheNextUpdate)
{
    Start();
    ptr<ZNode2D> node(new ZNode2D());
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "probe", node.get());
    EXPECT_EQ(Run("ZUtils_Reference(probe) ZUtils_Reference(nil) ZUtils_Dereference(nil)"), "");
    // One reference is the test's own and one was taken by the script. The global probe adds none,
    // so a script variable alone does not keep a node alive.
    EXPECT_EQ(node->GetReferencesCount(), 2);
    EXPECT_EQ(Run("ZUtils_Dereference(probe)"), "");
    // The count is still 2 because the release waits for the next task update, so a script can go
    // on using the node for the rest of the frame.
    EXPECT_EQ(node->GetReferencesCount(), 2);
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_EQ(node->GetReferencesCount(), 1);
    ZLua::Instance().RunString("probe = nil", nullptr);
}

TEST_F(ScriptApiTest, DereferenceDropsOnlyAReferenceTheScriptHolds)
{
    // Covers who may give a reference back: the script may return one it took itself or one that
    // came with a node it created, but not the one a parent holds.
    Start();
    ptr<ZNode2D> parent(new ZNode2D());
    auto* child = new ZNode2D();
    parent->AttachChild(child);
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "child", child);
    ztest::BindWatch(ZLua::Instance().GetState()->GetLuaState());
    // The first call fails because only the parent holds the child. Then one reference is taken
    // and one given back, and a further call fails at once, although the release of the first is
    // still waiting for the update. The created node needs no ZUtils_Reference, since it comes
    // with a reference to give back.
    EXPECT_EQ(Run("ok, err = pcall(ZUtils_Dereference, child) "
                  "ZUtils_Reference(child) ZUtils_Dereference(child) again = pcall(ZUtils_Dereference, child) "
                  "local made = ZUtils_CreateNode() w = watch(made) ZUtils_Dereference(made)"),
              "");
    EXPECT_EQ(Run("assert(not ok)"), "") << "a node its parent holds is refused";
    EXPECT_NE(Text("err").find("holds no reference of its own"), std::string::npos) << Text("err");
    // Carries out the waiting releases. The child falls back to the parent's reference, and the
    // created node, which nobody else holds, is destroyed; w, made by watch, does not keep it
    // alive.
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_EQ(child->GetReferencesCount(), 1) << "the parent's reference stays whole";
    EXPECT_EQ(child->GetParent(), parent.get());
    EXPECT_EQ(Run("assert(not again)"), "") << "one reference taken, one given back";
    EXPECT_NE(Run("w:GetName()").find("object has been destroyed"), std::string::npos)
        << "a node the script made goes with the reference it handed back";
    Run("child = nil w = nil collectgarbage()");
}

TEST_F(ScriptApiTest, MapValuesShareTheEntryAndOutliveTheirMap)
{
    Start();
    // Writes 7 into the inner map through one lookup and reads it through another, so both lookups
    // must reach the same map. Then the outer map is dropped while the inner one is held, and
    // after that the inner one while only its value is held. The collections run twice because a
    // Lua object with a finalizer is freed only in the cycle after the one that finalizes it.
    EXPECT_EQ(Run(R"(
        local u = ZUtils_CreateStringAnyUMap()
        ZUtils_PushToStringAnyUMap(u, "inner", Any.New("StringAnyMap"))
        ZUtils_PushToAny(ZUtils_GetFromStringAnyUMap(u, "inner"), "k", Any.new(7))
        through = ZUtils_GetFromAny(ZUtils_GetFromStringAnyUMap(u, "inner"), "k"):Get("int")
        heldInner = ZUtils_GetFromStringAnyUMap(u, "inner")
        heldValue = ZUtils_GetFromAny(heldInner, "k")
        u = nil
        collectgarbage() collectgarbage()
        local fromInner = ZUtils_GetFromAny(heldInner, "k")
        heldInner = nil
        collectgarbage() collectgarbage()
        after = heldValue:Get("int") .. " " .. fromInner:Get("int")
        heldValue = nil
    )"),
              "");
    EXPECT_EQ(Text("through"), "7") << "a value handed out is the entry itself: writes through it reach the map";
    // The first 7 was fetched before the outer map went and outlived both maps. The second was
    // fetched from the inner map after the outer one had gone.
    EXPECT_EQ(Text("after"), "7 7");
}

// One way for a script to hold an object it does not own. The test runs hold, then use while the
// owner lives, then destroy, then use again, so use has to work without output before the object
// is destroyed and must touch the object so that it raises an error afterwards.
struct DestroyedCase
{
    const char* name;
    const char* hold;    // keeps "held", an object that something else owns
    const char* destroy; // script text that destroys it ("" when the test's own step does)
    const char* use;
    // GoogleTest finds this function by argument lookup and prints the case by its name; without
    // it the struct would appear as raw bytes.
    friend void PrintTo(const DestroyedCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptHeldObjects : public ScriptApiTest, public ::testing::WithParamInterface<DestroyedCase>
{
};

// Objects that are no engine objects but report their death: a script that still holds one gets a
// Lua error, never freed memory.
TEST_P(ScriptHeldObjects, ReadAsDestroyedOnceTheirOwnerLetsThemGo)
{
    const DestroyedCase& c = GetParam();
    Start();
    mRoots.content.Put("packs/a.json", R"({ "k": "in a" })");
    ptr<ZBody> body(new ZBody());
    // The body owns the particle from here on, so releasing the body destroys it.
    body->mParticles.push_back(new ZParticle(vec2(1.0f, 2.0f), false));
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "body", body.get());
    // Searches for an error and does not ask for empty output, because loading a configuration
    // pack prints lines of its own.
    EXPECT_EQ(Run(c.hold).find("LUA ERROR"), std::string::npos);
    EXPECT_EQ(Run(c.use), "") << "alive while its owner holds it";
    // The script's name for the body goes first, then the test drops its own reference below. For
    // the particle cases that release is the step that destroys the held object; for the pack it
    // has already happened in the script.
    EXPECT_EQ(Run(std::string(c.destroy) + " body = nil"), "");
    body.reset();
    EXPECT_NE(Run(c.use).find("object has been destroyed"), std::string::npos);
    Run("held = nil pack = nil collectgarbage()");
}

// The pack entry is destroyed by a script call, so its case has destroy text. The particles go
// with the body, so that text is empty for them, and each one checks a different coordinate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptHeldObjects,
    ::testing::Values(DestroyedCase{"ConfigPackEntry", "pack = ZUtils_GetConfigPack('packs/', { 'a' }) held = pack['a']",
                                    "ZUtils_ClearConfigPack(pack)", "assert(held:IsLoaded())"},
                      DestroyedCase{"BodyParticle", "held = ZUtils_GetParticles(body)[1]", "",
                                    "assert(held:GetPosition().y == 2)"},
                      DestroyedCase{"BodyParticleFromBody", "held = ZUtils_GetParticlesFromBody(body)[1]", "",
                                    "assert(held:GetPosition().x == 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// One kind of container and a way to use its element. first is an expression and not a statement,
// because the test places it into several scripts. pass may contain the placeholder more than
// once, as a spring takes two particles.
struct ContainerCase
{
    const char* name;
    const char* make;    // sets "held", a container the script keeps, whose element "held[1]" or "held.a" is "first"
    const char* first;
    const char* release; // script text that lets the element go ("" when the test's own step does)
    const char* pass;    // a call that takes the element (%s) as an argument
    friend void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptContainers : public ScriptApiTest, public ::testing::WithParamInterface<ContainerCase>
{
};

// A container of engine objects a script keeps holds them no longer than their owners do: an element
// that has gone gives "object has been destroyed" when read, walked or passed on, never freed memory.
TEST_P(ScriptContainers, GiveAnErrorForAnElementWhoseObjectHasGone)
{
    const ContainerCase& c = GetParam();
    Start();
    mRoots.content.Put("packs/a.json", R"({ "k": "in a" })");
    ptr<ZNode2D> parent(new ZNode2D());
    // The parent becomes the only owner, so the later detach destroys the node although the
    // container still lists it.
    auto* kid = new ZNode2D();
    // The tag that the case reading children by tag looks for.
    kid->SetTag(7);
    parent->AttachChild(kid);
    ptr<ZComponentScript> script(new ZComponentScript());
    kid->AddComponent(script.get());
    // Leaves the component to the node alone, so that it goes when the node does.
    script.reset();
    ptr<ZBody> body(new ZBody());
    body->mParticles.push_back(new ZParticle(vec2(1.0f, 2.0f), false));
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    ZLuaSetGlobal(L, "parent", parent.get());
    ZLuaSetGlobal(L, "kid", kid);
    ZLuaSetGlobal(L, "body", body.get());
    const std::string first = c.first;
    // Puts the element expression in place of each placeholder. The search continues behind the
    // inserted text, so an expression that contained the placeholder itself could not make the
    // loop run forever.
    const auto passing = [&c](const std::string& element) {
        std::string call = c.pass;
        for (size_t at = call.find("%s"); at != std::string::npos; at = call.find("%s", at + element.size()))
            call.replace(at, 2, element);
        return call;
    };
    const std::string pass = passing(first);
    ASSERT_EQ(Run(c.make).find("LUA ERROR"), std::string::npos);
    // Takes the element out of the container while it is alive and keeps it in early, so that a
    // handle obtained in time can be tried after the object has gone as well.
    EXPECT_EQ(Run("assert(" + first + " ~= nil) early = " + first + " " + pass), "") << "alive while its owner holds it";

    // Each case runs all the releases, the script's text here and the detach and reset below,
    // whichever of them its own element depends on. Neither held nor early may count as an owner.
    EXPECT_EQ(Run(std::string(c.release) + " kid = nil body = nil"), "");
    parent->DetachChild(kid);
    body.reset();
    Run("collectgarbage()");
    // Four ways to meet the dead element: reading it by its expression, walking the container with
    // pairs, passing a fresh read to a call, and passing the handle taken earlier. Each of them
    // has to raise the error.
    for (const std::string& use : { "local e = " + first, std::string("for _, e in pairs(held) do end"), pass, passing("early") })
        EXPECT_NE(Run(use).find("object has been destroyed"), std::string::npos) << use;
    Run("held = nil early = nil other = nil collectgarbage()");
}

// Children, components, bodies and particles go with what the test releases, so their release text
// is empty. The spring and the entry of another pack belong to the script, which drops and
// collects them itself. One vector case reads through get and not by index, so both ways in are
// covered.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptContainers,
    ::testing::Values(
        ContainerCase{"Childs", "held = ZUtils_GetChilds(parent)", "held[1]", "", "IsVisibleRecursive(%s)"},
        ContainerCase{"ChildsByTag", "held = parent:GetChildsByTag(7)", "held[1]", "", "IsVisibleRecursive(%s)"},
        ContainerCase{"NodesVector", "held = ZUtils_CreateNodesVector() held:add(kid)", "held[1]", "", "IsVisibleRecursive(%s)"},
        ContainerCase{"NodesVectorSet", "held = ZUtils_CreateNodesVector() held[1] = parent held:set(1, kid)", "held:get(1)",
                      "", "IsVisibleRecursive(%s)"},
        ContainerCase{"Components", "held = kid:GetComponents('Script')", "held[1]", "", "CastToType(%s, 'ZComponentScript')"},
        ContainerCase{"AllComponents", "held = kid:GetAllComponents()", "held[1]", "", "CastToType(%s, 'ZComponentScript')"},
        ContainerCase{"BodiesVector", "held = ZUtils_CreateBodiesVector() held:insert(1, body)", "held[1]", "",
                      "ZUtils_MoveBody(%s, vec2.new(0, 0))"},
        ContainerCase{"Particles", "held = ZUtils_GetParticles(body)", "held[1]", "", "ZSpring.new(%s, %s, 1)"},
        ContainerCase{"ParticlesFromBody", "held = ZUtils_GetParticlesFromBody(body)", "held[1]", "", "ZSpring.new(%s, %s, 1)"},
        ContainerCase{"ParticlesVector", "held = ZUtils_CreateParticlesVector() held:add(ZUtils_GetParticles(body)[1])",
                      "held[1]", "", "ZUtils_CreateParticlesVector():add(%s)"},
        ContainerCase{"SpringsVector", "spring = ZSpring.new() held = ZUtils_CreateSpringsVector() held:add(spring)", "held[1]",
                      "spring = nil collectgarbage()", "ZUtils_CreateSpringsVector():add(%s)"},
        ContainerCase{"ConfigPackEntryOfAnother",
                      "other = ZUtils_GetConfigPack('packs/', { 'a' }) held = ZUtils_GetConfigPack('packs/', {}) held.a = other.a",
                      "held.a", "other = nil collectgarbage()", "local _ = (%s):IsLoaded()"}),
    [](const auto& info) { return std::string(info.param.name); });

// A spring made from a body's particles goes on living in the script after the body has dropped them:
// its update then moves nothing, and touches no freed particle.
TEST_F(ScriptApiTest, ASpringMadeFromABodysParticlesMovesNothingOnceTheBodyDropsThem)
{
    Start();
    ptr<ZBody> body(new ZBody());
    // Two particles three units apart, with a spring given the length 1, so that an update has
    // something to move.
    body->mParticles.push_back(new ZParticle(vec2(0.0f, 0.0f), false));
    body->mParticles.push_back(new ZParticle(vec2(3.0f, 0.0f), false));
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "body", body.get());
    EXPECT_EQ(Run("parts = ZUtils_GetParticles(body) s = ZSpring.new(parts[1], parts[2], 1, 0.5) s:Update(0.1)"), "");
    // Shows that the spring acts on the body's own particles and not on copies: the first one goes
    // from 0 to 0.5, toward the other.
    EXPECT_FLOAT_EQ(body->mParticles[0]->mPosition.x, 0.5f) << "the spring moves the body's particles while they live";
    // Deletes the particles while the body lives on. The list is cleared straight after, since the
    // body would otherwise still point at deleted particles when it is destroyed.
    for (ZParticle* particle : body->mParticles)
        delete particle;
    body->mParticles.clear();
    EXPECT_EQ(Run("s:Update(0.1)"), "");
    EXPECT_NE(Run("parts[1]:GetPosition()").find("object has been destroyed"), std::string::npos);
    Run("s = nil parts = nil body = nil collectgarbage()");
}

// A pack frees the configurations it loaded, each once, when cleared or collected; what a script
// stores in it stays whole.
TEST_F(ScriptApiTest, AConfigPackFreesWhatItLoadedOnceAndNothingElse)
{
    Start(R"({ "Level": "intro" })");
    mRoots.content.Put("packs/a.json", R"({ "k": "in a" })");
    // One pack gets three entries added: the game's configuration, one the script made, and a
    // second name for the loaded entry. The clear has to free that loaded entry once although two
    // names lead to it, and leave the other two alone. A second pack is then dropped without a
    // clear, with its entry still in held.
    EXPECT_EQ(Run(R"(
        local pack = ZUtils_GetConfigPack("packs/", { "a" })
        own = ZConfig.new()
        pack.g = ZUtils_GetGameConfig() pack.o = own pack.b = pack.a
        twice = pack.b:GetAny("k"):Get("string")
        ZUtils_ClearConfigPack(pack)
        after = ZUtils_GetGameConfig():GetAny("Level"):Get("string") .. " " .. tostring(own:IsLoaded()) .. " " .. #pack
        dropped = ZUtils_GetConfigPack("packs/", { "a" })
        held = dropped.a
        dropped = nil
        collectgarbage() collectgarbage()
    )").find("LUA ERROR"),
              std::string::npos);
    EXPECT_EQ(Text("twice"), "in a");
    // The false is the normal answer of a configuration that never loaded anything; that the call
    // returns at all shows the object is still there. The 0 shows that the clear also took out the
    // entries the script had added.
    EXPECT_EQ(Text("after"), "intro false 0") << "the game's configuration and the script's own outlive the clear";
    EXPECT_NE(Run("held:IsLoaded()").find("object has been destroyed"), std::string::npos)
        << "a pack that goes without a clear frees its configurations";
    Run("own = nil held = nil collectgarbage()");
}

TEST_F(ScriptApiTest, GameConfigurationAndConfigPacksWithAndWithoutASeparator)
{
    Start(R"({ "AutoStart": false, "Level": "intro" })");
    mRoots.content.Put("packs/a.json", R"({ "k": "in a" })");
    mRoots.content.Put("packs/b.json", R"({ "k": "in b" })");
    // Lies next to the folder, under a name that a prefix without a separator leads to.
    mRoots.content.Put("packsa.json", R"({ "k": "beside" })");
    mRoots.content.Put("packs/broken.json", "{ nope");
    // The prefix and the name are simply joined and given the extension: packs/ with a reads
    // packs/a.json, and packs with a reads packsa.json. The list for the first pack also has a
    // repeated name, a file that does not exist and one that is not valid JSON.
    const std::string out = Run(R"(
        game = ZUtils_GetGameConfig():GetAny("Level"):Get("string") .. " " .. tostring(ZUtils_GetGameConfig():IsLoaded())
        local inside = ZUtils_GetConfigPack("packs/", { "a", "b", "missing", "broken", "a" })
        local beside = ZUtils_GetConfigPack("packs", { "a" })
        local empty = ZUtils_GetConfigPack("", { "a" })
        local none = ZUtils_GetConfigPack("packs/", {})
        local keys = {}
        for key in pairs(inside) do keys[#keys + 1] = key end
        table.sort(keys)
        packs = table.concat(keys, ",") .. " " .. inside["a"]:GetAny("k"):Get("string") .. " " ..
                beside["a"]:GetAny("k"):Get("string") .. " " .. #empty .. " " .. #none
        ZUtils_ClearConfigPack(inside) ZUtils_ClearConfigPack(beside)
        cleared = #inside
        ok, err = pcall(ZUtils_GetConfigPack, "packs/", { 5 })
    )");
    EXPECT_EQ(Text("game"), "intro true");
    // Of the five names asked for two remain: the repeated one takes a single entry, and the
    // missing and the broken file leave none.
    EXPECT_EQ(Text("packs"), "a,b in a beside 0 0") << out;
    EXPECT_EQ(Text("cleared"), "0");
    // A number in the list of names is refused with an error and is not turned into text.
    EXPECT_NE(Text("err").find("Invalid type conversion!"), std::string::npos) << Text("err");
    EXPECT_NE(out.find("Config loaded: 'packs/a.json'\n"), std::string::npos) << out;
}

TEST_F(ScriptApiTest, StoredContentRoundTripsAndStaysInsideTheWritableFolder)
{
    Start();
    // The zero bytes check that content passes by length and not as a terminated string: 4 + 1 + 4
    // + 1 gives the 10 bytes expected below. The refused paths go up at once, go up after entering
    // a folder, start at the root, or name a drive.
    const std::string out = Run(R"(
        local bytes = "zero\0byte\0"
        wrote = ZUtils_WriteContent("progress.dat", bytes)
        back = ZUtils_ReadContent("progress.dat")
        same = tostring(back == bytes) .. " " .. #back
        ZUtils_WriteContent("empty.dat", "")
        empty = "[" .. ZUtils_ReadContent("empty.dat") .. "]"
        missing = tostring(ZUtils_ReadContent("missing.dat"))
        secureWrote = ZUtils_WriteSecureContent("secure.bin", "level 3\0coins 12")
        secure = ZUtils_ReadSecureContent("secure.bin")
        refused = ""
        for _, path in ipairs({ "../escaped-by-script.dat", "saves/../../escaped-by-script.dat", "/tmp/escaped-by-script.dat", "C:/escaped-by-script.dat" }) do
            refused = refused .. tostring(ZUtils_WriteContent(path, "bad")) .. tostring(ZUtils_ReadContent(path)) ..
                      tostring(ZUtils_WriteSecureContent(path, "bad")) .. tostring(ZUtils_ReadSecureContent(path)) .. " "
        end
    )");
    EXPECT_EQ(Text("same"), "true 10") << out;
    EXPECT_EQ(Text("empty"), "[]");
    EXPECT_EQ(Text("missing"), "nil");
    // The length is given because the constructor would otherwise stop at the zero byte: 7 + 1 + 8
    // characters make 16.
    EXPECT_EQ(Text("secure"), std::string("level 3\0coins 12", 16));
    // For each of the four paths the plain write gives false and the plain read nil, and the
    // protected pair answers the same.
    EXPECT_EQ(Text("refused"), "falsenilfalsenil falsenilfalsenil falsenilfalsenil falsenilfalsenil ");
    EXPECT_NE(out.find("File not found: 'missing.dat'\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[ERR] ZUtils_WriteContent: refused '../escaped-by-script.dat': the path leaves the content and writable folders"),
              std::string::npos)
        << out;
    namespace fs = std::filesystem;
    const fs::path writable(mRoots.writable.Path());
    // Looks at the disk itself, since a return value of false would not show that a file had been
    // written all the same.
    EXPECT_TRUE(fs::exists(writable / "progress.dat"));
    EXPECT_FALSE(fs::exists(writable / "../escaped-by-script.dat"));
    EXPECT_FALSE(fs::exists(writable / "../../escaped-by-script.dat"));
    EXPECT_FALSE(fs::exists("/tmp/escaped-by-script.dat"));

    // A protected file changed by one byte reads as nil.
    const fs::path secure = writable / "secure.bin";
    std::string bytes;
    {
        // The block closes the stream before the same file is opened for writing.
        std::ifstream in(secure, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure there is content to change; the middle byte of an empty string could not be
    // taken.
    ASSERT_GT(bytes.size(), 8u);
    // Flipping a bit always gives a different byte, whatever was there, which writing a fixed
    // value would not ensure.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    // The temporary stream is flushed and closed at the end of the statement, so the script below
    // reads the changed file.
    std::ofstream(secure, std::ios::binary | std::ios::trunc) << bytes;
    Run("tampered = tostring(ZUtils_ReadSecureContent('secure.bin'))");
    EXPECT_EQ(Text("tampered"), "nil");
}

TEST_F(ScriptApiTest, HostileArgumentsGiveAScriptErrorOrNilNeverACrash)
{
    Start();
    // Two kinds of bad input. A nil object is tolerated: the first four calls answer false or nil,
    // and the calls without a result only have to return, since an error there would end the chunk
    // before hostile is set. Arguments of the wrong type, or none, have to raise a bad argument
    // error, which each pcall turns into false:true.
    const std::string out = Run(R"(
        local r = {}
        r[#r + 1] = tostring(IsVisibleRecursive(nil))
        r[#r + 1] = tostring(ZUtils_GetScriptByMetaName(nil, "x"))
        r[#r + 1] = tostring(ZUtils_GetFromStringAnyUMap(nil, "x"))
        r[#r + 1] = tostring(ZUtils_GetFromAny(nil, "x"))
        InitScript(nil) GameEditor_Project(1, 2, nil) GameEditor_ProjectUI(1, 2, nil)
        ZUtils_PushToStringAnyUMap(nil, "k", Any.new(1)) ZUtils_PushToAny(nil, "k", Any.new(1)) ZUtils_ClearConfigPack(nil)
        for _, call in ipairs({ function() return ZUtils_Clamp("a", {}, nil) end,
                                function() return ZUtils_ReadContent(nil) end,
                                function() return ZUtils_WriteContent({}, 1) end,
                                function() return MD5() end,
                                function() return LoadScene(42) end,
                                function() return ZUtils_PushToStringAnyUMap({}, "k", 3) end }) do
            local ok, err = pcall(call)
            r[#r + 1] = tostring(ok) .. ":" .. tostring(err ~= nil and err:find("bad argument") ~= nil)
        end
        hostile = table.concat(r, " ")
    )");
    EXPECT_EQ(Text("hostile"), "false nil nil nil false:true false:true false:true false:true false:true false:true") << out;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the error.
    EXPECT_EQ(Run("MD5({})").rfind("LUA ERROR: ", 0), 0u) << "an error outside a pcall is logged";
}

TEST_F(ScriptApiTest, ScriptComponentsMadeByAScriptAttachSubscribeAndReceive)
{
    Start();
    // Writes through _G because the script's functions run in the script's own environment; a
    // plain assignment to heard would stay there, out of reach of Text.
    mRoots.content.Put("scripts/listener.lua", R"(
        function OnNotificationReceive(name, payload)
            _G.heard = (_G.heard or "") .. mSelf:GetFilePath() .. " " .. name .. " " .. payload:Get("int") .. ";"
        end
    )");
    ptr<ZNode2D> node(new ZNode2D());
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "probe", node.get());
    // The same component is subscribed twice, once through the handle it was created with and once
    // through the one the node returns. The third, empty component subscribes too, and has no
    // script to answer with. The handles are then dropped and collected, so that the counts below
    // show only what the engine holds.
    EXPECT_EQ(Run(R"(
        local made = CreateScriptWithPath("scripts/listener.lua")
        probe:AddComponent(made)
        NotificationManager_SubscribeComponent(made, "Test:Ping")
        -- Typed as a component by the node, still a script component.
        local found = probe:GetComponent("Script")
        NotificationManager_SubscribeComponent(found, "Test:Pong")
        local empty = ZComponentScript.new()
        probe:AddComponent(empty)
        NotificationManager_SubscribeComponent(empty, "Test:Ping")
        NotificationManager_Notify("Test:Ping", Any.new(1))
        NotificationManager_Notify("Test:Pong", Any.new(2))
        count = #probe:GetComponents("Script")
        -- The script class declares no bases: the component's own members only.
        inherited = tostring(made.IsEnabled) .. " " .. tostring(made.GetOwner) .. " " .. tostring(made.Dereference)
        made, found, empty = nil, nil, nil
        collectgarbage()
    )"),
              "");
    // One entry for each notification the listener subscribed to. The component without a script
    // adds nothing and raises no error.
    EXPECT_EQ(Text("heard"), "scripts/listener.lua Test:Ping 1;scripts/listener.lua Test:Pong 2;");
    EXPECT_EQ(Run("result = tostring(count)"), "");
    EXPECT_EQ(Text("result"), "2");
    EXPECT_EQ(Text("inherited"), "nil nil nil");
    ASSERT_EQ(node->GetComponents("Script").size(), 2u);
    // Being subscribed must not count as ownership: with the script handles gone, the only
    // reference left is the node's.
    for (ZComponent* component : node->GetComponents("Script"))
        EXPECT_EQ(component->GetReferencesCount(), 1) << "each component is the node's alone";
    Run("probe = nil collectgarbage()");
}

TEST_F(ScriptApiTest, AFailingReceiverRaisesIntoThePostingScriptAndIsReportedForTheEngine)
{
    Start();
    mRoots.content.Put("scripts/failing.lua", "function OnNotificationReceive(name) error('receiver broke on ' .. name) end");
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponentScript> script(new ZComponentScript());
    script->SetScript("scripts/failing.lua");
    node->AddComponent(script.get());
    script->SubscribeNotification("Test:Fail");
    // The error raised in the receiver travels through the posting call into the script's pcall.
    // Only the matched part is kept, so the position Lua puts before the message does not matter.
    EXPECT_EQ(Run("ok, message = pcall(NotificationManager_Notify, 'Test:Fail')\n"
                  "posted = tostring(ok) .. ' ' .. tostring(message):match('receiver broke on Test:Fail')"),
              "");
    EXPECT_EQ(Text("posted"), "false receiver broke on Test:Fail");

    // Posted by the engine, with no script below: reported like a hook's error, and the poster goes on.
    ztest::CaptureStdout capture;
    // The same notification as above, this time with no script call to pass the error to. It is
    // printed with the path of the failing script, and Notify returns normally.
    NotificationManager::Instance().Notify("Test:Fail", Any());
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] [ Path: 'scripts/failing.lua', Name: '']: "), std::string::npos) << out;
    EXPECT_NE(out.find("receiver broke on Test:Fail"), std::string::npos) << out;
}

TEST_F(ScriptApiTest, RandomIntegersAndIntegerArgumentsAtTheirExtremes)
{
    Start();
    // Covers the steps from a Lua number to an int. 2.5 is rounded to 3. 2^31 is one more than an
    // int holds, and -2^63 fits a Lua integer but not an int, so both are out of range. 2^63,
    // 1e300, NaN and infinity do not fit a Lua integer at all and get the other message.
    struct Case
    {
        const char* call;
        const char* result;
    } cases[] = {
        { "ZUtils_RandomInt(5, 5)", "5" },
        { "ZUtils_RandomInt(2147483647, 2147483647)", "2147483647" },
        { "ZUtils_RandomInt(-2147483648, -2147483648)", "-2147483648" },
        { "ZUtils_RandomInt(2.5, 2.5)", "3" },
        { "ZUtils_RandomInt(0, 2^31)", "error: number 2147483648 is out of range" },
        { "ZUtils_RandomInt(-2^63, 0)", "error: number -9223372036854775808 is out of range" },
        { "ZUtils_RandomInt(2^63, 0)", "error: number has no integer representation" },
        { "ZUtils_RandomInt(0, 1e300)", "error: number has no integer representation" },
        { "ZUtils_RandomInt(0 / 0, 0)", "error: number has no integer representation" },
        { "ZUtils_RandomInt(0, -1 / 0)", "error: number has no integer representation" },
        { "SetDesignResolution(2^64, 1)", "error: number has no integer representation" },
    };
    for (const Case& c : cases)
    {
        // The pcall turns a value and an error into text in the same way, so one comparison serves
        // both kinds of case. Run itself has to stay without output, since the error is caught.
        EXPECT_EQ(Run(std::string("local ok, value = pcall(function() return ") + c.call +
                      " end) result = ok and tostring(value) or ('error: ' .. tostring(value))"),
                  "");
        EXPECT_EQ(Text("result"), c.result) << c.call;
    }
    // The whole range of an int: every draw lies in it, and both halves are reached.
    EXPECT_EQ(Run(R"(
        local low, high, outside = false, false, false
        for i = 1, 400 do
            local n = ZUtils_RandomInt(-2147483648, 2147483647)
            outside = outside or math.type(n) ~= "integer" or n < -2147483648 or n > 2147483647
            low = low or n < 0
            high = high or n > 0
        end
        range = tostring(low) .. " " .. tostring(high) .. " " .. tostring(outside)
    )"),
              "");
    // The distance from the lowest to the highest int does not fit an int, so a draw that computed
    // it in that type would overflow. With 400 draws, missing one half entirely is practically
    // impossible for an even spread.
    EXPECT_EQ(Text("range"), "true true false");
}

TEST_F(ScriptApiTest, FileExistenceAnswersOnlyInsideTheContentAndWritableFolders)
{
    Start();
    mRoots.content.Put("scripts/here.lua", "");
    mRoots.writable.Put("saved.txt", "1");
    // A missing file and a refused path both answer false. They differ in the log: only a path
    // that leaves the folders is reported there.
    struct Case
    {
        const char* path;
        bool exists;
        bool refused;
    } cases[] = {
        { "scripts/here.lua", true, false },
        { "saved.txt", true, false },
        { "scripts/missing.lua", false, false },
        { "../../etc/passwd", false, true },
        { "/etc/passwd", false, true },
        { "scripts/../../../etc/passwd", false, true },
        { "scripts\\\\..\\\\..\\\\etc\\\\passwd", false, true },
    };
    for (const Case& c : cases)
    {
        // The path is pasted into a quoted Lua string, so a backslash has to be escaped for C++
        // and again for Lua: four in the table reach the function as one.
        const std::string out = Run(std::string("exists = tostring(ZUtils_IsFileExist('") + c.path + "'))");
        EXPECT_EQ(Text("exists"), c.exists ? "true" : "false") << c.path;
        EXPECT_EQ(out.find("[ERR] ZUtils_IsFileExist: refused") != std::string::npos, c.refused) << c.path << ": " << out;
    }
}

TEST_F(ScriptApiTest, ServicesAndTheOnScreenControlsHaveTheirDefaultNew)
{
    Start();
    // A class that was not registered would be nil and end the ipairs walk early, which shortens
    // the text and fails the comparison. After the four constructors the defaults are read: the
    // scale, no touch, an area name that is not known giving an empty rectangle, and spikes that
    // cannot be activated.
    EXPECT_EQ(Run(R"(
        local r = {}
        for _, class in ipairs({ ZFirebase, ZGDPRController, ZTavikLeftInputControl, ZTavikRightInputControl }) do
            local ok, made = pcall(class.new)
            r[#r + 1] = tostring(ok and made ~= nil)
        end
        local left, right = ZTavikLeftInputControl.new(), ZTavikRightInputControl.new()
        local rect = right:GetAreaRect("nowhere")
        r[#r + 1] = left:GetScale() .. " " .. tostring(left:GetTouch()) .. " " .. tostring(rect == ZRectF.new()) .. " " .. tostring(right:CanActivateSpikes())
        made = table.concat(r, " ")
        left, right = nil, nil
        collectgarbage()
    )"),
              "");
    EXPECT_EQ(Text("made"), "true true true true 1.0 nil true false");
}
