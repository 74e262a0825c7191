// The game's part of the script API: the utility, physics and interface classes, the members only
// later calls see, the node and widget globals (the deferred tree changes in request order, names of
// script text, anchors that reading leaves alone) and the physics and creature globals (braking,
// time-scale clamps, the collision-ignoring listener that gives a creature its own listener back).
#include "EditorSceneFixture.h"

#include "animation/ZAnimation.h"
#include "animation/ZComponentAnimator.h"
#include "game/ZComponentCollisionTrigger.h"
#include "game/ZComponentDamageArea.h"
#include "game/ZComponentTavik.h"
#include "game/ZTavikBody.h"
#include "physics/ZBody.h"
#include "physics/ZColliderQuad.h"
#include "physics/ZContact.h"
#include "physics/ZParticle.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZPhysicsWorld.h"
#include "physics/ZSpring.h"
#include "physics/components/ZComponentFollower.h"
#include "physics/components/ZComponentRigidBody.h"
#include "resources/ZResourceManager.h"
#include "scene/ZNode2D.h"
#include "scene/ZSprite2D.h"
#include "script/ZComponentScript.h"
#include "script/ZLuaBind.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"
#include "support/SlideAnimation.h"

#include <gtest/gtest.h>

using ztest::EditorSceneFixture;

namespace
{
// The node comes back as a bare pointer that nothing holds yet. Callers give it to a ptr or to a
// parent's AttachChild, and the ones made for a parent live and go with that parent.
ZNode2D* Named(const char* name)
{
    auto* node = new ZNode2D();
    node->SetName(name);
    return node;
}

// The tests publish native objects as Lua globals with Set, run Lua text against them with Run,
// and read result strings back with Text. All three go through the one ZLua instance, so a global
// set by one call is there for the next call's script.
class ScriptGameApiTest : public EditorSceneFixture
{
protected:
    // The globals are dropped before the base fixture takes the scene down, so that finalizers of
    // script values run while the host is still whole. Names a test never set are harmless here,
    // since assigning nil to an absent global does nothing. Tests that use other names clear them
    // themselves.
    void TearDown() override
    {
        ZLua::Instance().RunString("probe = nil other = nil anim = nil tavik = nil rb = nil collectgarbage()", nullptr);
        EditorSceneFixture::TearDown();
    }
    // Runs the text in the globals; returns what it printed (errors as "LUA ERROR: ...").
    std::string Run(const std::string& text)
    {
        // The capture opens before the script runs, so an error line lands in the returned text.
        // That makes EXPECT_EQ(Run(...), "") the check that a script neither failed nor printed.
        ztest::CaptureStdout capture;
        ZLua::Instance().RunString(text, nullptr);
        return capture.Finish();
    }
    // Reads a global as text. lua_isstring also accepts numbers, so a counter holding 11 comes
    // back as "11"; nil, a boolean or a table gives "<not a string>", which is what a test sees
    // when its script failed before assigning the result.
    std::string Text(const char* name)
    {
        lua_State* L = ZLua::Instance().GetState()->GetLuaState();
        lua_getglobal(L, name);
        size_t length = 0;
        const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &length) : nullptr;
        // The copy is made before the pop, because the character pointer belongs to the value on
        // the Lua stack and may not be used once that value is gone. Passing the length keeps
        // embedded zero bytes.
        std::string value = text ? std::string(text, length) : "<not a string>";
        lua_pop(L, 1);
        return value;
    }
    // The binding is chosen by the static type of the pointer, so the script sees the class the
    // caller's variable has: a ZColliderQuad pointer is published as a ZColliderQuad, not as a
    // plain node.
    template <typename T>
    void Set(const char* name, T* value)
    {
        ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), name, value);
    }
};
} // namespace

TEST_F(ScriptGameApiTest, RootSeesNoLateClassOrMemberAndLaterCallsSeeAll)
{
    // The script has to be in the content before Start, because "early" is computed while the root
    // text runs. The body of LateProbe is looked up only when it is called, so the same names can
    // give different answers then.
    mRoots.content.Put("scripts/root.lua", std::string(ztest::kRecordingRootScript) + R"(
        early = type(ZTavikBody) .. " " .. type(gPlatform.IsPC) .. " " .. type(ZNode2D.GetSizeR) .. " " ..
                type(ZMath) .. " " .. type(ZTavikInputControlMode)
        function LateProbe()
            return type(ZTavikBody) .. " " .. tostring(gPlatform:IsPC()) .. " " .. type(ZNode2D.GetSizeR) .. " " ..
                   type(ZTavikBody.ReduceSpeed)
        end
    )");
    Start();
    // The first three are nil, yet gPlatform and ZNode2D themselves must exist already, since
    // indexing a nil global would raise an error. So a class known to the root can still gain
    // members later, while ZMath and the enumeration table are there from the start.
    EXPECT_EQ(Text("early"), "nil nil nil table table");
    EXPECT_EQ(Run("late = LateProbe()"), "");
    EXPECT_EQ(Text("late"), "table true function function");
}

TEST_F(ScriptGameApiTest, UtilityAndInterfaceClasses)
{
    Start();
    // Each check appends one piece to r, and the pieces are joined into one global for a single
    // comparison. The long decimals pin single-precision results: 2.54 cm gives 0.99999994 and not
    // 1, and 180 degrees give 3.1415925, so doing the conversions in another precision or order of
    // operations can change the text.
    const std::string out = Run(R"(
        local r = {}
        r[#r + 1] = string.format("%.7f", ZMath.DegreesToRadians(90))
        r[#r + 1] = ZMath.RadiansToDegrees(0)
        r[#r + 1] = string.format("%.7f", ZMath.DegreesToRadians(180))
        r[#r + 1] = string.format("%.8f", ZMath.CentimetersToInches(2.54))
        r[#r + 1] = string.format("%.2f", ZMath.InchesToCentimeters(1))
        local timer = ZPreciseTimer.new()
        r[#r + 1] = tostring(timer:GetElapsedSeconds() > 0)
        timer:Start()
        local now = timer:GetElapsedSeconds()
        r[#r + 1] = tostring(now >= 0 and now < 1)
        r[#r + 1] = ZTavikInputControlMode.Touch .. ZTavikInputControlMode.Buttons
        r[#r + 1] = ZDockType.Fill .. ZDockType.None
        local okMode, modeError = pcall(function() ZTavikInputControlMode.Touch = 3 end)
        local okDock = pcall(function() ZDockType.Fill = 0 end)
        r[#r + 1] = tostring(okMode) .. tostring(okDock) .. tostring(modeError:find("cannot modify the elements of an enumeration table") ~= nil)
        r[#r + 1] = tostring(ZLocalization.new) .. tostring(rawequal(ZLocalization.Instance(), ZLocalization.Instance()) or
                                                             ZLocalization.Instance() == ZLocalization.Instance())
        spring = ZSpring.new(ZParticle.new(vec2.new(0, 0), false), ZParticle.new(vec2.new(3, 0), false), 0.5)
        local widget = ZWidget.new()
        local tbl = ZUtils_AttachTableToWidget(widget, 3, 2)
        r[#r + 1] = tbl:GetRowsCount() .. "x" .. tbl:GetColsCount()
        tbl:SetRowsCount(0)
        r[#r + 1] = tbl:GetRowsCount()
        r[#r + 1] = tostring(tbl:GetCell(-1, 0)) .. " " .. tostring(tbl:GetCell(0, tbl:GetColsCount())) .. " " ..
                    tostring(tbl:GetCell(0, 0) ~= nil)
        classes = table.concat(r, " ")
    )");
    // "01" is Touch then Buttons, "10" is Fill then None. "falsefalsetrue" means both enumeration
    // writes failed and the first with the expected message. "niltrue" means ZLocalization has no
    // constructor and gives the same instance twice. The table asked for zero rows keeps 1, and
    // cells at row -1 or at the column just past the end are nil.
    EXPECT_EQ(Text("classes"),
              "1.5707963 0.0 3.1415925 0.99999994 2.54 true true 01 10 falsefalsetrue niltrue 3x2 1 nil nil true")
        << out;
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    lua_getglobal(L, "spring");
    // The pointer stays usable after the pop because the global "spring" still holds the object.
    // It is cleared only after the last check, here and not in TearDown, whose list does not have
    // this name.
    const ZSpring* spring = ZLuaStack<ZSpring*>::Get(L, -1);
    lua_pop(L, 1);
    ASSERT_NE(spring, nullptr);
    // The rest length is not passed by the script: it comes from the distance between the
    // particles at (0, 0) and (3, 0). The 0.5 in the constructor is the stiffness.
    EXPECT_FLOAT_EQ(spring->mRestLength, 3.0f);
    EXPECT_FLOAT_EQ(spring->mStiffness, 0.5f);
    Run("spring = nil");
}

TEST_F(ScriptGameApiTest, DeferredTreeChangesRunInRequestOrderAtTheNextUpdate)
{
    Start();
    ptr<ZNode2D> a(Named("a"));
    ptr<ZNode2D> p(Named("p"));
    ptr<ZNode2D> n(Named("n"));
    ptr<ZNode2D> loose(Named("loose"));
    a->AttachChild(n.get());
    Set("a", a.get());
    Set("p", p.get());
    Set("n", n.get());
    Set("loose", loose.get());
    // The second detach of n must be harmless once the first has run, and requests with a nil node
    // or parent must be dropped without an error. The attach to p comes last on purpose: if the
    // detaches ran after it, n would not end under p.
    EXPECT_EQ(Run("ZUtils_SafeDetachNode(n) ZUtils_SafeDetachNode(n) ZUtils_SafeAttachNode(p, n)"
                  " ZUtils_SafeAttachNode(nil, n) ZUtils_SafeDetachNode(nil) ZUtils_UnsafeMoveNodeFromParent(p, loose)"),
              "");
    EXPECT_EQ(n->GetParent(), a.get()) << "nothing happens before the next update";
    // The "Unsafe" move works at once and not at the next update, so its outcome for a node
    // without a parent can already be checked here.
    EXPECT_EQ(loose->GetParent(), nullptr) << "a node without parent is not moved";
    // The task manager runs the queued requests. A step of zero seconds is enough, as they wait
    // for the next update and not for time to pass.
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_EQ(n->GetParent(), p.get());
    EXPECT_EQ(a->GetChildsCount(), 0);
    EXPECT_EQ(p->GetChildsCount(), 1);

    // Moves and clears, at once and deferred; a node dropped by the script survives until its task ran.
    EXPECT_EQ(Run("ZUtils_UnsafeMoveNodeFromParent(a, n) moved = ZUtils_GetPath(n)"
                  " ZUtils_SafeMoveNodeFromParent(p, n) ZUtils_SafeClearChilds(p)"),
              "");
    // The immediate move has taken n from p back to a, while the deferred move and clear of the
    // same script are still waiting.
    EXPECT_EQ(n->GetParent(), a.get());
    ZTaskManager::Instance().Update(0.0f);
    // The order decides the result: clearing p first would find it empty, and the move after it
    // would leave n under p.
    EXPECT_EQ(n->GetParent(), nullptr) << "moved to p, then p's children cleared, in request order";
    EXPECT_EQ(a->GetChildsCount(), 0);
    // n gets a parent again so that the node's own DetachFromParent has something to undo. There
    // is no update between the script and the check, so this member has to act at once.
    a->AttachChild(n.get());
    EXPECT_EQ(Run("n:DetachFromParent() ZUtils_UnsafeClearChilds(nil) ZUtils_UnsafeDetachNode(nil)"), "");
    EXPECT_EQ(n->GetParent(), nullptr);
    // These names are not in TearDown's list, so the test lets go of them itself.
    Run("a = nil p = nil n = nil loose = nil");
}

TEST_F(ScriptGameApiTest, NodeUtilities)
{
    Start();
    ptr<ZNode2D> root(Named("root"));
    ptr<ZNode2D> probe(Named("probe"));
    root->SetUniqueName("top");
    root->AttachChild(probe.get());
    // The zero height is chosen for the percent form of the anchor: x is 5 / 10 = 0.5, while y
    // would be 3 / 0 and has to come out as 0.0.
    probe->SetSize(vec2(10.0f, 0.0f));
    probe->SetAnchor(vec2(5.0f, 3.0f));
    Set("probe", probe.get());
    // The out vectors start at 7, so a getter that wrote nothing would show up as 7.0 in the
    // result. The same getters are first called with a nil target, and the sprite and button
    // helpers with a plain node; all of these must pass without an error, or "utilities" is never
    // assigned.
    const std::string out = Run(R"(
        local r = {}
        local t1 = ZUtils_CreateTextNode("hello")
        local t2 = ZUtils_CreateTextNode("again")
        r[#r + 1] = t1:GetName() .. "," .. t2:GetName() .. "," .. t1:GetTag()
        r[#r + 1] = ZUtils_GetClosestParentByType(probe, "ZNode2D"):GetName() .. "," ..
                    ZUtils_GetClosestParentByUniqueName(probe, "top"):GetName() .. "," ..
                    tostring(ZUtils_GetClosestParentByType(probe, "ZSprite2D")) .. "," ..
                    tostring(ZUtils_GetClosestParentByType(nil, "ZNode2D"))
        local percent = ZUtils_GetAnchor(probe, true)
        local points = ZUtils_GetAnchor(probe, false)
        r[#r + 1] = percent.x .. "," .. percent.y .. "," .. points.x .. "," .. points.y
        r[#r + 1] = tostring(ZUtils_IsPointInRect(0, 0, 10, 10, 10, 10)) .. tostring(ZUtils_IsPointInRect(0, 0, 10, 10, 0, 0)) ..
                    tostring(ZUtils_IsPointInRect(0, 0, 10, 10, 10.5, 5)) .. tostring(ZUtils_IsPointInRect(0, 0, 0, 10, 0, 5))
        r[#r + 1] = "[" .. ZUtils_GetPath(nil) .. "]" .. #ZUtils_GetChilds(nil) .. tostring(ZUtils_DeepClone(nil)) .. #ZUtils_GetChilds(probe:GetParent())
        local out3, out2 = vec3.new(7, 7, 7), vec2.new(7, 7)
        probe:GetPositionR(nil) probe:GetSizeR(nil) probe:WorldToLocalR(vec3.new(1, 2, 0), nil)
        probe:GetSizeR(out2) probe:GetSizeInPointsR(out2) probe:GetPositionR(out3)
        r[#r + 1] = out2.x .. "," .. out3.x
        local canvas = ZUtils_CreateCanvas()
        local sprite = ZUtils_CreateSprite()
        r[#r + 1] = canvas:GetName() .. "," .. type(ZUtils_CreateNode()) .. "," .. type(ZUtils_CreateText()) .. "," .. type(sprite)
        ZUtils_SetSpriteTexture(probe, "textures/none.png")
        ZButton_SetText(probe, "not a button")
        ZNode_SetIsPositionPercent(probe, true)
        ZNode_SetIsPositionPercent(nil, true)
        local render = ZUtils_FillNodeWithQuad(probe, vec3.new(1, 0, 0), 0.5)
        r[#r + 1] = tostring(render ~= nil) .. "," .. #ZUtils_GetChilds(probe)
        utilities = table.concat(r, " ")
    )");
    // The second text node gets a numbered name because the first took "newText". The search by
    // type starts at the node itself, hence "probe". A point on the corner of the rectangle counts
    // as inside, 10.5 against a width of 10 does not, and a rectangle without width holds no
    // point, not even one on its edge.
    EXPECT_EQ(Text("utilities"),
              "newText,newText_1,1000 probe,root,nil,nil 0.5,0.0,5.0,3.0 truetruefalsefalse []0nil1 10.0,0.0 "
              "canvas,userdata,userdata,userdata true,1")
        << out;
    // Reading the anchor in the other form left the node as it was.
    EXPECT_FALSE(probe->IsAnchorPercent());
    EXPECT_EQ(probe->GetAnchor(), vec2(5.0f, 3.0f));
    EXPECT_TRUE(probe->IsPositionPercent());
    ASSERT_EQ(probe->GetChildsCount(), 1);
    // The quad is the node's first child, added by ZUtils_FillNodeWithQuad. It takes the node's
    // size, zero height included, and builds its colour from the vec3 with the last argument as
    // alpha.
    auto* quad = dynamic_cast<ZColliderQuad*>(probe->GetChilds()[0]);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetSize(), vec2(10.0f, 0.0f));
    EXPECT_EQ(quad->mColor, ZColor(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_NE(quad->GetComponent("PolygonRender"), nullptr);
    EXPECT_NE(quad->GetComponent("Resizer"), nullptr);

    // A clone through object JSON: its own subtree, no parent, held for the script.
    probe->AttachChild(Named("inner"));
    // The count of 2 is the quad from the fill above plus "inner", so the whole subtree was
    // copied. The parent is nil although probe itself sits under root.
    EXPECT_EQ(Run("clone = ZUtils_DeepClone(probe) cloned = clone:GetName() .. #ZUtils_GetChilds(clone) .. tostring(clone:GetParent())"), "");
    EXPECT_EQ(Text("cloned"), "probe2nil");
    // The clone has no parent, so the script's reference is what holds it, and Dereference gives
    // that up. The global is cleared right after, because the object must not be used through it
    // any more.
    EXPECT_EQ(Run("clone:Dereference() clone = nil"), "");
}

// The strings are pieces of Lua pasted into the test's scripts: "make" has to be an expression,
// "use" and "keep" statements. They rely on the names the test sets up: "o" for the new object,
// "w" for the handle that watches it, "probe" for the tree.
struct MadeCase
{
    const char* name;
    const char* make; // a new object that only the script holds
    const char* use;  // a call on it through "w"
    const char* keep; // hands "o" to a holder in the tree
    bool handsOver;   // its class has "Dereference" (the script component's class has no bases)
    // googletest finds this by argument lookup and prints the case's name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptMadeObjects : public ScriptGameApiTest, public ::testing::WithParamInterface<MadeCase>
{
};

// What a script makes and nothing else holds is the script's own: freed when the script lets it go or
// hands its reference over with "Dereference", kept while a node holds it too.
TEST_P(ScriptMadeObjects, GoWithTheScriptsValueUnlessTheTreeHoldsThem)
{
    const MadeCase& c = GetParam();
    // Only the script component case loads this file; it has to exist before that case's "make"
    // runs.
    mRoots.content.Put("scripts/made.lua", "local loaded = true");
    Start();
    ptr<ZNode2D> probe(Named("probe"));
    probe->AttachChild(Named("inner"));
    Set("probe", probe.get());
    // Adds the "watch" function used below. Its handle must not keep the object alive, and a call
    // through it after the object's end raises the "object has been destroyed" error that the test
    // looks for.
    ztest::BindWatch(ZLua::Instance().GetState()->GetLuaState());
    const std::string make = c.make, use = c.use, keep = c.keep;
    const std::string destroyed = "object has been destroyed";
    // The local is set to nil first, because a live local would keep the object through the
    // collection. Two full collections are made since Lua frees a value with a finalizer only in a
    // cycle after the one that ran the finalizer.
    EXPECT_EQ(Run("local o = " + make + " w = watch(o) o = nil collectgarbage() collectgarbage()"), "");
    EXPECT_NE(Run(use).find(destroyed), std::string::npos) << "dropped";
    if (c.handsOver)
    {
        // No collection here: "o" is still in scope and the object has to go at the Dereference
        // call itself, since nothing else holds it.
        EXPECT_EQ(Run("local o = " + make + " w = watch(o) o:Dereference()"), "");
        EXPECT_NE(Run(use).find(destroyed), std::string::npos) << "handed over";
    }
    // The object is handed to the tree before the script lets go of it, so there is no moment
    // without a holder. After the collections the tree's reference is the one left.
    EXPECT_EQ(Run("local o = " + make + " w = watch(o) " + keep + " o = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Run(use), "") << "held by the tree";
    // The global "probe" is still set at this point, yet the tree must go with this ptr, so a
    // global made with Set is not counted on to keep its object alive.
    probe.reset();
    EXPECT_NE(Run(use).find(destroyed), std::string::npos) << "gone with the tree";
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptMadeObjects,
    ::testing::Values(MadeCase{"ScriptComponent", "CreateScriptWithPath('scripts/made.lua')",
                               "assert(w:GetFilePath() == 'scripts/made.lua')", "probe:AddComponent(o)", false},
                      MadeCase{"DeepClone", "ZUtils_DeepClone(probe)", "w:GetName()", "probe:AttachChild(o)", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptGameApiTest, AnimationEndCallbacksAttachTwiceAndDetachBoth)
{
    Start();
    ptr<ZNode2D> owner(Named("owner"));
    ptr<ZAnimation> animation(new ZAnimation());
    Set("probe", owner.get());
    Set("anim", animation.get());
    EXPECT_EQ(Run(R"(
        ends = 0
        ZUtils_AttachAnimationEndCallback(probe, anim, function() ends = ends + 1 end)
        ZUtils_AttachAnimationEndCallback(probe, anim, function() ends = ends + 10 end)
        ZUtils_AttachAnimationEndCallback(probe, anim, nil)
        ZUtils_AttachAnimationEndCallback(probe, nil, function() end)
        ZUtils_DetachAnimationEndCallback(probe, nil)
    )"),
              "");
    // Only the first two calls add an entry. The nil function, the nil animation and the detach
    // without an animation are accepted and change nothing.
    EXPECT_EQ(animation->mOnEnd.GetEntryCount(), 2u);
    animation->mOnEnd.Emit(Any());
    // The steps of 1 and 10 tell the callbacks apart: 11 means each ran once, where 2 or 20 would
    // mean one ran twice.
    EXPECT_EQ(Text("ends"), "11");
    // An error in a callback of an animation that ended in an engine update, with no script below: the
    // host's panic report, and the end goes on to the other callbacks.
    Run("ZUtils_AttachAnimationEndCallback(other, anim, function() error('boom') end)");
    // Lua names a chunk run from a string by the start of its text and cuts it to fit, so changing
    // the beginning of the script above changes this message. "other" was never set in this test,
    // so that callback is attached with a nil owner.
    const std::string message = "[string \"ZUtils_AttachAnimationEndCal...\"]:1: boom";
    ztest::CaptureStdout capture;
    animation->mOnEnd.Emit(Any());
    const std::string out = capture.Finish();
    EXPECT_EQ(out, "[ERR] LUA: " + message + "\n");
    // Another 1 + 10 on top of 11: both earlier callbacks ran in the emission in which the third
    // one failed.
    EXPECT_EQ(Text("ends"), "22");
    ASSERT_NE(mPlatform, nullptr);
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0],
              (std::pair<std::string, std::string>("Zorvane", "Lua panic, last message:\n" + message)));
    // Ended by a script: the error is raised into that script.
    lua_State* L = ZLua::Instance().GetState()->GetLuaState();
    // The lambda copies the ptr, so the Lua function holds a reference to the animation. The
    // script that calls it sets the global back to nil, which lets the collector release that
    // reference.
    ZLuaPushFunction(L, [animation] { animation->mOnEnd.Emit(Any()); }, "EndAnimation");
    lua_setglobal(L, "EndAnimation");
    EXPECT_EQ(Run("local ok, why = pcall(EndAnimation) ended = tostring(ok) .. ' ' .. why EndAnimation = nil"), "");
    EXPECT_EQ(Text("ended"), "false " + message);
    // Still the one box from before: an error that a calling script can catch goes to its pcall
    // and is not reported as a panic.
    EXPECT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    // The first call removes both callbacks attached for probe, the second the one attached with
    // the nil owner, so three entries go with two calls.
    Run("ZUtils_DetachAnimationEndCallback(probe, anim) ZUtils_DetachAnimationEndCallback(other, anim)");
    EXPECT_EQ(animation->mOnEnd.GetEntryCount(), 0u);
}

// "before" is pasted in front of the callback's error call, so it can change the tree while the
// walks over the children are still running. With middleStays false the callback frees middle, and
// middleChildren has no meaning because the node can no longer be asked.
struct UnwoundWalk
{
    const char* name;
    const char* updated;  // the node the script updates: "probe" (the top) or "middle", held by the top alone
    const char* before;   // what the end callback does before it raises its error
    bool middleStays;
    int middleChildren;   // once "animated" has been detached and "late" attached
};

void PrintTo(const UnwoundWalk& c, std::ostream* os)
{
    *os << c.name;
}

class UnwoundWalks : public ScriptGameApiTest, public ::testing::WithParamInterface<UnwoundWalk>
{
};

// An end callback's error, raised into the script that updated a tree of two levels, unwinds the walks
// over the children: one that had kept a copy of its list, one whose node went during the callback.
// The next changes of the lists and the next walks find nothing of them.
TEST_P(UnwoundWalks, LeaveTheTreeWhole)
{
    const UnwoundWalk& c = GetParam();
    Start();
    // The file has to be in the content before SetFilePath loads it, and the animator has its file
    // and its play-on-start flag before the owner's Start, which sets the animation going.
    mRoots.content.Put("anims/slide.zan", ztest::SlideAnimationFile());
    ptr<ZNode2D> owner(Named("owner"));
    // A bare pointer on purpose: the owner holds the only reference, so detaching middle in the
    // callback destroys it. A ptr here would keep it alive and the third case would no longer test
    // a node that goes during its own update.
    ZNode2D* middle = Named("middle");
    owner->AttachChild(middle);
    ZNode2D* animated = Named("animated");
    middle->AttachChild(animated);
    auto* animator = new ZComponentAnimator();
    animator->SetPlayOnSceneStart(true);
    animated->AddComponent(animator);
    animator->SetFilePath("anims/slide.zan");
    ASSERT_NE(animator->GetAnimation(), nullptr);
    owner->Start();
    Set("probe", owner.get());
    Set("middle", middle);
    Set("anim", animator->GetAnimation());
    const std::string updated = c.updated;
    // Both updates are inside one pcall, so whichever of them reaches the animation's end raises
    // the callback's error out through the native walks and into this script.
    EXPECT_EQ(Run(std::string("ZUtils_AttachAnimationEndCallback(probe, anim, function() ") + c.before +
                  " error('ended') end) "
                  "local ok, why = pcall(function() " +
                  updated + ":Update(0.5) " + updated + ":Update(1.5) end) ended = tostring(ok) .. ' ' .. why"),
              "");
    // rfind with position 0 is a test for a prefix. The message carries the chunk's name and line,
    // which differ between cases, so below only the ": ended" tail is looked for.
    EXPECT_EQ(Text("ended").rfind("false ", 0), 0u) << Text("ended");
    EXPECT_NE(Text("ended").find(": ended"), std::string::npos) << Text("ended");
    // Where middle went, its child and the animator went out of the tree with it, so "anim" is not
    // used again in that case.
    if (c.middleStays)
    {
        EXPECT_EQ(Run("ZUtils_DetachAnimationEndCallback(probe, anim) anim = nil"), "");
    }
    EXPECT_TRUE(owner->AttachChild(Named("late")));
    if (c.middleStays)
    {
        ASSERT_EQ(owner->GetChildNode(0), middle);
        EXPECT_TRUE(middle->AttachChild(Named("late")));
        middle->DetachChild(animated);
        // AnErrorAlone: animated plus late, minus animated, gives 1. AfterTheListChanged has the
        // node the callback added as well, so 2. The late node must come last, which shows that
        // the list kept its order.
        EXPECT_EQ(middle->GetChildsCount(), c.middleChildren);
        EXPECT_EQ(middle->GetChildNode(middle->GetChildsCount() - 1)->GetName(), "late");
    }
    owner->Update(0.1f);
    owner->Update(0.1f);
    // The owner has middle and its own "late" child, or just "late" when the callback detached
    // middle.
    EXPECT_EQ(owner->GetChildsCount(), c.middleStays ? 2 : 1);
    EXPECT_EQ(owner->GetChildNode(owner->GetChildsCount() - 1)->GetName(), "late");
    Run("middle = nil anim = nil");
    // The cache is not this test's own. Emptying it keeps the slide animation loaded here from
    // being found by a later test.
    GetAnimationCache().clear();
}

// The first two cases start at the top, so the walks of both levels are unwound; the second
// changes middle's list while it is being walked. The third starts at middle and detaches that
// same node from the top during its own walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwoundWalks,
    ::testing::Values(UnwoundWalk{"AnErrorAlone", "probe", "", true, 1},
                      UnwoundWalk{"AfterTheListChanged", "probe", "middle:AttachChild(ZUtils_CreateNode())", true, 2},
                      UnwoundWalk{"AfterTheUpdatedNodeWent", "middle", "probe:DetachChild(middle)", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A sprite made by a script, and the sprite a script sits on, are sprites to their scripts.
TEST_F(ScriptGameApiTest, ScriptsSeeASpriteAsASprite)
{
    Start();
    mRoots.content.Put("scripts/skin.lua", "function OnAdd() mOwner:SetTexture('sprites/skin.png') end");
    ptr<ZSprite2D> sprite(new ZSprite2D());
    ptr<ZComponentScript> skin(new ZComponentScript());
    // The capture opens before the component is added, because OnAdd runs then, and closes only
    // after the textures were handled, so errors of either step are in the text. The script below
    // goes to RunString directly, since Run would open a second capture.
    ztest::CaptureStdout capture;
    // The script is set before the component is added, so OnAdd exists when it is called. Its
    // SetTexture call works only if mOwner is seen as a ZSprite2D and not as a plain node.
    skin->SetScript("scripts/skin.lua");
    sprite->AddComponent(skin.get());
    ZLua::Instance().RunString(R"(
        local made = CastToType(ZUtils_CreateSprite(), "ZSprite2D")
        made:SetTexture("sprites/made.png")
        madePath = made:GetTexturePath()
    )", nullptr);
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string out = capture.Finish();
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
    EXPECT_EQ(Text("madePath"), "sprites/made.png");
    EXPECT_EQ(sprite->GetTexturePath(), "sprites/skin.png");
    sprite->RemoveComponent(skin.get());
    // The sprite the script made has no holder in a tree; the collection releases it here.
    Run("madePath = nil collectgarbage()");
}

TEST_F(ScriptGameApiTest, WorldVectorsAndTheCreature)
{
    Start();
    ZPhysicsWorld* world = ZPhysicsManager::Instance()->GetWorld();
    ptr<ZNode2D> node(Named("hero"));
    ptr<ZComponentTavik> tavik(new ZComponentTavik());
    node->AddComponent(tavik.get());
    tavik->CreateBody(vec2());
    // A particle's velocity is its position minus its previous position, so moving the previous
    // one back by (0.4, 0.2) gives that velocity without a physics step.
    for (ZParticle* particle : tavik->GetBody()->mParticles)
        particle->mPrevPosition = particle->mPosition - vec2(0.4f, 0.2f);
    Set("probe", node.get());
    Set("tavik", tavik.get());
    // The particle list handed to the script is a copy: after particles:clear() the body must
    // still have its particles. The test z.x ~= z.x is true only for a NaN, which is what
    // reflecting about a normal of zero length gives.
    const std::string out = Run(R"(
        local r = {}
        ZPhysics_SetTimeScale(2) r[#r + 1] = ZPhysics_GetTimeScale()
        ZPhysics_SetTimeScale(-1) r[#r + 1] = ZPhysics_GetTimeScale()
        ZPhysics_SetTimeScale(0.25) r[#r + 1] = ZPhysics_GetTimeScale()
        local a, b = vec2_Reflect(vec2.new(1, -1), vec2.new(0, 1)), vec2_Reflect(vec2.new(1, -1), vec2.new(0, 2))
        local z = vec2_Reflect(vec2.new(1, -1), vec2.new(0, 0))
        r[#r + 1] = a.x .. "," .. a.y .. "," .. b.x .. "," .. b.y .. "," .. tostring(z.x ~= z.x and z.y ~= z.y)
        ZUtils_Slowing(tavik, 0.5)
        local body = ZUtils_GetTavikBody(tavik)
        local particles = ZUtils_GetParticles(body)
        r[#r + 1] = tostring(#particles > 0 and #particles == #ZUtils_GetParticlesFromBody(body))
        particles:clear()
        r[#r + 1] = tostring(#ZUtils_GetParticles(body) > 0)
        r[#r + 1] = tostring(ZTavik_IsControlsEnabled(probe)) .. tostring(ZTavik_IsControlsEnabled(nil))
        ZTavik_SetControlsEnabled(probe, false)
        r[#r + 1] = tostring(ZTavik_IsControlsEnabled(probe)) .. tostring(ZUtils_GetTavikBody(nil))
        ZTavik_DropAllConnected(tavik) ZTavik_DropConnected(tavik, nil) ZTavik_DropAllConnected(nil)
        local p = ZUtils_CreateParticle(vec2.new(2, 3), true)
        r[#r + 1] = p:GetPosition().x .. "," .. #ZUtils_CreateBodiesVector() .. #ZUtils_CreateParticlesVector() .. #ZUtils_CreateSpringsVector()
        ZUtils_SetShapeType(body, "Creature") ZUtils_SetShapeType(nil, "x") ZUtils_MoveBody(nil, vec2.new(1, 1))
        SetGravityDirection(vec2.new(0, -5))
        ZUtils_SetNextDeltaZero(false)
        ZPhysicsWorld_Paused(true)
        world = table.concat(r, " ")
    )");
    // Time scales are kept between 0 and 1, so 2 reads back as 1.0 and -1 as 0.0. The normals (0,
    // 1) and (0, 2) reflect (1, -1) to the same (1, 1), so the length of the normal does not
    // matter. "000" is the sizes of the three new, empty vectors.
    EXPECT_EQ(Text("world"), "1.0 0.0 0.25 1.0,1.0,1.0,1.0,true true true truefalse falsenil 2.0,000") << out;
    // Braking by 0.5 halved the velocity (0.4, 0.2); switching the controls off halves it once more.
    for (ZParticle* particle : tavik->GetBody()->mParticles)
    {
        EXPECT_NEAR(particle->GetVelocity().x, 0.1f, 1e-5f);
        EXPECT_NEAR(particle->GetVelocity().y, 0.05f, 1e-5f);
    }
    // A factor of 1 removes the whole velocity, so the comparison with zero can be exact, unlike
    // the halved values above. "body" is a global here and is cleared at the end of the test.
    Run("body = ZUtils_GetTavikBody(tavik) body:ReduceSpeed(1)");
    for (ZParticle* particle : tavik->GetBody()->mParticles)
        EXPECT_EQ(particle->GetVelocity(), vec2(0.0f, 0.0f));
    EXPECT_EQ(tavik->GetBody()->mGroup, "Creature");
    EXPECT_FALSE(tavik->IsControlsEnabled());
    EXPECT_TRUE(world->IsPaused());
    // The script left a time scale of 0.25 and its own gravity direction in the world of the
    // shared physics manager, so both are set back.
    world->SetTimeScale(1.0f);
    world->SetGravityDirection(vec2(0.0f, -1.0f));
    Run("body = nil");
}

TEST_F(ScriptGameApiTest, IgnoringCollisionsReportsEachContactOnceAndGivesTheOldListenerBack)
{
    Start();
    ptr<ZNode2D> node(Named("crate"));
    ptr<ZComponentTavik> tavik(new ZComponentTavik());
    node->AddComponent(tavik.get());
    tavik->CreateBody(vec2());
    ZContactListener* creatureListener = tavik->GetBody()->mContactListener;
    ASSERT_NE(creatureListener, nullptr);
    // A rigid body standing in for the creature's body, so the listener slot starts as the creature's.
    ptr<ZColliderQuad> box(new ZColliderQuad(vec2(2.0f, 2.0f), vec3(0.0f, 0.0f, 0.0f)));
    Set("probe", box.get());
    // Making the node rigid twice must leave one component, and the freeze helper must accept nil.
    EXPECT_EQ(Run("ZUtils_MakeRigid(probe) ZUtils_MakeRigid(probe) rb = ZUtils_GetRigidBodyComponent(probe)"
                  " ZUtils_SetFreezeedOnStart(rb, true) ZUtils_SetFreezeedOnStart(nil, true)"),
              "");
    auto* rigidBody = dynamic_cast<ZComponentRigidBody*>(box->GetComponent("RigidBody"));
    ASSERT_NE(rigidBody, nullptr);
    EXPECT_EQ(box->GetAllComponents().size(), 1u);
    EXPECT_TRUE(rigidBody->IsFreezedOnStart());
    // The body is needed right away for its listener slot, so it is built here if the component
    // has not done so yet.
    if (!rigidBody->GetBody())
        rigidBody->RebuildBody();
    ZBody* body = rigidBody->GetBody();
    ASSERT_NE(body, nullptr);
    body->mContactListener = creatureListener;

    // The second function replaces the first while ignoring is already on. The listener remembered
    // for later must stay the creature's; taking the current one again would remember the ignoring
    // listener itself.
    EXPECT_EQ(Run(R"(
        contacts = ""
        before = tostring(ZUtils_IsCollisionIgnored(rb)) .. tostring(ZUtils_IsCollisionIgnored(nil))
        ZUtils_IgnoreCollision(rb, true, function(a, b) contacts = contacts .. "first;" end)
        ZUtils_IgnoreCollision(rb, true, function(a, b) contacts = contacts .. tostring(a ~= nil and b ~= nil) .. ";" end)
        ZUtils_IgnoreCollision(nil, true)
    )"),
              "");
    ASSERT_NE(body->mContactListener, nullptr);
    ASSERT_NE(body->mContactListener, creatureListener);
    // The contacts are filled by hand and given straight to the listener, so no physics step or
    // real overlap is needed.
    ZContact contact;
    contact.mBodyA = body;
    contact.mBodyB = tavik->GetBody();
    body->mContactListener->OnContact(contact);
    EXPECT_TRUE(contact.mIgnore);
    // "first;" is missing, so the replaced function is no longer called, and the one that replaced
    // it got both bodies.
    EXPECT_EQ(Text("contacts"), "true;");
    // A failing function runs inside the physics step, with no script below: the host's panic report,
    // and the contact is still dropped.
    EXPECT_EQ(Run("ZUtils_IgnoreCollision(rb, true, function(a, b) error('contact broke') end)"), "");
    ZContact failing;
    failing.mBodyA = body;
    failing.mBodyB = tavik->GetBody();
    {
        // The error comes from the OnContact call and not from a script run by Run, so it needs
        // its own capture.
        ztest::CaptureStdout capture;
        body->mContactListener->OnContact(failing);
        EXPECT_EQ(capture.Finish(), "[ERR] LUA: [string \"ZUtils_IgnoreCollision(rb, t...\"]:1: contact broke\n");
    }
    EXPECT_TRUE(failing.mIgnore);
    EXPECT_EQ(Run("ZUtils_IgnoreCollision(rb, false) after = tostring(ZUtils_IsCollisionIgnored(rb))"), "");
    EXPECT_EQ(body->mContactListener, creatureListener) << "the listener the body had is back";
    // Read before ignoring was switched on: the answer is already true for rb, whose body had the
    // creature's listener in its slot, and false for nil.
    EXPECT_EQ(Text("before"), "truefalse");

    // Without a function, and without an earlier listener: the contact is dropped silently; off leaves none.
    body->mContactListener = nullptr;
    Run("ZUtils_IgnoreCollision(rb, true) on = tostring(ZUtils_IsCollisionIgnored(rb))");
    EXPECT_EQ(Text("on"), "true");
    // This contact has no bodies set. Without a function to call, the listener just marks it as
    // ignored.
    ZContact silent;
    body->mContactListener->OnContact(silent);
    EXPECT_TRUE(silent.mIgnore);
    Run("ZUtils_IgnoreCollision(rb, false) off = tostring(ZUtils_IsCollisionIgnored(rb))");
    EXPECT_EQ(Text("off"), "false");
    EXPECT_EQ(body->mContactListener, nullptr);
}

// The listener the ignoring replaced belonged to a follower that was removed meanwhile: switching the
// ignoring off leaves the body without a listener instead of giving it the freed one.
TEST_F(ScriptGameApiTest, IgnoringCollisionsGivesBackOnlyAListenerThatStillLives)
{
    Start();
    ptr<ZColliderQuad> box(new ZColliderQuad(vec2(2.0f, 2.0f), vec3(0.0f, 0.0f, 0.0f)));
    Set("probe", box.get());
    EXPECT_EQ(Run("ZUtils_MakeRigid(probe) rb = ZUtils_GetRigidBodyComponent(probe)"), "");
    auto* rigidBody = dynamic_cast<ZComponentRigidBody*>(box->GetComponent("RigidBody"));
    ASSERT_NE(rigidBody, nullptr);
    if (!rigidBody->GetBody())
        rigidBody->RebuildBody();
    ZBody* body = rigidBody->GetBody();
    ASSERT_NE(body, nullptr);
    // The body is built by now and its slot is filled by adding the follower, as the next check
    // makes sure, so the ignoring below has an earlier listener to remember.
    auto* follower = new ZComponentFollower();
    box->AddComponent(follower);
    ASSERT_NE(body->mContactListener, nullptr);
    EXPECT_EQ(Run("ZUtils_IgnoreCollision(rb, true)"), "");
    box->RemoveComponent(follower); // the box held the follower's only reference
    EXPECT_EQ(Run("ZUtils_IgnoreCollision(rb, false)"), "");
    EXPECT_EQ(body->mContactListener, nullptr);
    ZContact contact;
    // EXPECT_EQ does not stop the test, so a listener wrongly left in the slot would be called
    // here, while an empty slot is skipped and the contact keeps its initial mIgnore of false.
    if (body->mContactListener)
        body->mContactListener->OnContact(contact);
    EXPECT_FALSE(contact.mIgnore);
}

TEST_F(ScriptGameApiTest, NilWhereAnObjectIsNeededIsAScriptErrorNotACrash)
{
    Start();
    // Every call has its own pcall, so one error does not hide the rest. A pair of "false:true"
    // means the call failed and its message has "bad argument", which tells an argument check from
    // some other error. Many other helpers accept nil quietly; these seven need the object to give
    // a result.
    EXPECT_EQ(Run(R"(
        local r = {}
        for _, call in ipairs({ function() return ZUtils_GetAnchor(nil, true) end,
                                function() return ZUtils_FillNodeWithQuad(nil, vec3.new(1, 1, 1), 1) end,
                                function() return ZUtils_Slowing(nil, 1) end,
                                function() return ZUtils_GetParticles(nil) end,
                                function() return ZUtils_GetParticlesFromBody(nil) end,
                                function() return ZUtils_MakeRigid(nil) end,
                                function() return vec2_Reflect(nil, vec2.new(0, 1)) end }) do
            local ok, err = pcall(call)
            r[#r + 1] = tostring(ok) .. ":" .. tostring(err ~= nil and err:find("bad argument") ~= nil)
        end
        nils = table.concat(r, " ")
    )"),
              "");
    EXPECT_EQ(Text("nils"), "false:true false:true false:true false:true false:true false:true false:true");
}

TEST_F(ScriptGameApiTest, CollisionTriggersAndDamageAreasFromScripts)
{
    Start();
    ptr<ZColliderQuad> box(new ZColliderQuad(vec2(2.0f, 2.0f), vec3(0.0f, 0.0f, 0.0f)));
    ptr<ZComponentDamageArea> area(new ZComponentDamageArea());
    box->AddComponent(area.get());
    ptr<ZNode2D> plain(Named("plain"));
    Set("probe", box.get());
    Set("other", plain.get());
    // DamageArea_Set looks for an area that is already on the node: probe's gets 25, while "other"
    // has none and must be left without any component.
    EXPECT_EQ(Run("ZUtils_AddCollisionTrigger(probe)"
                  " DamageArea_Set(probe, 25) DamageArea_Set(other, 3)"),
              "");
    EXPECT_NE(dynamic_cast<ZComponentCollisionTrigger*>(box->GetComponent("CollisionTrigger")), nullptr);
    EXPECT_EQ(box->GetComponents("CollisionTrigger").size(), 1u);
    EXPECT_FLOAT_EQ(area->mHitPerSecond, 25.0f);
    EXPECT_TRUE(plain->GetAllComponents().empty());
}
