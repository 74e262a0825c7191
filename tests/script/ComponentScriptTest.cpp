// The script component: its environment values, properties kept in the dynamic object, hooks, reload,
// input listeners in the dispatcher, notifications and error reports.
#include "script/ZComponentScript.h"

#include "core/NotificationManager.h"
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/ZClassMember.h"
#include "core/Value.h"
#include "core/ZTypeManager.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatformLinux.h"
#include "platform/ZTouchEvent.h"
#include "scene/ZNode2D.h"
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Attaches script components to a node, feeds them Lua files from a mounted content folder and
// checks which hooks run, in what order and with what data. The scripts append to the global table
// "calls", which Calls joins into one string for comparison. Attach loads the script before the
// component joins its node, so most tests begin with a component that has an owner but is not
// started; mNode->Start opens the way for updates, input and notes. Type registration needs an
// untouched process, so its checks run in child processes.
class ComponentScriptTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // Scripts run in their own environments but reach this table through the globals, so
        // several components can write into one log.
        Run("calls = {}");
        mNode = new ZNode2D();
        mNode->SetName("hero");
    }
    void TearDown() override
    {
        // The node goes first, so that a hook fired while it is released would still find the
        // "calls" table.
        mNode.reset();
        Run("calls = nil collectgarbage()");
    }

    // The hook names recorded in the global "calls", joined by spaces.
    std::string Calls()
    {
        // The list is joined inside Lua and read back as one string, so order, repeats and missing
        // entries all show in a single comparison.
        Run("joined = table.concat(calls, ' ')");
        return Global<std::string>("joined");
    }
    void Put(const std::string& path, const std::string& text) { mRoots.content.Put(path, text); }
    ptr<ZComponentScript> Attach(const std::string& path, ZNode2D* node = nullptr)
    {
        // The file runs while the component has no owner, so OnLoad is not heard here;
        // AddComponent then brings OnAdd. A caller that drops the result leaves the node as the
        // only holder.
        ptr<ZComponentScript> script(new ZComponentScript());
        script->SetScript(path);
        (node ? node : mNode.get())->AddComponent(script.get());
        return script;
    }

    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mNode;
};

// Records every hook it hears in the global "calls".
const char* kRecorder = R"(
MetaData = { Name = "Recorder" }
local function note(name) calls[#calls + 1] = name end
function OnAdd() note("add:" .. mOwner:GetName() .. ":" .. mSelf:GetScriptName()) end
function OnRemove() note("remove") end
function OnStart() note("start") end
function OnStop() note("stop") end
function OnReset() note("reset") end
function OnUpdate(dt) note("update:" .. dt) end
function OnLoad() note("load") end
function OnReload() note("reload") end
function OnNotification(name, text) note("note:" .. name .. ":" .. text) end
)";
} // namespace

TEST_F(ComponentScriptTest, ComponentReadFromASceneHearsOnAddFirstWithItsStoredProperties)
{
    // The OnAdd added here replaces the recorder's, being defined later in the same environment.
    // Of the four properties only "speed" and "label" become fields: [1] has a number for a key
    // and "plain" is not wrapped in an Any.
    Put("scripts/player.lua", std::string(kRecorder) + R"(
Properties = { speed = Any.new(5), label = Any.new("x"), [1] = Any.new(3), plain = 4 }
function OnAdd() calls[#calls + 1] = "add:" .. mOwner:GetName(); seen = Properties.speed end
)");
    ptr<ZNode2D> source(new ZNode2D());
    source->SetName("saved");
    {
        ptr<ZComponentScript> script(new ZComponentScript());
        // Stored before the script is set, as a value saved earlier would be; loading the script
        // must not reset it to 5.
        script->DynamicObject->SetField("speed", MakeValue(7));
        source->AddComponent(script.get());
        script->SetScript("scripts/player.lua");
        // Set after the load, so it is written to the JSON although the script does not declare
        // it. Loading the copy has to drop it.
        script->DynamicObject->SetField("stale", MakeValue(1));
    }
    // The source's own hooks have already been noted; the list is emptied so that only the loaded
    // copy is measured.
    Run("calls = {}");
    std::string json = SerializeToJson(MakeObjectValue(source.get()));
    ASSERT_NE(json.find("\"Script\": \"scripts/player.lua\""), std::string::npos) << json;

    ztest::CaptureStdout capture;
    Any loaded = DeserializeFromJson(json);
    capture.Finish();
    ptr<ZNode2D> node(AnyCast<ZNode2D*>(loaded));
    ASSERT_TRUE(node);
    // A script component answers to the name "Script" unless SetName gives it another.
    auto* script = dynamic_cast<ZComponentScript*>(node->GetComponent("Script"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Calls(), "add:saved") << "OnLoad does not run before the component has an owner";
    EXPECT_EQ(script->GetScriptName(), "Recorder");
    // The saved 7 wins over the script's 5; the undeclared field is gone; only string keys with Any values count.
    EXPECT_EQ(AnyCast<int>(script->DynamicObject->GetField("speed")), 7);
    EXPECT_FALSE(script->DynamicObject->HasField("stale"));
    EXPECT_EQ(AnyCast<std::string>(script->DynamicObject->GetField("label")), "x");
    EXPECT_EQ(script->DynamicObject->GetFieldsCount(), 2u);
    EXPECT_EQ(AnyCast<int>(script->GetScriptEnvironment()->GetAs<Any>("seen")), 7) << "OnAdd already sees it";
}

TEST_F(ComponentScriptTest, StoredValueChangesReachTheScriptAndRemovedEntriesDeleteTheField)
{
    Put("scripts/props.lua", "Properties = { speed = Any.new(5), jump = Any.new(2) }");
    ptr<ZComponentScript> script = Attach("scripts/props.lua");
    EXPECT_EQ(AnyCast<int>(script->DynamicObject->GetField("speed")), 5);
    script->DynamicObject->SetField("speed", MakeValue(7));
    // Writing the dynamic object alone does not count as delivery; the script's Properties table
    // is checked after Refresh has carried the 7 over.
    script->Refresh();
    ZLuaTable properties(script->GetScriptEnvironment()->Get("Properties"));
    EXPECT_EQ(AnyCast<int>(properties.GetAs<Any>("speed")), 7);

    Put("scripts/props.lua", "Properties = { speed = Any.new(5) }");
    // On reload the declared names decide which fields exist and the stored values decide what
    // they hold: "speed" keeps 7 over the declared 5, and "jump" goes because the new file lacks
    // it.
    script->SetScript("scripts/props.lua");
    EXPECT_EQ(AnyCast<int>(script->DynamicObject->GetField("speed")), 7);
    EXPECT_FALSE(script->DynamicObject->HasField("jump"));
}

TEST_F(ComponentScriptTest, ReloadCallsTheOldOnReloadThenTheNewOnLoadWithFreshModuleState)
{
    // If an environment survived a reload, "counter" would climb to 2 and 3. It stays at 1 because
    // each load starts from an empty environment.
    Put("scripts/count.lua", R"(
local count = 0
counter = (counter or 0) + 1
function OnLoad() calls[#calls + 1] = "load" .. counter end
function OnReload() calls[#calls + 1] = "reload" .. counter end
)");
    ptr<ZComponentScript> script = Attach("scripts/count.lua");
    EXPECT_EQ(Calls(), "") << "OnLoad needs an owner when the script is set";
    // Setting the path it already has still reloads the file. Each of the two calls adds one
    // "reload1" from the old environment and one "load1" from the new.
    script->SetScript("scripts/count.lua");
    script->SetScript("scripts/count.lua");
    // Module variables live in the environment, which every load replaces.
    EXPECT_EQ(Calls(), "reload1 load1 reload1 load1");
}

TEST_F(ComponentScriptTest, HooksFollowTheComponentLifeCycle)
{
    Put("scripts/rec.lua", kRecorder);
    ptr<ZComponentScript> script = Attach("scripts/rec.lua");
    // This update and the note after it come before Start and must leave no trace.
    script->OnUpdate(0.5f);
    script->Notify("early", "x");
    mNode->Start();
    script->OnUpdate(0.5f);
    script->Notify("ping", "hi");
    // Disabling silences the update of 0.25 without calling OnStop, and enabling again does not
    // call OnStart a second time.
    script->SetEnabled(false);
    script->OnUpdate(0.25f);
    script->SetEnabled(true);
    script->OnReset();
    mNode->Stop();
    script->OnUpdate(0.5f);
    script->Notify("late", "x");
    mNode->RemoveComponent(script.get());
    // The gaps matter as much as the entries: "early", 0.25, the last update and "late" are
    // absent. 0.5 is exact in binary, so Lua prints it as plain "0.5".
    EXPECT_EQ(Calls(), "add:hero:Recorder start update:0.5 note:ping:hi reset stop remove");
}

TEST_F(ComponentScriptTest, MetaDataNameTakesTextOrANumbersText)
{
    // A numeric name is taken as its text, so 12 becomes "12"; a table or a missing name gives an
    // empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"MetaData = { Name = 'Walker' }", "Walker"},
        {"MetaData = { Name = 12 }", "12"},
        {"MetaData = { Name = {} }", ""},
        {"MetaData = {}", ""},
    };
    for (const auto& [text, expected] : cases)
    {
        Put("scripts/meta.lua", text);
        ptr<ZComponentScript> script = Attach("scripts/meta.lua");
        EXPECT_EQ(script->GetScriptName(), expected) << text;
        // The cases share one node and one path, so the component is removed before the file is
        // overwritten for the next case.
        mNode->RemoveComponent(script.get());
    }
}

TEST_F(ComponentScriptTest, HookErrorsAreReportedWithPathAndNameAndTheComponentKeepsRunning)
{
    // OnStart is a number, not a function, which is still called and reported as a Lua error.
    // OnUpdate counts before it raises, so "broken 2" proves that the first error did not switch
    // the hook off.
    Put("scripts/bad.lua", R"(
MetaData = { Name = "Bad" }
OnStart = 5
function OnUpdate(dt) ticks = (ticks or 0) + 1 error("broken " .. ticks) end
)");
    ptr<ZComponentScript> script = Attach("scripts/bad.lua");
    ztest::CaptureStdout capture;
    mNode->Start();
    script->OnUpdate(0.1f);
    script->OnUpdate(0.1f);
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] [ Path: 'scripts/bad.lua', Name: 'Bad']: "), std::string::npos) << out;
    EXPECT_NE(out.find("attempt to call a number value"), std::string::npos) << out;
    EXPECT_NE(out.find("broken 1"), std::string::npos) << out;
    EXPECT_NE(out.find("broken 2"), std::string::npos) << out;
    // A null message has to be accepted; the call only needs to return.
    script->ReportError(nullptr);
    Run("ticks = nil");
}

TEST_F(ComponentScriptTest, MissingOrBrokenFilesLeaveTheComponentWithoutHooks)
{
    Put("scripts/keys.lua", "function OnKeyboardEvent(e) end");
    // The file fails between its two hooks: OnStart exists by then, OnStop does not.
    Put("scripts/half.lua",
        "function OnStart() calls[#calls + 1] = 'start' end\nerror('stop here')\nfunction OnStop() end");
    ptr<ZComponentScript> script = Attach("scripts/keys.lua");
    // Counted after attaching, so the number includes this component's own listener. Losing the
    // script must take exactly that one away, hence "before - 1" below.
    const size_t before = ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD);
    ztest::CaptureStdout capture;
    script->SetScript("scripts/none.lua");
    std::string out = capture.Finish();
    EXPECT_NE(out.find("LUA ERROR: file not found: scripts/none.lua"), std::string::npos) << out;
    EXPECT_EQ(ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_KEYBOARD), before - 1);

    ztest::CaptureStdout second;
    script->SetScript("scripts/half.lua");
    out = second.Finish();
    EXPECT_NE(out.find("LUA ERROR: "), std::string::npos);
    // Start reaches the hook defined before the error, while Stop finds none, so "calls" ends with
    // the single entry "start".
    mNode->Start();
    mNode->Stop();
    EXPECT_EQ(Calls(), "start") << "hooks defined before the error are bound";
}

TEST_F(ComponentScriptTest, ListenersFollowTheHooksAcrossReloads)
{
    ZEventDispatcher* dispatcher = ZEventDispatcher::Instance();
    // The dispatcher is shared by the whole process, so the test compares against this starting
    // count instead of assuming zero.
    const size_t mice = dispatcher->GetListenerCount(EVENT_TYPE_MOUSE);
    Put("scripts/mouse.lua", "");
    ptr<ZComponentScript> script = Attach("scripts/mouse.lua");
    EXPECT_EQ(dispatcher->GetListenerCount(EVENT_TYPE_MOUSE), mice);
    Put("scripts/mouse.lua", "function OnMouseEvent(e) end");
    script->SetScript("scripts/mouse.lua");
    // Loading twice must not add a second listener; the count stays at one above the start.
    script->SetScript("scripts/mouse.lua");
    EXPECT_EQ(dispatcher->GetListenerCount(EVENT_TYPE_MOUSE), mice + 1);
    // The file now lacks the hook, so the reload has to withdraw the listener as well.
    Put("scripts/mouse.lua", "");
    script->SetScript("scripts/mouse.lua");
    EXPECT_EQ(dispatcher->GetListenerCount(EVENT_TYPE_MOUSE), mice);

    Put("scripts/mouse.lua", "function OnMouseEvent(e) end");
    script->SetScript("scripts/mouse.lua");
    mNode->RemoveComponent(script.get());
    EXPECT_EQ(dispatcher->GetListenerCount(EVENT_TYPE_MOUSE), mice) << "removal takes the listeners out";
}

TEST_F(ComponentScriptTest, TheLaterComponentHearsTouchesFirstAndCanStopTheEarlierOne)
{
    // The two scripts log different things, the event type here and the touch identifier in the
    // other, so the joined text tells who heard what.
    Put("scripts/first.lua", "function OnTouchEvent(e) calls[#calls + 1] = 'first:' .. e:GetType() end");
    Put("scripts/second.lua", R"(
function OnTouchEvent(e)
    calls[#calls + 1] = "second:" .. e:GetInfo():GetID()
    if stopTouches then e:SetHandled(true) end
end
)");
    ptr<ZComponentScript> first = Attach("scripts/first.lua");
    ptr<ZComponentScript> second = Attach("scripts/second.lua");
    ptr<ZTouchInfo> info(new ZTouchInfo());
    // Sends one new event per call, so the handled flag set in one delivery cannot leak into the
    // next.
    auto touch = [&] {
        ZTouchEvent event(ZTouchEventType::Begin);
        event.SetInfo(info.get());
        ZEventDispatcher::Instance()->Dispatch(&event);
        return event.IsHandled();
    };
    EXPECT_FALSE(touch());
    EXPECT_EQ(Calls(), "") << "components that are not started hear nothing";
    mNode->Start();
    EXPECT_FALSE(touch());
    // Set as a true global; the second script sees it because names missing from its environment
    // are looked up in the globals.
    Run("stopTouches = true");
    EXPECT_TRUE(touch());
    // The first touch gives "second:0 first:4", as the later component comes first and lets it
    // pass. The second touch stops there and adds only "second:0".
    EXPECT_EQ(Calls(), "second:0 first:4 second:0");
    const size_t touches = ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_TOUCH);
    mNode->Stop();
    EXPECT_FALSE(touch());
    EXPECT_EQ(Calls(), "second:0 first:4 second:0") << "stopped components hear nothing";
    EXPECT_EQ(ZEventDispatcher::Instance()->GetListenerCount(EVENT_TYPE_TOUCH), touches) << "but stay listening";
    // The Lua state outlives this test, so the flag is cleared for those that follow.
    Run("stopTouches = nil");
}

TEST_F(ComponentScriptTest, AHookThatRemovesItsOwnComponentIsStillReported)
{
    // The hook removes the component it is running in and then raises, so the report has to name
    // the path and script after the removal.
    Put("scripts/leave.lua", R"(
MetaData = { Name = "Leaver" }
function OnTouchEvent(e) mOwner:RemoveComponent("Script") error("gone") end
)");
    // The returned pointer is dropped on purpose: the node is then the only holder, and
    // RemoveComponent gives up the last reference outside the delivery.
    Attach("scripts/leave.lua");
    mNode->Start();
    ZTouchEvent event(ZTouchEventType::Begin);
    ztest::CaptureStdout capture;
    ZEventDispatcher::Instance()->Dispatch(&event);
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] [ Path: 'scripts/leave.lua', Name: 'Leaver']: "), std::string::npos) << out;
    EXPECT_EQ(mNode->GetComponent("Script"), nullptr);
}

TEST_F(ComponentScriptTest, KeyboardAndMouseHooksSeeTheEnginesEvent)
{
    // The mouse hook writes to the event and also keeps it in "kept", which lives in the script's
    // environment.
    Put("scripts/keys.lua", R"(
function OnKeyboardEvent(e)
    calls[#calls + 1] = "key:" .. e:GetKeyCode() .. ":" .. tostring(e.mKey == e:GetKeyCode())
end
function OnMouseEvent(e) e.mWheel = 3 e:SetHandled(e.mButton == ZMouseButton.Right) kept = e end
)");
    ptr<ZComponentScript> script = Attach("scripts/keys.lua");
    mNode->Start();
    ZKeyboardEvent key(ZKeyboardEventType::KeyDown, KEY_SPACE);
    ZEventDispatcher::Instance()->Dispatch(&key);
    // The expected text is built from the engine's constant, and "true" shows that the mKey field
    // and GetKeyCode agree in Lua.
    EXPECT_EQ(Calls(), "key:" + std::to_string(static_cast<int>(KEY_SPACE)) + ":true");
    ZMouseEvent click(ZMouseEventType::MouseDown, ZMouseButton::Right, vec2(1.0f, 2.0f));
    ZEventDispatcher::Instance()->Dispatch(&click);
    EXPECT_TRUE(click.IsHandled());
    // The 3 written by the script is visible in the C++ object, so the hook was given the event
    // itself and not a copy.
    EXPECT_FLOAT_EQ(click.mWheel, 3.0f);
    // The event was the sender's: a script that kept it cannot reach it any more.
    ZLua::Instance().RunString("keptOk, keptError = pcall(function() return kept.mWheel end)",
                               script->GetScriptEnvironment());
    // "click" is still alive on the C++ stack here, yet the script's wrapper is already cut off:
    // access ends with the delivery, not with the object. The fallback of true makes a missing
    // result fail.
    EXPECT_FALSE(script->GetScriptEnvironment()->GetAs<bool>("keptOk", true));
    EXPECT_NE(script->GetScriptEnvironment()->GetAs<std::string>("keptError").find("object has been destroyed"),
              std::string::npos);
}

TEST_F(ComponentScriptTest, ScriptsReadEachOthersEnvironmentAndOwnersComeTypedAsNodes)
{
    Put("scripts/a.lua", "MetaData = { Name = 'A' } secret = 42");
    // GetComponent's result is cast before GetEnvironment is called on it. The wrapper reads the
    // other script's variables, gives nil for unknown names, passes "print" through from the
    // globals and raises on writing, which pcall turns into false. A component without a script
    // answers reads with nil.
    Put("scripts/b.lua", R"(
function OnStart()
    local other = mOwner:GetComponent("ScriptA")
    local env = CastToType(other, "ZComponentScript"):GetEnvironment()
    seenSecret = env.secret
    seenName = env.MetaData.Name
    seenMissing = env.nothing
    seenPrint = env.print == print
    seenPath = mSelf:GetFilePath()
    okWrite = pcall(function() env.secret = 1 end)
    emptyRead = ZComponentScript.new():GetEnvironment().secret
end
)");
    ptr<ZComponentScript> a(new ZComponentScript());
    // Both components would otherwise go by "Script", and the other script looks this one up by
    // name.
    a->SetName("ScriptA");
    a->SetScript("scripts/a.lua");
    mNode->AddComponent(a.get());
    ptr<ZComponentScript> b = Attach("scripts/b.lua");
    mNode->Start();
    const ZLuaTable& env = *b->GetScriptEnvironment();
    EXPECT_EQ(env.GetAs<int>("seenSecret"), 42);
    EXPECT_EQ(env.GetAs<std::string>("seenName"), "A");
    // An invalid value means nil: reading an absent name through the wrapper is not an error.
    EXPECT_FALSE(env.Get("seenMissing").IsValid());
    EXPECT_TRUE(env.GetAs<bool>("seenPrint"));
    EXPECT_EQ(env.GetAs<std::string>("seenPath"), "scripts/b.lua");
    EXPECT_FALSE(env.GetAs<bool>("okWrite", true)) << "the wrapper is read-only";
    EXPECT_FALSE(env.Get("emptyRead").IsValid());
    EXPECT_FALSE(ZLuaTable::Globals(L).Get("seenSecret").IsValid()) << "assignments stay in the environment";
}

TEST_F(ComponentScriptTest, NotificationsReachSubscribedComponentsUntilTheyAreGone)
{
    // OnNotificationReceive hears posts from the NotificationManager; it is a separate hook from
    // OnNotification, which the component's own Notify calls.
    Put("scripts/listen.lua", "function OnNotificationReceive(name, payload) calls[#calls + 1] = name end");
    ptr<ZComponentScript> script = Attach("scripts/listen.lua");
    script->SubscribeNotification("X");
    // Subscriptions are counted, not merged: two of them deliver one post twice, and a single
    // unsubscribe leaves one delivery.
    script->SubscribeNotification("X");
    NotificationManager::Instance().Notify("X", MakeValue(1));
    EXPECT_EQ(Calls(), "X X");
    script->UnsubscribeNotification("X");
    NotificationManager::Instance().Notify("X");
    EXPECT_EQ(Calls(), "X X X");

    mNode->RemoveComponent(script.get());
    // Node and test each hold the component, so both references must go before it is destroyed and
    // its remaining subscription ends.
    script.reset();
    EXPECT_EQ(NotificationManager::Instance().GetSubscriptionCount("X"), 0u)
        << "a destroyed component is never called back";
    NotificationManager::Instance().Notify("X");
    EXPECT_EQ(Calls(), "X X X");
}

namespace
{
// A node class with a script type of its own, and one derived from it without.
class ScriptedNode : public ZNode2D
{
public:
    // The override lets a pointer to the base report its real class. The leading :: reaches the
    // free template, which the member of the same name would hide.
    ZMetaData* GetMetaData() const override { return ::GetMetaData<ScriptedNode>(); }
};
class PlainNode : public ScriptedNode
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<PlainNode>(); }
};

// Reached through reflection under the name "RegisterTypeLua"; a class without such a method gets
// no script type from auto-registration.
void RegisterScriptedNodeLua(ZLuaState* state)
{
    ZLuaClass<ScriptedNode>(state->GetLuaState(), "ScriptedNode").Bases<ZNode2D>();
}

// The value itself means nothing. Its initialiser runs at program start, so both classes are known
// before a test reflects the types.
const bool sTestNodesRegistered = [] {
    RegisterType<ScriptedNode>("ScriptedNode", [](ZMetaData& meta) {
        meta.AddBase<ZNode2D, ScriptedNode>()
            .AddConstructor<ScriptedNode>()
            .AddStaticMethod("RegisterTypeLua", &RegisterScriptedNodeLua);
    });
    // No RegisterTypeLua here, which is why this class must be absent from the listings below.
    RegisterType<PlainNode>("PlainNode", [](ZMetaData& meta) {
        meta.AddBase<ScriptedNode, PlainNode>().AddConstructor<PlainNode>();
    });
    ZLuaFillObjectOperations<ScriptedNode>(GetMetaData<ScriptedNode>()->GetTypeOperations());
    ZLuaFillObjectOperations<PlainNode>(GetMetaData<PlainNode>()->GetTypeOperations());
    return true;
}();

// Runs in a child process, so that registration there is the first; returns what went wrong.
std::string RegisterWithoutRootScript()
{
    std::string failures;
    // Gathers failures as text instead of asserting, because the result has to leave the child
    // process through standard error.
    auto check = [&failures](bool ok, const std::string& what) {
        if (!ok)
            failures += what + "\n";
    };
    ztest::MountedRoots roots;
    // Only this file is mounted. Without a root.lua the registration has to end with the "not
    // found" lines checked below.
    roots.content.Put("scripts/owner.lua", "function OnAdd() ownerText = tostring(mOwner) end");
    ZTypeManager::Instance().ReflectAllTypes();
    ztest::CaptureStdout capture;
    ZComponentScript::RegisterLuaTypes();
    const std::string out = capture.Finish();

    const size_t autoAt = out.find("[MSG] Auto-registering Lua types:\n");
    const size_t listAt = out.find("[MSG] Registered Lua types:\n");
    check(autoAt != std::string::npos && listAt != std::string::npos && autoAt < listAt, "listings: " + out);
    for (const char* name : {"ZComponentScript", "ZNode2D", "Any", "FirebaseParam", "ScriptedNode"})
    {
        const std::string line = std::string("[MSG]  - ") + name + "\n";
        // The first hit must fall between the two headings and another must follow the second
        // heading, so the name stands in both listings. If the name is missing, find returns npos,
        // which fails the "<".
        check(out.find(line, autoAt) < listAt && out.find(line, listAt) != std::string::npos,
              std::string("listed: ") + name);
    }
    // The input and platform classes are bound directly, so only the second listing has them.
    for (const char* name : {"ZMouse", "ZKeyboard", "ZPlatform", "ZEventBase", "ZTouchInfo", "ZInputActionEvent"})
    {
        const std::string line = std::string("[MSG]  - ") + name + "\n";
        // npos is larger than any position and would pass the ">" alone, so the second condition
        // is needed to catch a name that is missing.
        check(out.find(line) > listAt && out.find(line) != std::string::npos, std::string("input listed: ") + name);
    }
    for (const char* name : {"PlainNode", "ZComponentWwiseListener"})
        check(out.find(std::string(" - ") + name + "\n") == std::string::npos, std::string("not listed: ") + name);
    const std::string tail = "File not found: 'scripts/root.lua'\nroot.lua NOT found!";
    // The size is tested first because the subtraction is unsigned and would wrap round if the
    // output were shorter than the tail.
    check(out.size() >= tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0,
          "root.lua lines: " + out);

    ztest::CaptureStdout again;
    // Binding happens once per process; a repeat must print neither the listings nor the complaint
    // about root.lua.
    ZComponentScript::RegisterLuaTypes();
    check(again.Finish().empty(), "a second registration is silent");

    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    // Each group of checks ends in one global, so the C++ side can name the group that failed.
    // Calls expected to raise are wrapped in pcall, which keeps the rest of the script running.
    const char* script = R"(
        values = ZTouchEventType.End == 1 and ZTouchEventType.Move == 2 and ZPlatformType.PC == 1
            and ZPlatformType.iOS == 2 and ZMouseEventType.WheelMove == 6 and ZMouseButton.Middle == 2
        local ok, message = pcall(function() ZTouchEventType.End = 5 end)
        enumError = message
        local made, refusal = pcall(function() return ZMouse.new() end)
        mouseRefusal = refusal
        local param = ZFirebase.EmptyParam()
        emptyParam = param.mTypeName == "" and param.mValue:IsNull()
        platform = gPlatform:GetPlatformType() == ZPlatformType.PC and not gKeyboard:IsInputLocked()
            and not gMouse:IsInputLocked()
        local event = ZMouseEvent.new()
        event:SetHandled(true)
        eventBase = event:IsHandled() and event:GetType() == 0 and ZInputActionEvent.new():GetType() == 5
        consent = type(ZGDPRController.NeedAskGDPRConsent()) == "boolean"
            and type(ZGDPRController.GetStoredConsentQueryResult()) == "string"
        mapRequired = not pcall(function() ZFirebase.LogEvent("demo_event") end)
    )";
    ztest::CaptureStdout run;
    ZLua::Instance().RunString(script, nullptr);
    check(run.Finish().empty(), "script ran");
    ZLuaTable globals = ZLuaTable::Globals(L);
    // A global the script did not reach reads as false or empty, so a script that stopped halfway
    // fails these checks too.
    check(globals.GetAs<bool>("values"), "enumeration values");
    check(globals.GetAs<std::string>("enumError").find("sol: cannot modify the elements of an enumeration table") !=
              std::string::npos,
          "enumeration tables are read-only");
    const std::string refusal = "sol: cannot call this constructor (tagged as non-constructible)";
    check(globals.GetAs<std::string>("mouseRefusal").find(refusal) != std::string::npos, "ZMouse.new refuses");
    check(globals.GetAs<bool>("emptyParam"), "EmptyParam is empty");
    check(globals.GetAs<bool>("platform"), "input and platform globals");
    check(globals.GetAs<bool>("eventBase"), "events reach their base's members");
    check(globals.GetAs<bool>("consent"), "consent controller");
    check(globals.GetAs<bool>("mapRequired"), "LogEvent needs its parameter map");

    // Owners come typed as their own class only when that class bound itself.
    const std::pair<ZNode2D*, const char*> owners[] = {{new ScriptedNode(), "ScriptedNode: "},
                                                        {new PlainNode(), "ZNode2D: "}};
    for (const auto& [raw, prefix] : owners)
    {
        // The pointer takes over the raw node, which is then released at the end of each round.
        ptr<ZNode2D> node(raw);
        ptr<ZComponentScript> component(new ZComponentScript());
        component->SetScript("scripts/owner.lua");
        // Adding the component runs OnAdd, which stores tostring(mOwner) in the script's own
        // environment, where the next line reads it.
        node->AddComponent(component.get());
        const std::string text = component->GetScriptEnvironment()->GetAs<std::string>("ownerText");
        // Only the start of the text is compared. PlainNode shows up as ZNode2D and not as
        // ScriptedNode, although it derives from that class.
        check(text.rfind(prefix, 0) == 0, "owner typed: " + text);
    }
    return failures;
}

// The same, with a root script that requires a module and then fails.
std::string RegisterWithFailingRootScript()
{
    std::string failures;
    ztest::MountedRoots roots;
    roots.content.Put("scripts/lib/greet.lua", "return { text = function() return 'hi' end }");
    // The error stands on the third line of this text, which is where ":3:" below comes from;
    // "after" on the fourth must stay unset.
    roots.content.Put("scripts/root.lua", "local greet = require('scripts/lib/greet')\ngreeting = greet.text()\n"
                                          "error('root failed')\nafter = true");
    ZTypeManager::Instance().ReflectAllTypes();
    auto* platform = dynamic_cast<ZPlatformLinux*>(gPlatform);
    if (!platform)
        return "the tests run on the desktop platform\n";
    // The presenter answers in place of a real message box, so the child does not wait for someone
    // to close one.
    platform->SetBoxPresenter([](const std::string&, const std::string&) { return true; });
    platform->ClearShownBoxes();
    ztest::CaptureStderr errors;
    ztest::CaptureStdout capture;
    std::string thrown;
    // An error in root.lua leaves RegisterLuaTypes as an exception; its text is kept for
    // comparison with the log, the box and standard error.
    try
    {
        ZComponentScript::RegisterLuaTypes();
    }
    catch (const ZLuaPanic& e)
    {
        thrown = e.what();
    }
    const std::string out = capture.Finish();
    const std::string written = errors.Finish();
    const std::string logged = "[ERR] " + thrown + "\n";
    // The same message has to appear under "[ERR]" and must not be printed as an ordinary "LUA
    // ERROR: " as well.
    if (out.find("[MSG] Executing 'root.lua'\n") == std::string::npos || thrown.rfind("LUA: [string \"", 0) != 0 ||
        thrown.find(":3: root failed") == std::string::npos || out.find(logged) == std::string::npos ||
        out.find("LUA ERROR: ") != std::string::npos)
        failures += "report: " + thrown + " / " + out + "\n";
    // substr(5) cuts off the five characters of "LUA: ", because the box shows the bare Lua
    // message. The size is tested first, so element 0 is read only when it exists.
    if (platform->GetShownBoxes().size() != 1 ||
        platform->GetShownBoxes()[0].second != "Lua panic, last message:\n" + thrown.substr(5))
        failures += "message box\n";
    else if (written != platform->GetShownBoxes()[0].first + ": Lua panic, last message:\n" + thrown.substr(5) + "\n")
        failures += "standard error: " + written + "\n";
    ZLuaTable globals = ZLuaTable::Globals(ZLua::Instance().GetState()->GetLuaState());
    // "greeting" proves that the module was loaded and used before the failure, and that what ran
    // before the error stays in the state.
    if (globals.GetAs<std::string>("greeting") != "hi" || globals.Get("after").IsValid())
        failures += "root.lua ran up to its error\n";
    return failures;
}
} // namespace

// GoogleTest runs suites whose names end in "DeathTest" ahead of the others, before those have
// touched the shared Lua state.
TEST(ComponentScriptDeathTest, RegistrationBindsInputPlatformAndReflectedClassesOnce)
{
    // The child prints its failures and exits with 1. The pattern "^$" accepts only empty standard
    // error, so a failure appears in the test report with its text.
    EXPECT_EXIT(
        {
            const std::string failures = RegisterWithoutRootScript();
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(ComponentScriptDeathTest, AnErrorInRootScriptIsLoggedShownAndLeavesTheRegistration)
{
    // A second child is needed because registration works once per process and this one must meet
    // a failing root.lua.
    EXPECT_EXIT(
        {
            const std::string failures = RegisterWithFailingRootScript();
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(ComponentScriptReflection, TheScriptPropertyOffersLuaFilesToTheFileDialog)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ZClassMember* script = GetMetaData<ZComponentScript>()->FindMember("Script");
    ASSERT_NE(script, nullptr);
    // Asserted before the lookup below, since at() needs the key to be present.
    ASSERT_TRUE(script->HasAttribute("FilePath"));
    EXPECT_EQ(AnyCast<std::vector<std::string>>(script->GetAttributes().at("FilePath")),
              (std::vector<std::string>{ "Lua", "lua" }));
}

TEST_F(ComponentScriptTest, AComponentRemovedByAnotherDuringADeliveryIsNeverCalledIntoAfterItWent)
{
    // The later component hears an event first and removes the earlier one's component, the only
    // holder of it; the delivery still holds the earlier listener.
    struct Case
    {
        const char* hook;
        std::function<void()> send;
    };
    ptr<ZTouchInfo> info(new ZTouchInfo());
    const Case cases[] = {
        { "OnKeyboardEvent", [] {
              // The event is built inside the function, so both sends of a case start with one
              // that is not yet handled.
              ZKeyboardEvent event(ZKeyboardEventType::KeyDown, 65);
              ZEventDispatcher::Instance()->Dispatch(&event);
          } },
        { "OnTouchEvent", [&info] {
              ZTouchEvent event(ZTouchEventType::Begin);
              event.SetInfo(info.get());
              ZEventDispatcher::Instance()->Dispatch(&event);
          } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hook);
        Run("calls = {} victims = {}");
        const std::string hook = c.hook;
        // The victim's OnStart publishes its node in "victims", which is how the remover, sitting
        // on another node, gets hold of it.
        Put("scripts/victim.lua", "function OnStart() victims[1] = mOwner end\n"
                                  "function " + hook + "(e) calls[#calls + 1] = 'victim' end");
        Put("scripts/remover.lua", "function " + hook + "(e) calls[#calls + 1] = 'remover' "
                                   "victims[1]:RemoveComponent('Script') end");
        ptr<ZNode2D> victim(new ZNode2D());
        // The victim is attached first and the remover second, because the later component hears
        // an event first. Neither returned pointer is kept, so each node is the sole holder of its
        // component.
        Attach("scripts/victim.lua", victim.get());
        Attach("scripts/remover.lua");
        victim->Start();
        mNode->Start();
        c.send();
        // The victim's listener was still due in this delivery, yet its hook must not run once the
        // component is gone.
        EXPECT_EQ(Calls(), "remover");
        EXPECT_EQ(victim->GetComponent("Script"), nullptr);
        c.send();
        EXPECT_EQ(Calls(), "remover remover") << "the remover goes on hearing events";
        // The remover is stopped and taken off mNode so that it cannot hear the events of the next
        // case.
        mNode->Stop();
        mNode->RemoveComponent("Script");
        victim->Stop();
    }
    // The table still holds a node; clearing it lets the collection in TearDown release that
    // reference.
    Run("victims = nil");
}

TEST_F(ComponentScriptTest, AReceiverThatRemovesItsOwnComponentAndRaisesOnAnEnginePostIsReported)
{
    Put("scripts/pause.lua", R"(
MetaData = { Name = "Pauser" }
function OnNotificationReceive(name, payload) mOwner:RemoveComponent("Script") error("paused away") end
)");
    // The temporary pointer lasts just long enough to subscribe. After this line the node alone
    // holds the component, so the hook's RemoveComponent drops that only lasting reference.
    Attach("scripts/pause.lua")->SubscribeNotification("GamePauseEnabled");
    mNode->Start();
    ztest::CaptureStdout capture;
    // The post comes from C++, so the script's error must end up in the log and not reach this
    // caller.
    NotificationManager::Instance().Notify("GamePauseEnabled", Any(true));
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] [ Path: 'scripts/pause.lua', Name: 'Pauser']: "), std::string::npos) << out;
    EXPECT_NE(out.find("paused away"), std::string::npos) << out;
    EXPECT_EQ(mNode->GetComponent("Script"), nullptr);
    // The subscription goes with the component, even though the removal happened in the middle of
    // the delivery.
    EXPECT_EQ(NotificationManager::Instance().GetSubscriptionCount("GamePauseEnabled"), 0u);
}
