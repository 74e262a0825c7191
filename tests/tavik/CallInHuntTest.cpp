// The demo level in the real editor, with a hostile script on the creature's home: at one moment when
// the engine calls into scripts or listeners (a call-in), the script takes away or adds what it can reach
// (its own component, its node, another component of the node, a sibling, the creature's component, the
// script of another node that listens too, the other node of a contact; a node attached again,
// components, nodes and bodies added to lists being walked). Every call-in is crossed with every such change; frames run after each, and play stops and
// starts again. Whatever an engine function still reads of what went during its call is reported by the
// test build's sanitizers; each pair also checks that its call-in was reached. The hunt at the call-out
// mechanisms themselves (CallOutHuntTest.cpp) reaches call-ins this list does not name.
#include "DemoEditorShell.h"

#include "core/NotificationManager.h"
#include "core/ZWeak.h"
#include "game/ZComponentLaser.h"
#include "game/ZComponentTavik.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZInputActionEvent.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZTouchEvent.h"
#include "platform/ZTouchInfo.h"
#include "scene/ZComponentRestorer.h"
#include "script/ZComponentScript.h"
#include "script/ZLua.h"
#include "script/ZLuaBind.h"
#include "widgets/ZButton.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZVerticalWidgetList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Every hook of the component script, each passing its call-in's name on. What is armed from outside
// (scheduled calls, actions, callbacks, subscriptions) calls the same function through "huntHere".
const char* const kHuntScript = R"(
MetaData = { Name = "Hunt" }

local function Hunt(callIn, other)
    if callIn ~= huntCallIn then
        return
    end
    -- Globals, not this script's own: the test reads them, and a second copy of the script sees them.
    _G.huntFired = true
    if huntDone then
        return
    end
    _G.huntDone = true
    huntActions[huntAction]({ self = mSelf, node = mOwner, other = other })
end

_G.huntHere = Hunt
_G.huntSelf = mSelf
_G.huntOwner = mOwner

function OnAdd() _G.huntSelf = mSelf _G.huntOwner = mOwner Hunt("add") end
function OnStart() Hunt("start") end
function OnUpdate(dt) Hunt("update") end
function OnStop() Hunt("stop") end
function OnRemove() Hunt(huntRemoving or "remove") end
function OnReset() Hunt("reset") end
function OnInit() Hunt("init") end
function OnKeyboardEvent(event) Hunt("keyboard") end
function OnMouseEvent(event) Hunt("mouse") end
function OnTouchEvent(event) Hunt("touch") end
function OnInputActionEvent(event) Hunt("pad") end
function OnCollision(state, other) Hunt("collision", other) end
function OnLoad() Hunt("load") end
function OnReload() Hunt("reload") end
function OnNotification(name, text) Hunt("notification") end
function OnRayCast() Hunt("ray cast") end
function OnNotificationReceive(name, payload)
    if name == "Hunt:ScriptPost" then Hunt("script post")
    elseif name == "Hunt:EnginePost" then Hunt("engine post")
    elseif name == "TavikDied" then Hunt("creature notification") end
end
)";

// What the script does at the call-in; `c` holds its component, its node and the other node of a contact.
const char* const kActions = R"(
huntActions = {
    ["remove its component"] = function(c) c.node:RemoveComponent(c.self) end,
    ["detach its node"] = function(c) ZUtils_UnsafeDetachNode(c.node) end,
    ["remove another component of its node"] = function(c) c.node:RemoveComponent("CollisionTrigger") end,
    -- Script values hold what they show until they are collected: the sibling goes within the call.
    ["detach a sibling"] = function(c)
        local sibling = huntSibling
        huntSibling = nil
        ZUtils_UnsafeDetachNode(sibling)
        sibling = nil
        collectgarbage()
    end,
    ["remove the creature's component"] = function(c) huntCreature:RemoveComponent("Tavik") end,
    ["remove another node's script"] = function(c) huntStar:RemoveComponent("Script") end,
    ["detach the other node"] = function(c) ZUtils_UnsafeDetachNode(c.other) end,
    ["attach its node again"] = function(c)
        local parent = c.node:GetParent()
        if parent then ZUtils_UnsafeDetachNode(c.node) end
        huntRoot:AttachChild(c.node)
    end,
    ["add a component to its node"] = function(c) c.node:AddComponent(CreateScriptWithPath("scripts/hunt_idle.lua")) end,
    ["add nodes beside and under it"] = function(c)
        for i = 1, 8 do
            huntRoot:AttachChild(ZUtils_CreateNode())
            c.node:AttachChild(ZUtils_CreateNode())
        end
    end,
    ["add bodies"] = function(c)
        local n = ZUtils_CreateNode()
        huntRoot:AttachChild(n)
        ZUtils_MakeRigid(n)
        ZUtils_MakeRigid(c.node)
    end,
}
)";

const std::vector<std::string> kActionNames = { "remove its component",
                                                "detach its node",
                                                "remove another component of its node",
                                                "detach a sibling",
                                                "remove the creature's component",
                                                "remove another node's script",
                                                "detach the other node",
                                                "attach its node again",
                                                "add a component to its node",
                                                "add nodes beside and under it",
                                                "add bodies" };

class CallInHunt;

struct CallIn
{
    friend void PrintTo(const CallIn& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // When the script joins its node and the call-in is armed: before play starts, one frame into play
    // (the script already there), or one frame into play both.
    enum When
    {
        BeforeStart,
        InPlay,
        AddedInPlay,
    } when;
    // Has the other node of a contact.
    bool withOther;
    // Lua run once the script is on its node and play runs: what arms the call-in.
    const char* arm;
    // Brings the call-in about.
    std::function<void(CallInHunt&)> fire;
};

// Pairs that still fail only for a mend on its way; each with its reason.
const std::map<std::pair<std::string, std::string>, const char*> kWaiting = {};

void Dispatch(ZEventBase* event)
{
    ZEventDispatcher::Instance()->Dispatch(event);
}

void RunLua(const std::string& text)
{
    ZLua::Instance().RunString(text, nullptr);
}

class CallInHunt : public ztest::DemoEditorShellTest
{
protected:
    void SetUp() override
    {
        ztest::DemoEditorShellTest::SetUp();
        std::filesystem::create_directories(mWritable + "scripts");
        std::ofstream(mWritable + "scripts/hunt.lua") << kHuntScript;
        std::ofstream(mWritable + "scripts/hunt_idle.lua") << "MetaData = { Name = \"HuntIdle\" }\n";
        StartEditor();
    }

public:
    ZNode2D* Find(const char* path) const { return mEditor->GetRoot()->FindNode(path); }

    ZWeak<ZComponentScript> mHunt;

protected:
    // The level as its file has it, play stopped, the script's globals set for one pair.
    void Reload(const std::string& callIn, const std::string& action)
    {
        ReloadDemo();
        lua_State* L = ZLua::Instance().GetState()->GetLuaState();
        RunLua(kActions);
        ZLuaSetGlobal(L, "huntCallIn", callIn);
        ZLuaSetGlobal(L, "huntAction", action);
        RunLua("huntFired = false huntDone = false huntRemoving = nil");
        ZLuaSetGlobal(L, "huntRoot", mEditor->GetRoot());
        ZLuaSetGlobal(L, "huntCreature", Find("root/tavik"));
        ZLuaSetGlobal(L, "huntSibling", Find("root/crate"));
        ZLuaSetGlobal(L, "huntGround", Find("root/ground"));
        ZLuaSetGlobal(L, "huntCoin", Find("root/coin"));
        // The star's script listens to keys and notifications.
        ZLuaSetGlobal(L, "huntStar", Find("root/star"));
        ZLuaSetGlobal(L, "huntPanel", static_cast<ZNode2D*>(mEditor->GetRightPanelList()));
    }

    // The hostile script on the creature's home.
    void AddHunt()
    {
        ZNode2D* home = Find("root/home");
        ASSERT_NE(home, nullptr);
        ptr<ZComponentScript> script(new ZComponentScript());
        script->SetScript("scripts/hunt.lua");
        mHunt = script.get();
        home->AddComponent(script.get());
    }

    static void Arm(const CallIn& callIn)
    {
        if (callIn.arm[0])
            RunLua(callIn.arm);
    }

    static bool Fired()
    {
        lua_State* L = ZLua::Instance().GetState()->GetLuaState();
        lua_getglobal(L, "huntFired");
        const bool fired = lua_toboolean(L, -1);
        lua_pop(L, 1);
        return fired;
    }

    void Pair(const CallIn& callIn, const std::string& action)
    {
        SCOPED_TRACE(std::string(callIn.name) + " / " + action);
        Reload(callIn.name, action);
        if (callIn.when != CallIn::AddedInPlay)
            AddHunt();
        if (callIn.when == CallIn::BeforeStart)
            Arm(callIn);
        mEditor->StartScene();
        // The scene tree's rows hold the nodes they show: without them a node taken away goes at once.
        mEditor->GetSceneTree()->DetachAllChilds();
        Frames(1);
        if (callIn.when == CallIn::AddedInPlay)
            AddHunt();
        if (callIn.when != CallIn::BeforeStart)
            Arm(callIn);
        if (callIn.fire)
            callIn.fire(*this);
        Frames(2);
        mEditor->StopScene();
        EXPECT_TRUE(Fired()) << "the call-in was reached";
        mEditor->StartScene();
        Frames(1);
        mEditor->StopScene();
        EXPECT_FALSE(mEditor->IsSceneStarted());
    }
};

class CallInPairs : public CallInHunt, public ::testing::WithParamInterface<CallIn>
{
};

void Kill(CallInHunt& hunt)
{
    ZNode2D* creature = hunt.Find("root/tavik");
    auto* tavik = creature ? dynamic_cast<ZComponentTavik*>(creature->GetComponent("Tavik")) : nullptr;
    if (tavik)
        tavik->Kill();
}

const std::vector<CallIn> kCallIns = {
    { "add", CallIn::AddedInPlay, false, "", {} },
    { "start", CallIn::BeforeStart, false, "", {} },
    { "update", CallIn::InPlay, false, "", {} },
    { "stop", CallIn::InPlay, false, "", {} },
    { "remove", CallIn::InPlay, false, "", [](CallInHunt&) { RunLua("huntOwner:RemoveComponent(huntSelf)"); } },
    // The node goes while nothing else holds it: the hook runs from its destructor.
    { "remove as its node goes", CallIn::InPlay, false, "",
      [](CallInHunt&) { RunLua("huntRemoving = 'remove as its node goes' ZUtils_UnsafeDetachNode(huntOwner)"); } },
    { "keyboard", CallIn::InPlay, false, "",
      [](CallInHunt&) {
          ZKeyboardEvent down(ZKeyboardEventType::KeyDown, 65);
          Dispatch(&down);
          ZKeyboardEvent up(ZKeyboardEventType::KeyUp, 65);
          Dispatch(&up);
      } },
    { "mouse", CallIn::InPlay, false, "",
      [](CallInHunt&) {
          ZMouseEvent down(ZMouseEventType::MouseDown, ZMouseButton::Left, vec2(400.0f, 300.0f));
          Dispatch(&down);
          ZMouseEvent up(ZMouseEventType::MouseUp, ZMouseButton::Left, vec2(400.0f, 300.0f));
          Dispatch(&up);
      } },
    { "touch", CallIn::InPlay, false, "",
      [](CallInHunt&) {
          ZTouchEvent begin(ZTouchEventType::Begin);
          begin.SetInfo(new ZTouchInfo());
          begin.mPosition = vec2(400.0f, 300.0f);
          Dispatch(&begin);
      } },
    { "pad", CallIn::InPlay, false, "",
      [](CallInHunt&) {
          ZInputActionEvent press = ZInputActionEvent::Button("Jump", true, false);
          Dispatch(&press);
      } },
    { "load", CallIn::InPlay, false, "",
      [](CallInHunt& hunt) {
          if (ZComponentScript* script = hunt.mHunt.Get())
              script->SetScript("scripts/hunt.lua");
      } },
    { "reload", CallIn::InPlay, false, "",
      [](CallInHunt& hunt) {
          if (ZComponentScript* script = hunt.mHunt.Get())
              script->SetScript("scripts/hunt.lua");
      } },
    { "notification", CallIn::InPlay, false, "", [](CallInHunt&) { RunLua("huntSelf:Notify('Hunt', 'text')"); } },
    { "script post", CallIn::InPlay, false, "NotificationManager_SubscribeComponent(huntSelf, 'Hunt:ScriptPost')",
      [](CallInHunt&) { RunLua("NotificationManager_Notify('Hunt:ScriptPost', Any.new(1))"); } },
    { "engine post", CallIn::InPlay, false, "NotificationManager_SubscribeComponent(huntSelf, 'Hunt:EnginePost')",
      [](CallInHunt&) { NotificationManager::Instance().Notify("Hunt:EnginePost", Any(1)); } },
    { "creature notification", CallIn::InPlay, false, "NotificationManager_SubscribeComponent(huntSelf, 'TavikDied')", &Kill },
    // The creature starts inside its home: the trigger reports it in the first frame of play.
    { "collision", CallIn::BeforeStart, true, "", {} },
    { "contact", CallIn::InPlay, true,
      "ZUtils_IgnoreCollision(ZUtils_GetRigidBodyComponent(huntGround), true, "
      "function() huntHere('contact', huntGround) end)",
      {} },
    { "init", CallIn::InPlay, false, "", [](CallInHunt&) { RunLua("InitScript(huntOwner)"); } },
    { "reset", CallIn::InPlay, false, "", [](CallInHunt&) { RunLua("ZUtils_RecursiveResetPhysicsComponents(huntRoot)"); } },
    // The restore function that the physics reset asks before it resets a node.
    { "restore", CallIn::InPlay, false, "function HuntRestore(node) huntHere('restore') end",
      [](CallInHunt& hunt) {
          ZNode2D* home = hunt.Find("root/home");
          ASSERT_NE(home, nullptr);
          auto* restorer = new ZComponentRestorer();
          restorer->SetRestoreScript("HuntRestore");
          home->AddComponent(restorer);
          RunLua("ZUtils_RecursiveResetPhysicsComponents(huntRoot)");
      } },
    { "animation end", CallIn::InPlay, false,
      "local animation = CastToType(huntCoin:GetComponent('Animator'), 'ZComponentAnimator'):GetAnimation() "
      "animation:SetPlaybackType(0) "
      "ZUtils_AttachAnimationEndCallback(huntOwner, animation, function() huntHere('animation end') end) "
      "animation:Rewind(animation:Duration() - 0.001)",
      {} },
    { "action", CallIn::InPlay, false, "huntOwner:StartAction(ZCallFunction.Create(function() huntHere('action') end))", {} },
    { "float action", CallIn::InPlay, false,
      "huntOwner:StartAction(ZFloatAction.Create(0.05, function(t) huntHere('float action') end))", {} },
    { "scheduled", CallIn::InPlay, false, "ZUtils_ScheduleOnce(function() huntHere('scheduled') end, 0)", {} },
    // The game's entry points in root.lua, which play's start and stop call.
    { "game start", CallIn::BeforeStart, false,
      "huntStartGame = huntStartGame or StartGameManager "
      "function StartGameManager(root) huntStartGame(root) huntHere('game start') end",
      {} },
    { "game stop", CallIn::InPlay, false,
      "huntStopGame = huntStopGame or StopGameManager "
      "function StopGameManager(root) huntStopGame(root) huntHere('game stop') end",
      {} },
    { "level loaded", CallIn::InPlay, false,
      "ZLevelUtils_LoadLevelAsync('prefabs/crate.json', function(level) huntHere('level loaded') end)", {} },
    { "button", CallIn::InPlay, false,
      "ZUtils_AttachButtonToWidget(huntPanel, 'huntButton', 'Hunt', function(button) huntHere('button') end)",
      [](CallInHunt& hunt) {
          for (ZNode2D* child : hunt.mEditor->GetRightPanelList()->GetChilds())
              if (auto* button = dynamic_cast<ZButton*>(child); button && button->GetName() == "huntButton")
                  button->mOnClick(button);
      } },
    // A laser on the script's node asks it at each update.
    { "ray cast", CallIn::InPlay, false, "",
      [](CallInHunt& hunt) {
          ZNode2D* home = hunt.Find("root/home");
          ASSERT_NE(home, nullptr);
          auto* laser = new ZComponentLaser();
          laser->SetActive(true);
          home->AddComponent(laser);
      } },
    // A walk of the tree that calls the script at each node.
    { "enumerate", CallIn::InPlay, false, "", [](CallInHunt&) { RunLua("huntRoot:Enumerate(function(node) huntHere('enumerate') end)"); } },
};
} // namespace

TEST_P(CallInPairs, EveryChangeAScriptMakesAtTheCallInLeavesAnEditorThatPlaysOn)
{
    ASSERT_NE(mEditor, nullptr) << mPrinted;
    const CallIn& callIn = GetParam();
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (const std::string& action : kActionNames)
    {
        if (action == "detach the other node" && !callIn.withOther)
            continue;
        if (kWaiting.count({ callIn.name, action }))
            continue;
        const int parts = result->total_part_count();
        // Named before the output is captured: a sanitizer's report ends the run.
        std::printf("pair: %s / %s\n", callIn.name, action.c_str());
        std::fflush(stdout);
        ztest::CaptureStdout quiet;
        Pair(callIn, action);
        const std::string printed = quiet.Finish();
        // What the level and the scripts printed, for a pair that failed.
        if (result->total_part_count() != parts)
            std::printf("%s\n", printed.substr(printed.size() > 3000 ? printed.size() - 3000 : 0).c_str());
        if (HasFatalFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, CallInPairs, ::testing::ValuesIn(kCallIns),
                         [](const ::testing::TestParamInfo<CallIn>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char c : std::string(info.param.name))
                             {
                                 if (c == ' ')
                                 {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
                                 upper = false;
                             }
                             return name;
                         });
