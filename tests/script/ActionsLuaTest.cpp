// Actions seen from scripts: "Create" with its arguments and refusals, the base members every action
// answers, actions started on nodes and stepped by the manager, and the registered action types.
#include "animation/actions/ZActionManager.h"
#include "core/ZMetaData.h"
#include "core/ZMetaMethod.h"
#include "core/ZTypeManager.h"
#include "scene/ZNode2D.h"
#include "script/ZLuaBind.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Drives actions through Lua snippets on one node, which the fixture owns in C++ and the script
// sees as the global "node". A test runs a snippet, moves time by hand with Step through the
// action manager, then reads the globals the snippet left behind. A snippet that raises no error
// gives an empty string from Run, so most calls are compared with "". The manager is one object
// shared by the whole run, so TearDown has to leave nothing of a test in it. A parameterised suite
// on the same fixture covers actions that are created but never started.
class ActionsLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        mNode = new ZNode2D();
        ZLuaSetGlobal(L, "node", mNode.get());
    }
    void TearDown() override
    {
        // The script's globals go first, with a collection, so that Lua no longer refers to the
        // node or its actions when the C++ pointer is reset below.
        Run("node = nil a = nil b = nil collectgarbage()");
        mNode.reset();
        // A step of zero seconds gives the manager one more pass after the node was released,
        // without moving time for anything that still runs.
        ZActionManager::Instance()->Update(0.0f);
    }
    void Step(float dt) { ZActionManager::Instance()->Update(dt); }

    ptr<ZNode2D> mNode;
};
} // namespace

TEST_F(ActionsLuaTest, EveryActionClassIsRegisteredInOrderWithItsBinding)
{
    const std::vector<std::string> names = {"ZAction",   "ZFiniteAction", "ZMoveTo",  "ZMoveBy",   "ZBezierBy",
                                            "ZBezierTo", "ZScaleTo",      "ZScaleBy", "ZRotateTo", "ZRotateBy",
                                            "ZFadeTo",   "ZTintTo",       "ZEaseAction", "ZDelayTime", "ZCallFunction",
                                            "ZFloatAction", "ZSequence", "ZSpawn", "ZRepeat", "ZRepeatForever"};
    std::vector<std::string> registered;
    ZTypeManager::Instance().ForEachType([&](ZMetaData* meta) {
        // Types outside the list are skipped, so others may be registered in between; only the
        // relative order of these twenty counts.
        if (std::find(names.begin(), names.end(), meta->GetTypeName()) == names.end())
            return;
        registered.push_back(meta->GetTypeName());
        std::vector<std::string> members;
        for (ZMetaMethod* method : meta->GetMethods())
            members.push_back(method->GetName());
        // The whole method list is compared, so a second reflected method on an action class fails
        // here just like a missing one.
        EXPECT_EQ(members, std::vector<std::string>{"RegisterTypeLua"}) << meta->GetTypeName();
    });
    // Comparing whole vectors catches a missing type, a type registered twice and a changed order
    // in one check.
    EXPECT_EQ(registered, names);
}

TEST_F(ActionsLuaTest, NodeActionsRunOnANodeFromAScript)
{
    // The target is read before and after the start because StartAction is what sets it: nil on a
    // fresh action, then the node, both as target and as initial target.
    EXPECT_EQ(Run("a = ZMoveTo.Create(2, vec3.new(10, 20, 0)) d = a:GetDuration() tag = a:GetTag() "
                  "a:SetTag(5) tag2 = a:GetTag() before = a:GetTarget() == nil "
                  "node:StartAction(a) after = a:GetTarget() == node and a:GetInitialTarget() == node "
                  "count = node:GetRunningActionsCount() found = node:GetActionByTag(5) == a"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("d"), 2.0f);
    // An action answers -1 until a tag is set.
    EXPECT_EQ(Global<int>("tag"), -1);
    EXPECT_EQ(Global<int>("tag2"), 5);
    EXPECT_TRUE(Global<bool>("before"));
    EXPECT_TRUE(Global<bool>("after"));
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_TRUE(Global<bool>("found"));
    // One second of a two-second move to (10, 20) is half the way, so the node should stand at (5,
    // 10), given its start at the origin.
    Step(1.0f);
    EXPECT_EQ(Run("p = node:GetPosition() x = p.x y = p.y"), "");
    EXPECT_FLOAT_EQ(Global<float>("x"), 5.0f);
    EXPECT_FLOAT_EQ(Global<float>("y"), 10.0f);
    Step(1.0f);
    // The node let the finished action go; the script's value still holds it until the script drops it.
    ztest::BindWatch(L);
    // The tag is read before the script lets go, which proves the finished action was still alive.
    // The watch taken next does not keep it alive, so clearing "a" and collecting frees it.
    EXPECT_EQ(Run("count = node:GetRunningActionsCount() tag = a:GetTag() w = watch(a) a = nil collectgarbage()"), "");
    EXPECT_EQ(Global<int>("count"), 0);
    EXPECT_EQ(Global<int>("tag"), 5);
    EXPECT_NE(Run("w:GetTag()").find("object has been destroyed"), std::string::npos);
}

struct UnstartedAction
{
    // Becomes the last part of the test's name, so it may hold only letters and digits and must
    // differ from case to case.
    const char* name;
    // A Lua expression that is pasted behind "a = ", so it must yield exactly one action.
    const char* create;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
    // failure would show the struct's raw bytes.
    friend void PrintTo(const UnstartedAction& c, std::ostream* os) { *os << c.name; }
};

class ActionsNeverStarted : public ActionsLuaTest, public ::testing::WithParamInterface<UnstartedAction>
{
};

// An action the script makes and never starts is the script's alone: freed when the script lets it go,
// or at once when it hands its reference over, and never left behind.
TEST_P(ActionsNeverStarted, AreFreedWithTheScriptsValue)
{
    ztest::BindWatch(L);
    const std::string create = GetParam().create;
    // Lua runs a finalizer in one full collection and frees the memory in a later one, hence two
    // calls. The variable is local, so after "a = nil" no global keeps the action.
    EXPECT_EQ(Run("local a = " + create + " w = watch(a) a = nil collectgarbage() collectgarbage()"), "");
    EXPECT_NE(Run("w:GetTag()").find("object has been destroyed"), std::string::npos) << "dropped";
    // No collection here: giving up the script's reference must free the action at once.
    EXPECT_EQ(Run("a = " + create + " w = watch(a) a:Dereference()"), "");
    EXPECT_NE(Run("w:GetTag()").find("object has been destroyed"), std::string::npos) << "handed over";
    // The variable still exists but its object is gone, so a second Dereference must raise an
    // error instead of releasing the action twice.
    EXPECT_NE(Run("a:Dereference()").find("object has been destroyed"), std::string::npos) << "only once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionsNeverStarted,
    ::testing::Values(UnstartedAction{"MoveTo", "ZMoveTo.Create(1, vec3.new(1, 2, 0))"},
                      UnstartedAction{"BezierBy", "ZBezierBy.Create(1, ZBezierActionConfig.new())"},
                      UnstartedAction{"DelayTime", "ZDelayTime.Create(1)"},
                      UnstartedAction{"Sequence", "ZSequence.Create(ZDelayTime.Create(1), ZFadeTo.Create(1, 0))"},
                      UnstartedAction{"RepeatForever", "ZRepeatForever.Create(ZRotateBy.Create(1, 90))"},
                      UnstartedAction{"CallFunction", "ZCallFunction.Create(function() end)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsLuaTest, CreateRefusesValuesOfTheWrongKind)
{
    // A wrong kind of value gives nil instead of an action, but an unreadable duration does not:
    // ZFadeTo.Create('soon', 0.5) still makes an action that can be started. The base classes have
    // no "new", while the concrete ZRotateBy has one.
    EXPECT_EQ(Run("r1 = ZMoveTo.Create(1) == nil r2 = ZMoveBy.Create(1, vec2.new(1, 1)) == nil "
                  "r3 = ZScaleTo.Create(1, vec3.new(1, 1, 1)) == nil r4 = ZTintTo.Create(1, 'red') == nil "
                  "r5 = ZBezierBy.Create(1, nil) == nil "
                  "f = ZFadeTo.Create('soon', 0.5) short = f:GetDuration() node:StartAction(f) "
                  "none = ZAction.new == nil and ZFiniteAction.new == nil made = ZRotateBy.new ~= nil "
                  "cfg = ZBezierActionConfig.new() cfg.EndPosition = vec3.new(0, 9, 0) "
                  "b = ZBezierTo.Create(1, cfg) bd = b:GetDuration() end_y = cfg.EndPosition.y "
                  "node:StartAction(b) node:StartAction(ZFadeTo.Create(1, 0)) "
                  "node:StartAction(ZRotateTo.Create(1, 90)) node:StartAction(ZScaleBy.Create(1, vec2.new(1, 1)))"),
              "");
    for (const char* name : {"r1", "r2", "r3", "r4", "r5", "none", "made"})
        EXPECT_TRUE(Global<bool>(name)) << name;
    // A duration of 0 is stored as 1e-6.
    EXPECT_FLOAT_EQ(Global<float>("short"), 1e-6f) << "an unreadable duration counts as 0";
    EXPECT_FLOAT_EQ(Global<float>("bd"), 1.0f);
    EXPECT_FLOAT_EQ(Global<float>("end_y"), 9.0f);
    Step(1.0f);
    EXPECT_EQ(Run("p = node:GetPosition() y = p.y r = node:GetRotation() o = node:GetOpacity() "
                  "s = node:GetScale().x"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("y"), 9.0f);
    EXPECT_FLOAT_EQ(Global<float>("r"), 90.0f);
    EXPECT_FLOAT_EQ(Global<float>("o"), 0.0f);
    // ZScaleBy adds to the scale: 1 + 1 = 2, where multiplying by 1 would have changed nothing.
    EXPECT_FLOAT_EQ(Global<float>("s"), 2.0f);
}

TEST_F(ActionsLuaTest, ScriptsBuildTreesOfActions)
{
    // The sequence lasts 1 s for the move, 1e-6 s for the call and 1 s for the float action. The
    // repeat and the endless rotation run beside it on the same node.
    EXPECT_EQ(Run("calls = {} "
                  "a = ZSequence.Create(ZEaseAction.Create(ZEaseType.EaseOutQuad, ZMoveBy.Create(1, vec3.new(10, 0, 0))), "
                  "  ZCallFunction.Create(function() calls[#calls + 1] = node:GetPosition().x end), "
                  "  ZFloatAction.Create(1, function(t) calls[#calls + 1] = t end)) "
                  "d = a:GetDuration() a:SetTag(9) node:StartAction(a) "
                  "r = ZRepeat.Create(2.5, ZDelayTime.Create(1)) rd = r:GetDuration() node:StartAction(r) "
                  "f = ZRepeatForever.Create(ZRotateBy.Create(1, 90)) node:StartAction(f) "
                  "fd = f.GetDuration == nil"),
              "");
    EXPECT_NEAR(Global<float>("d"), 2.000001f, 1e-6f);
    EXPECT_FLOAT_EQ(Global<float>("rd"), 3.0f) << "2.5 is taken to 3";
    EXPECT_TRUE(Global<bool>("fd")) << "an endless repeat has no duration";
    for (int i = 0; i < 4; ++i)
        Step(0.5f);
    // After four steps of 0.5 s the time is 2.0, just short of the sequence's 2.000001, so this
    // small step is what ends it.
    Step(0.01f);
    EXPECT_EQ(Run("n = #calls first = calls[1] last = calls[#calls] rot = node:GetRotation() "
                  "running = node:GetRunningActionsCount()"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("first"), 10.0f) << "called once, after the eased move ended";
    // One entry comes from the function call and three from updates of the float action, the last
    // of them with exactly 1.
    EXPECT_EQ(Global<int>("n"), 4);
    EXPECT_FLOAT_EQ(Global<float>("last"), 1.0f);
    // 90 degrees a second for 2.01 s gives 180.9.
    EXPECT_NEAR(Global<float>("rot"), 180.9f, 1e-3f);
    // At 2.01 s the repeat still has most of its third second to run, and the sequence has already
    // left the node.
    EXPECT_EQ(Global<int>("running"), 2) << "the repeat and the endless one";
    EXPECT_EQ(Run("node:StopActions() running = node:GetRunningActionsCount()"), "");
    EXPECT_EQ(Global<int>("running"), 0);
}

TEST_F(ActionsLuaTest, CompositesRefuseWhatTheyCannotRun)
{
    // An endless action is refused inside a spawn or another endless repeat. The refused calls
    // must leave their arguments usable, which is why "forever" and "wait" are started afterwards.
    EXPECT_EQ(Run("forever = ZRepeatForever.Create(ZDelayTime.Create(1)) "
                  "r1 = ZSequence.Create() == nil r2 = ZSpawn.Create(forever) == nil "
                  "wait = ZDelayTime.Create(1) r3 = ZRepeat.Create(-1, wait) == nil r4 = ZEaseAction.Create(3, nil) == nil "
                  "r5 = ZRepeatForever.Create(forever) == nil r6 = ZRepeat.Create('twice', wait) == nil "
                  "node:StartAction(forever) node:StartAction(wait)"),
              "");
    for (const char* name : {"r1", "r2", "r3", "r4", "r5", "r6"})
        EXPECT_TRUE(Global<bool>(name)) << name;
    EXPECT_EQ(Run("node:StopActions()"), "");
}

TEST_F(ActionsLuaTest, AnErrorInACallbackIsLoggedAndTheActionsGoOn)
{
    // Each action has one part that fails and one that counts: 1 for the second call of the
    // sequence, 10 for the float action's update at t = 1. The update at t = 0.5 raises "half" and
    // adds nothing.
    EXPECT_EQ(Run("after = 0 "
                  "node:StartAction(ZSequence.Create(ZCallFunction.Create(function() error('boom') end), "
                  "  ZCallFunction.Create(function() after = after + 1 end))) "
                  "node:StartAction(ZFloatAction.Create(1, function(t) if t < 1 then error('half') end after = after + 10 end))"),
              "");
    // The callbacks run inside the manager's update, not inside Run, so their errors have to be
    // captured around the steps.
    ztest::CaptureStdout capture;
    Step(0.5f);
    Step(0.5f);
    const std::string log = capture.Finish();
    // Lua names a chunk by the shortened start of its text, so changing the first words of the
    // snippet above changes this expected message too.
    EXPECT_NE(log.find("[ERR] LUA: [string \"after = 0 node:StartAction(Z...\"]:1: boom"), std::string::npos) << log;
    EXPECT_NE(log.find(": half"), std::string::npos) << log;
    EXPECT_EQ(Global<int>("after"), 11) << "the rest of the sequence and the float action's last update ran";
    EXPECT_EQ(mNode->GetRunningActionsCount(), 0u);
    // This counts the handles of the whole manager, so an action left over from another test would
    // fail it as well.
    EXPECT_EQ(ZActionManager::Instance()->GetHandlesCount(), 0u);
}
