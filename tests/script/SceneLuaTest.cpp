// The scene graph seen from scripts: node trees, paths, components, enumeration, scenes, canvases,
// destroyed objects and the type operations that carry nodes between scripts and reflected calls.
#include "script/ZLua.h"
#include "script/ZLuaClass.h"

#include "core/RegisterType.h"
#include "math/ZColor.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "scene/ZUICanvas.h"
#include "script/ZUICanvasLua.h"
#include "support/CaptureOutput.h"
#include "support/LuaTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A component that refuses a second of its name, to see virtual answers reach scripts.
class SoloComponent : public ZComponent
{
public:
    // With false here a node refuses a second component of the same name, while the plain
    // ZComponent used by these tests lets it in.
    bool IsMultipleAllowed() const override { return false; }
};

// Holds a root node and hands scripts two factories, NewNode and NewComponent. What the factories
// make is kept alive by the fixture's vectors, so a test can detach or drop an object in a script
// and still inspect it from C++.
class SceneLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        // The canvas has no reflected binding: the editor scene binds it at start-up.
        RegisterUICanvasLua(ZLua::Instance().GetState());
        // The root is held by mRoot alone. Later tests rely on this when they expect its reference
        // count to be exactly 1.
        mRoot = new ZNode2D();
        mRoot->SetName("root");
        SetGlobal("root", mRoot.get());
        ZLuaSetFunction(L, "NewNode", [this](const std::string& name) { return MakeNode(name); });
        // The solo flag picks the class behind the same base pointer, so a script can compare the
        // two answers of IsMultipleAllowed without knowing which class it holds.
        ZLuaSetFunction(L, "NewComponent", [this](const std::string& name, bool solo) {
            ptr<ZComponent> component(solo ? new SoloComponent() : new ZComponent());
            component->SetName(name);
            // The vector must take its reference before the lambda returns. The local ptr dies at
            // the return, and without the second holder the raw pointer given to Lua would point
            // at a destroyed component.
            mComponents.push_back(component);
            return component.get();
        });
    }
    void TearDown() override
    {
        // Both factories capture this fixture, so they must leave the Lua state before the fixture
        // goes away. The collection at the end lets handles dropped by the test give up their
        // references while the fixture still stands.
        Run("root = nil NewNode = nil NewComponent = nil node = nil comp = nil held = nil scene = nil c = nil "
            "collectgarbage()");
    }

    // Makes a node with one reference, held by mNodes. Attaching it to a parent adds a second one,
    // which is why a test that attaches such a node expects a count of 2.
    ZNode2D* MakeNode(const std::string& name)
    {
        ptr<ZNode2D> node(new ZNode2D());
        node->SetName(name);
        mNodes.push_back(node);
        return node.get();
    }
    // Pushes the object under its static type T. A canvas passed as a ZNode2D pointer would
    // therefore go in as a node.
    template <typename T>
    void SetGlobal(const char* name, T* object)
    {
        ZLuaSetGlobal(L, name, object);
    }

    ptr<ZNode2D> mRoot;
    // Nodes in creation order: back() is the one made last, whether by C++ or by a script.
    std::vector<ptr<ZNode2D>> mNodes;
    // Components in creation order, so index 0 is the first one a script asked for.
    std::vector<ptr<ZComponent>> mComponents;
};

TEST_F(SceneLuaTest, TreeBuiltFromLuaIsFoundByPathAndUniqueName)
{
    // InsertChild(d, 0) puts d in front of b. Node a then has two children, d at index 0 and b at
    // index 1, and renaming b to "d" collides with its sibling.
    ASSERT_EQ(Run(R"(
        local a, b, c, d = NewNode("a"), NewNode("b"), NewNode("c"), NewNode("d")
        ok = root:AttachChild(a) and a:AttachChild(b) and b:AttachChild(c) and a:InsertChild(d, 0)
        c:SetUniqueName("deep")
        c:SetTag(-7)
        count = a:GetChildsCount()
        first = a:GetChildNode(0):GetName()
        index = a:GetIndexOf(b)
        same = root:FindNode("root/a/b/c") == c
        parent = c:GetParent():GetName()
        top = c:GetRoot():GetName()
        tag = c:GetTag()
        renamed = b:SetName("d")
    )"),
              "");
    EXPECT_TRUE(Global<bool>("ok"));
    EXPECT_EQ(Global<int>("count"), 2);
    EXPECT_EQ(Global<std::string>("first"), "d");
    EXPECT_EQ(Global<int>("index"), 1);
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_EQ(Global<std::string>("parent"), "b");
    EXPECT_EQ(Global<std::string>("top"), "root");
    // The script set -7, and the tag reads back as -1.
    EXPECT_EQ(Global<int>("tag"), -1);
    EXPECT_FALSE(Global<bool>("renamed", true)) << "a sibling already has the name";

    struct Case
    {
        const char* path;
        const char* found; // "" for nil
    };
    // A path starts with the name of the node it is asked on, so "a/b" finds nothing from root
    // although a is its child. A part beginning with @ looks for a unique name at any depth:
    // "root/@deep" skips a and b and lands on c. A bare @ finds nothing.
    const Case cases[] = {
        {"root", "root"},   {"root/a/b/c", "c"}, {"root/@deep", "c"}, {"@deep", "c"},
        {"a/b", ""},        {"root/a/x", ""},    {"root/@", ""},      {"root/a/d", "d"},
    };
    for (const Case& c : cases)
    {
        // The and/or chain turns a nil result into an empty string, so hits and misses can be
        // compared in the same way.
        ASSERT_EQ(Run(std::string("local n = root:FindNode('") + c.path + "') found = n and n:GetName() or ''"), "");
        EXPECT_EQ(Global<std::string>("found"), c.found) << c.path;
    }
    // The same lookup from C++ gives the node itself, and its GetPath returns the very path that
    // found it.
    ZNode2D* deep = mRoot->FindNode("root/a/b/c");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetPath(), "root/a/b/c");
    EXPECT_EQ(deep->GetTag(), -1);
}

TEST_F(SceneLuaTest, ComponentsAttachAndAnswerThroughTheirOwnClass)
{
    // Five components are offered along with a nil. The first solo and both "many" ones are taken,
    // the second solo is refused, and the nil adds nothing and raises no error, which leaves
    // three.
    ASSERT_EQ(Run(R"(
        local node = NewNode("n")
        root:AttachChild(node)
        node:AddComponent(NewComponent("solo", true))
        node:AddComponent(NewComponent("solo", true))
        node:AddComponent(NewComponent("many", false))
        node:AddComponent(NewComponent("many", false))
        node:AddComponent(nil)
        local solo = node:GetComponent("solo")
        soloMultiple = solo:IsMultipleAllowed()
        manyMultiple = node:GetComponent("many"):IsMultipleAllowed()
        canSolo = node:IsCanAddComponent("solo")
        canMany = node:IsCanAddComponent("many")
        all = #node:GetAllComponents()
        many = #node:GetComponents("many")
        owner = solo:GetOwner():GetName()
        name = solo:GetName()
        solo:SetEnabled(false)
        enabled = solo:IsEnabled()
        missing = node:GetComponent("none") == nil
    )"),
              "");
    // The fallback given to Global is chosen to differ from the expected value, so a global the
    // script never set cannot pass as a right answer.
    EXPECT_FALSE(Global<bool>("soloMultiple", true));
    EXPECT_TRUE(Global<bool>("manyMultiple"));
    EXPECT_FALSE(Global<bool>("canSolo", true));
    EXPECT_TRUE(Global<bool>("canMany"));
    EXPECT_EQ(Global<int>("all"), 3) << "the second solo component is refused";
    EXPECT_EQ(Global<int>("many"), 2);
    EXPECT_EQ(Global<std::string>("owner"), "n");
    EXPECT_EQ(Global<std::string>("name"), "solo");
    EXPECT_FALSE(Global<bool>("enabled", true));
    // The first NewComponent call made the solo component that was attached, so disabling it
    // through the script's handle must show on the C++ object too.
    EXPECT_FALSE(mComponents[0]->IsEnabled());
    EXPECT_TRUE(Global<bool>("missing"));
}

TEST_F(SceneLuaTest, ComponentListHandedToScriptsIsACopy)
{
    ZComponent* component = new ZComponent();
    component->SetName("c");
    mRoot->AddComponent(component);
    // Clearing the first list must not reach the node. The second call asks the node again and
    // still counts one component.
    ASSERT_EQ(Run("local all = root:GetAllComponents() all:clear() n = #root:GetAllComponents()"), "");
    EXPECT_EQ(Global<int>("n"), 1);
    ASSERT_EQ(mRoot->GetAllComponents().size(), 1u);
    // The one remaining reference is the node's. A higher count would mean that a list given to
    // the script still holds the component, a lower one that clearing the list released it
    // wrongly.
    EXPECT_EQ(component->GetReferencesCount(), 1);
}

TEST_F(SceneLuaTest, RemoveComponentTriesTheNameFirstThenTheComponent)
{
    struct Case
    {
        const char* script;
        int left;
        const char* error; // part of the printed error, "" for none
    };
    // The argument may be a name or a component. An unknown name, nil and no argument at all
    // remove nothing and stay silent, while a number fits neither form and raises an error.
    // Removing 'a' twice takes one component only, so two of three are left.
    const Case cases[] = {
        {"node:RemoveComponent('a')", 2, ""},
        {"node:RemoveComponent(node:GetComponent('b'))", 2, ""},
        {"node:RemoveComponent('none')", 3, ""},
        {"node:RemoveComponent(nil)", 3, ""},
        {"node:RemoveComponent()", 3, ""},
        {"node:RemoveComponent(7)", 3, "no matching function call"},
        {"node:RemoveComponent('a') node:RemoveComponent('a')", 2, ""},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh node with three components, so a removal in one row cannot change
        // the count of the next.
        ZNode2D* node = MakeNode("n");
        for (const char* name : {"a", "b", "c"})
        {
            ZComponent* component = new ZComponent();
            component->SetName(name);
            node->AddComponent(component);
        }
        SetGlobal("node", node);
        std::string output = Run(c.script);
        // An empty expected error demands no output whatsoever; otherwise only a part of the
        // message has to match, because the full text carries more than the test cares about.
        if (*c.error)
            EXPECT_NE(output.find(c.error), std::string::npos) << c.script << ": " << output;
        else
            EXPECT_EQ(output, "") << c.script;
        EXPECT_EQ(node->GetAllComponents().size(), static_cast<size_t>(c.left)) << c.script;
    }
}

// Pre-order means that a parent comes before its children and a whole branch before the next
// sibling. The node Enumerate is called on is left out, so "root" is missing from the names.
TEST_F(SceneLuaTest, EnumerateCallsTheFunctionWithEachDescendantInPreOrder)
{
    ZNode2D* a = MakeNode("a");
    ZNode2D* b = MakeNode("b");
    mRoot->AttachChild(a);
    a->AttachChild(MakeNode("a1"));
    a->AttachChild(MakeNode("a2"));
    mRoot->AttachChild(b);
    b->AttachChild(MakeNode("b1"));
    ASSERT_EQ(Run("names = '' root:Enumerate(function(n) names = names .. n:GetName() .. ' ' end)"), "");
    // Branch a is finished with a1 and a2 before b starts.
    EXPECT_EQ(Global<std::string>("names"), "a a1 a2 b b1 ");

    // A descendant may be detached by the function while the walk goes on.
    ASSERT_EQ(Run("names = '' root:Enumerate(function(n) names = names .. n:GetName() .. ' ' "
                  "if n:GetName() == 'a1' then n:GetParent():DetachChild(n) end end)"),
              "");
    // Detaching a1 during its own call must not make the walk skip a2, which moves up to index 0
    // at that moment. The names are therefore the same as before.
    EXPECT_EQ(Global<std::string>("names"), "a a1 a2 b b1 ");
    // Only a2 is left under a. The detached a1 still lives through mNodes.
    EXPECT_EQ(a->GetChildsCount(), 1);

    std::string output = Run("root:Enumerate(function(n) error('stop at ' .. n:GetName()) end)");
    // Calling rfind with position 0 can match only at the very start, so this checks the prefix of
    // the output. The error raised by the callback must come out of Enumerate and end the script
    // at the first node, a.
    EXPECT_EQ(output.rfind("LUA ERROR: ", 0), 0u) << output;
    EXPECT_NE(output.find("stop at a"), std::string::npos) << output;
    // A number is not callable and is refused as an argument.
    EXPECT_NE(Run("root:Enumerate(5)").find("bad argument"), std::string::npos);
}

TEST_F(SceneLuaTest, ObjectsDestroyedWhileScriptsHoldThemReportIt)
{
    // These two are kept out of mNodes and mComponents on purpose: the local ptr is the sole
    // owner, so its reset below really destroys the object.
    ptr<ZNode2D> node(new ZNode2D());
    ptr<ZComponent> component(new ZComponent());
    SetGlobal("held", node.get());
    SetGlobal("comp", component.get());
    ASSERT_EQ(Run("before = held:GetName() .. comp:GetName() .. 'ok'"), "");
    EXPECT_EQ(Global<std::string>("before"), "ok");
    // The globals held and comp remain in Lua, but a handle made from a raw pointer does not keep
    // its object alive.
    node.reset();
    component.reset();
    // The scripts cover a read, a write, a component call and a destroyed node passed as an
    // argument, because self and arguments must both be checked.
    for (const char* script : {"held:GetName()", "held:SetTag(3)", "comp:IsEnabled()", "root:AttachChild(held)"})
    {
        std::string output = Run(script);
        EXPECT_EQ(output.rfind("LUA ERROR: ", 0), 0u) << script << ": " << output;
        EXPECT_NE(output.find("object has been destroyed"), std::string::npos) << script << ": " << output;
    }
    // The refused AttachChild must not have left a child entry behind.
    EXPECT_EQ(mRoot->GetChildsCount(), 0);
}

TEST_F(SceneLuaTest, MetaDataGivesTheRecordOfTheObjectsOwnClass)
{
    ptr<ZUICanvas> canvas(new ZUICanvas());
    mRoot->AttachChild(canvas.get());
    // Reference returns the object, so it can be compared with the handle it was called on. The
    // Dereference that follows balances it; without it the count checked below would be one too
    // high.
    ASSERT_EQ(Run(R"(
        nodeType = root:MetaData():GetTypeName()
        canvasType = root:GetChildNode(0):MetaData():GetTypeName()
        local before = root:GetChildNode(0)
        refs = before:Reference() == before
        before:Dereference()
    )"),
              "");
    EXPECT_EQ(Global<std::string>("nodeType"), "ZNode2D");
    EXPECT_EQ(Global<std::string>("canvasType"), "ZUICanvas") << "a canvas pushed as a node still answers its own record";
    EXPECT_TRUE(Global<bool>("refs"));
    // One reference belongs to the local ptr and one to the parent. Script handles add none of
    // their own.
    EXPECT_EQ(canvas->GetReferencesCount(), 2);
}

TEST_F(SceneLuaTest, EveryNodeMemberIsBoundAndIsSizePercentIsNot)
{
    // These names are a contract with scripts: dropping a binding from the class breaks this list
    // and not just some script at run time.
    const char* const names[] = {
        "Reference", "Dereference", "MetaData", "GetOpacity", "SetOpacity", "IsVisible", "SetVisible", "GetRotation",
        "SetRotation", "SetPositionXY", "SetPosition", "GetPosition", "GetPositionInPoints", "GetWorldPosition",
        "SetScaleXY", "SetScale", "GetScale", "SetSizeXY", "SetSize", "GetSize", "GetSizeInPoints",
        "SetIsSizePercent", "IsPositionPercent", "SetIsPositionPercent", "SetAnchorXY", "SetAnchor", "GetAnchor",
        "GetAnchorInPoints", "SetColor", "GetColor", "FindNode", "GetChildsCount", "GetChildNode", "GetTag",
        "SetTag", "GetIndexOf", "InsertChild", "GetChildByTag", "GetChildsByTag", "AttachChild", "GetComponent",
        "GetComponents", "AddComponent", "GetAllComponents", "IsCanAddComponent", "RemoveComponent", "GetName",
        "SetName", "GetUniqueName", "SetUniqueName", "GetRoot", "WorldToLocal", "LocalToWorld", "PickNode",
        "IsSelected", "SetSelected", "IsAnchorPercent", "SetIsAnchorPercent", "DetachChild", "ShouldUpdateMatrix",
        "GetParent", "GetParentScene", "Enumerate", "StartAction", "StopActions", "StopActionsByTag",
        "GetActionByTag", "GetActionsByTag", "GetRunningActions", "GetRunningActionsCount",
        "SetCascadeOpacityEnabled", "IsCascadeOpacityEnabled", "OnPause", "OnResume", "Update", "IsPaused",
        "IsStarted"};
    for (const char* name : names)
    {
        // The member is read and not called, so names such as Update or Dereference can be tested
        // without side effects or arguments.
        ASSERT_EQ(Run(std::string("kind = type(root.") + name + ")"), "") << name;
        EXPECT_EQ(Global<std::string>("kind"), "function") << name;
    }
    // Reading a member that is not bound gives nil and raises no error, so type returns "nil"
    // here.
    ASSERT_EQ(Run("kind = type(root.IsSizePercent) refs = type(root.GetReferencesCount)"), "");
    EXPECT_EQ(Global<std::string>("kind"), "nil");
    EXPECT_EQ(Global<std::string>("refs"), "nil");
}

TEST_F(SceneLuaTest, NodeOperationsChangeTheNodeAndDispatchToOverrides)
{
    ptr<ZUICanvas> canvas(new ZUICanvas());
    mRoot->AttachChild(canvas.get());
    // The canvas is fetched as a child and so comes back through a node call. Its SetRotation must
    // still reach the override of ZUICanvas, which shows in the 45 that does not stick. OnPause is
    // called directly on the node, and IsPaused reports it.
    ASSERT_EQ(Run(R"(
        root:SetPositionXY(3, 4)
        root:SetRotation(30)
        root:SetOpacity(0.5)
        root:SetVisible(false)
        root:SetScaleXY(2, 2)
        root:SetCascadeOpacityEnabled(false)
        local canvas = root:GetChildNode(0)
        canvas:SetRotation(45)
        canvasRotation = canvas:GetRotation()
        rotation = root:GetRotation()
        opacity = root:GetOpacity()
        visible = root:IsVisible()
        cascade = root:IsCascadeOpacityEnabled()
        local other = NewNode("other")
        other:SetPosition(root:GetPosition())
        actions = root:GetRunningActionsCount() + #root:GetRunningActions()
        started = root:IsStarted()
        root:OnPause()
        paused = root:IsPaused()
        root:Update(0.1)
    )"),
              "");
    EXPECT_FLOAT_EQ(mRoot->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(mRoot->GetPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(Global<float>("rotation"), 30.0f);
    EXPECT_FLOAT_EQ(Global<float>("canvasRotation"), 0.0f) << "the canvas keeps its rotation at 0";
    EXPECT_FLOAT_EQ(Global<float>("opacity"), 0.5f);
    EXPECT_FALSE(Global<bool>("visible", true));
    EXPECT_FALSE(Global<bool>("cascade", true));
    EXPECT_FLOAT_EQ(mRoot->GetScale().x, 2.0f);
    // The last node made is "other". Its y of 4 shows that the vector returned by GetPosition can
    // be fed straight into SetPosition.
    EXPECT_FLOAT_EQ(mNodes.back()->GetPosition().y, 4.0f);
    // The sum is 0 only if the counter and the list are both empty, since neither can be negative.
    // The fallback of -1 keeps an unset global from looking like this result.
    EXPECT_EQ(Global<int>("actions", -1), 0);
    EXPECT_FALSE(Global<bool>("started", true));
    EXPECT_TRUE(Global<bool>("paused"));
}

TEST_F(SceneLuaTest, SceneAnswersItsFlagsRootAndView)
{
    ptr<ZScene> scene(new ZScene("level"));
    // The scene brings its own root node, also named "root" but distinct from mRoot. The child
    // hangs below the scene's root, while mRoot belongs to no scene.
    scene->GetRoot()->AttachChild(MakeNode("child"));
    SetGlobal("scene", scene.get());
    ASSERT_EQ(Run(R"(
        editor = scene:IsEditorMode()
        paused = scene:IsPaused()
        pausedUI = scene:IsPausedUI()
        rootName = scene:GetRoot():GetName()
        noView = scene:GetView() == nil
        back = scene:GetRoot():GetChildNode(0):GetParentScene() == scene
        loose = root:GetParentScene() == nil
        kinds = type(scene.IsEditorMode) .. type(scene.GetReferencesCount)
    )"),
              "");
    EXPECT_FALSE(Global<bool>("editor", true));
    EXPECT_FALSE(Global<bool>("paused", true));
    EXPECT_FALSE(Global<bool>("pausedUI", true));
    EXPECT_EQ(Global<std::string>("rootName"), "root");
    EXPECT_TRUE(Global<bool>("noView"));
    // The comparison uses the handle from GetParentScene and the global one. They must compare
    // equal because they stand for the same scene.
    EXPECT_TRUE(Global<bool>("back"));
    EXPECT_TRUE(Global<bool>("loose"));
    // The first half is a bound member and the second an unbound one, so the joined type names
    // read "function" and then "nil".
    EXPECT_EQ(Global<std::string>("kinds"), "functionnil");

    scene->Pause(true);
    ASSERT_EQ(Run("paused = scene:IsPaused() pausedUI = scene:IsPausedUI()"), "");
    EXPECT_TRUE(Global<bool>("paused"));
    // Pausing the scene with this one call pauses the UI as well.
    EXPECT_TRUE(Global<bool>("pausedUI"));
}

TEST_F(SceneLuaTest, CanvasMadeByScriptsIsANodeThatTheTreeKeeps)
{
    // The canvas starts with a reference owned by the script, and AttachChild adds the tree's.
    // Setting c to nil and collecting drops the script's share, so only the tree keeps the canvas.
    // FindNode is asked for "canvas", the canvas's own name, and must return an equal handle.
    ASSERT_EQ(Run(R"(
        c = ZUICanvas.new()
        name = c:GetName()
        c:SetCanvasZOrder(3)
        order = c:GetCanvasZOrder()
        attached = root:AttachChild(c)
        asNode = c:FindNode("canvas") == c
        c = nil
        collectgarbage()
    )"),
              "");
    EXPECT_EQ(Global<std::string>("name"), "canvas");
    EXPECT_EQ(Global<int>("order"), 3);
    EXPECT_TRUE(Global<bool>("attached"));
    EXPECT_TRUE(Global<bool>("asNode"));
    ASSERT_EQ(mRoot->GetChildsCount(), 1);
    // The child list stores nodes, so the cast proves that the object attached by the script is
    // still a full ZUICanvas.
    auto* canvas = dynamic_cast<ZUICanvas*>(mRoot->GetChildNode(0));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetCanvasZOrder(), 3);
    EXPECT_EQ(canvas->GetReferencesCount(), 1) << "the script's reference went with its value";
}

TEST_F(SceneLuaTest, NodesTravelBetweenScriptsAndReflectedValues)
{
    ZMetaData* type = GetMetaData<ZNode2D>();
    ZNode2D* child = MakeNode("child");

    // Pushed by the node's type operations: a node for scripts.
    ZLuaReference pushed = ZLuaReference::Adopt(type->PushToLua(L, child));
    // Push puts the value on the stack and lua_setglobal pops it again, so the stack is level
    // afterwards.
    pushed.Push(L);
    lua_setglobal(L, "pushed");
    ASSERT_EQ(Run("name = pushed:GetName() kind = pushed:MetaData():GetTypeName()"), "");
    EXPECT_EQ(Global<std::string>("name"), "child");

    // Read back: a box holding one reference to the same node.
    const long before = child->GetReferencesCount();
    {
        Any read = type->GetTypeOperations().LuaGet(pushed.Raw());
        EXPECT_EQ(AnyCast<ZNode2D*>(read), child);
        EXPECT_EQ(child->GetReferencesCount(), before + 1);
    }
    EXPECT_EQ(child->GetReferencesCount(), before);

    // A reflected call takes the node from the script value.
    ZMetaMethod* attach = nullptr;
    // The method list is searched by name, as reflection offers the methods as a list. The ASSERT
    // below stops the test before a null pointer would be used.
    for (ZMetaMethod* method : type->GetMethods())
        if (method->GetName() == "AttachChild")
            attach = method;
    ASSERT_NE(attach, nullptr);
    Any argument = type->GetTypeOperations().LuaGet(pushed.Raw());
    // CallMember takes the target object, a pointer to the arguments and their number. The boxed
    // node goes in as a single argument, and the child must be the same node and not a copy.
    attach->GetFunction()->CallMember(mRoot.get(), &argument, 1);
    EXPECT_EQ(mRoot->GetChildNode(0), child);

    struct Case
    {
        const char* value;
        bool accepted;
    };
    // A canvas passes because it is a kind of node. Numbers, strings, components and nil are
    // refused, even though a component is an engine object as well.
    const Case cases[] = {{"pushed", true}, {"root", true}, {"ZUICanvas.new()", true}, {"3", false},
                          {"'child'", false}, {"NewComponent('c', false)", false}, {"nil", false}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(Run(std::string("probe = ") + c.value), "") << c.value;
        lua_getglobal(L, "probe");
        // PopFrom takes the value off the stack into a reference, since the type operations work
        // on references and not on stack positions.
        ZLuaReference probe = ZLuaReference::PopFrom(L);
        EXPECT_EQ(type->GetTypeOperations().LuaCheck(probe.Raw()), c.accepted) << c.value;
        Any read = type->GetTypeOperations().LuaGet(probe.Raw());
        // LuaGet must agree with LuaCheck: a refused value gives an Any without a box, so a caller
        // that skips the check can still tell that there is no node.
        EXPECT_EQ(read.HasBox(), c.accepted) << c.value;
    }
    Run("probe = nil pushed = nil collectgarbage()");
}

TEST_F(SceneLuaTest, ReflectedRegisterTypeLuaBindsTheClassInTheGivenState)
{
    struct Case
    {
        ZMetaData* type;
        const char* global;
        // A usertype without a binding of its own that comes with this one.
        const char* alongside = nullptr;
    };
    // The vec2 row names ZRectF as its companion, because registering vec2 binds both classes.
    const Case cases[] = {{GetMetaData<ZNode2D>(), "ZNode2D"},
                          {GetMetaData<ZComponent>(), "ZComponent"},
                          {GetMetaData<ZScene>(), "ZScene"},
                          {GetMetaData<ZObject>(), "ZObject"},
                          {GetMetaData<vec2>(), "vec2", "ZRectF"},
                          {GetMetaData<vec3>(), "vec3"},
                          {GetMetaData<ZColor>(), "ZColor"}};
    for (const Case& c : cases)
    {
        ZMetaMethod* registration = nullptr;
        for (ZMetaMethod* method : c.type->GetMethods())
            if (method->GetName() == "RegisterTypeLua")
                registration = method;
        ASSERT_NE(registration, nullptr) << c.global;

        // A new state for each row, so a class bound by an earlier row cannot make a later one
        // pass. The nil check that follows proves that the class was absent before registration.
        ZLuaState fresh;
        lua_getglobal(fresh, c.global);
        EXPECT_TRUE(lua_isnil(fresh, -1)) << c.global;
        lua_pop(fresh, 1);
        // The reflected method takes the Lua state as its argument. It is boxed as a pointer, so
        // fresh must outlive the call.
        Any state = MakeHolder(&fresh);
        registration->GetFunction()->CallStatic(&state, 1);
        lua_getglobal(fresh, c.global);
        // A bound class appears as a global table under its own name.
        EXPECT_TRUE(lua_istable(fresh, -1)) << c.global;
        lua_pop(fresh, 1);
        if (c.alongside)
        {
            lua_getglobal(fresh, c.alongside);
            EXPECT_TRUE(lua_istable(fresh, -1)) << c.alongside;
            lua_pop(fresh, 1);
        }
    }

    // The canvas's and the rectangle's usertypes come with other bindings, not from a reflected
    // method of their own.
    for (ZMetaData* type : {GetMetaData<ZUICanvas>(), GetMetaData<ZRectF>()})
        for (ZMetaMethod* method : type->GetMethods())
            EXPECT_NE(method->GetName(), "RegisterTypeLua") << type->GetTypeName();
}
} // namespace

TEST_F(SceneLuaTest, HostileScriptsLeaveTheHostAndTheEngineObjectsWhole)
{
    ZNode2D* kept = MakeNode("kept");
    mRoot->AttachChild(kept);
    SetGlobal("kept", kept);
    // One reference is held by mNodes and one by the parent. The loop below compares against this
    // number after each script.
    ASSERT_EQ(kept->GetReferencesCount(), 2);
    const std::string notOwn = "Dereference: the script holds no reference of its own to this object";
    struct Case
    {
        const char* script;
        std::string error; // empty: the script runs without one
    };
    // A script may give back only references it took itself, so one Reference pays for one
    // Dereference. A canvas from new() starts with one such reference: the first Dereference
    // destroys it and the second meets a dead handle. For metatables, getmetatable returns a
    // boolean in place of the real table, so indexing it fails before anything can be changed.
    const Case cases[] = {
        {"root:Dereference()", notOwn},
        {"kept:Dereference()", notOwn},
        {"ZAudioManager.GetInstance():Dereference()", notOwn},
        {"root:Reference() root:Dereference() root:Dereference()", notOwn},
        // A reference taken on one object gives no right over another.
        {"root:Reference() local ok = pcall(kept.Dereference, kept) root:Dereference() assert(not ok)", ""},
        {"local c = ZUICanvas.new() c:Dereference() c:Dereference()", "object has been destroyed"},
        {"getmetatable(root).__gc(root)", "attempt to index a boolean value"},
        {"local mt = getmetatable(kept) mt.__index = nil", "attempt to index a boolean value"},
        {"getmetatable(ZTouchEventType).__index.Move = 99", "attempt to index a boolean value"},
        {"debug.setupvalue(root.GetName, 1, 5)", "attempt to call a nil value (field 'setupvalue')"},
        {"require('debug').getupvalue(root.GetName, 1)", "attempt to call a nil value (field 'getupvalue')"},
        {"debug.getregistry()", "attempt to call a nil value (field 'getregistry')"},
        {"os.execute('true')", "attempt to call a nil value (field 'execute')"},
        {"os.remove('x')", "attempt to call a nil value (field 'remove')"},
        {"io.open('/tmp/x', 'w')", "attempt to call a nil value (field 'open')"},
        {"require('io').popen('true')", "attempt to call a nil value (field 'popen')"},
        {"dofile('/etc/hostname')", "attempt to call a nil value (global 'dofile')"},
        {"loadfile('/etc/hostname')", "attempt to call a nil value (global 'loadfile')"},
        {"assert(load(string.dump(function() end)))", "attempt to load a binary chunk (mode is 't')"},
        {"assert(load(string.dump(function() end), 'x', 'b'))", "attempt to load a binary chunk (mode is 't')"},
        // What scripts rely on still works.
        {"assert(load('return 1 + x', 'chunk', 'bt', {x = 2})() == 3 and load('return 4')() == 4)", ""},
        {"assert(os.time() > 0 and os.clock() >= 0 and os.date('%Y'):len() == 4 and os.difftime(2, 1) == 1)", ""},
        {"io.write('')", ""},
        {"t = debug.traceback('here') assert(t:find('here'))", ""},
        {"local n = root:Reference() assert(n == root) n:Dereference()", ""},
        {"local am = ZAudioManager.GetInstance() am:Reference() am:Dereference() am:GetSfxVolume()", ""},
        {"local c = ZUICanvas.new() kept:AttachChild(c) c:Dereference() c = nil collectgarbage()", ""},
    };
    for (const Case& c : cases)
    {
        // A script that should fail must print the error prefix first and its expected text
        // somewhere after it. A script that should work must print nothing, which also catches its
        // failed asserts.
        const std::string output = Run(c.script);
        if (c.error.empty())
            EXPECT_EQ(output, "") << c.script;
        else
        {
            EXPECT_EQ(output.rfind("LUA ERROR: ", 0), 0u) << c.script << ": " << output;
            EXPECT_NE(output.find(c.error), std::string::npos) << c.script << ": " << output;
        }
        // Handles left by the script are collected now, so a finalizer that released too much
        // would show in the counts below and not in some later row.
        Run("collectgarbage()");
        // The host still runs scripts, and the engine's objects are as they were.
        EXPECT_EQ(Run("alive = root:GetName() .. kept:GetName()"), "") << c.script;
        EXPECT_EQ(Global<std::string>("alive"), "rootkept") << c.script;
        EXPECT_EQ(mRoot->GetReferencesCount(), 1) << c.script;
        EXPECT_EQ(kept->GetReferencesCount(), 2) << c.script;
        EXPECT_EQ(mRoot->GetChildsCount(), 1) << c.script;
        // The enum entry is still 2, which rules out that the row assigning 99 to it got through.
        EXPECT_EQ(Eval("return ZTouchEventType.Move"), "2") << c.script;
    }
    // Of all the rows only the last one leaves a child under kept.
    ASSERT_EQ(kept->GetChildsCount(), 1);
    EXPECT_EQ(kept->GetChildNode(0)->GetReferencesCount(), 1) << "the handed-over canvas is held by its parent only";
}

TEST_F(SceneLuaTest, AHandleWhoseCollectorRanReadsAsDestroyed)
{
    // Scripts cannot reach __gc any more; the host's collector can still run on a live handle.
    for (const char* make : {"h = ZUICanvas.new()", "h = root"})
    {
        ASSERT_EQ(Run(make), "");
        lua_getglobal(L, "h");
        // The C API returns the real metatable, unlike getmetatable in a script, so the finalizer
        // can be fetched here.
        ASSERT_TRUE(lua_getmetatable(L, -1));
        lua_getfield(L, -1, "__gc");
        // The stack holds the handle, its metatable and the finalizer, which puts the handle at
        // -3. The call consumes the finalizer and its argument, and the pop of 2 then removes the
        // metatable and the handle.
        lua_pushvalue(L, -3);
        lua_call(L, 1, 0);
        lua_pop(L, 2);
        lua_getglobal(L, "h");
        ASSERT_TRUE(lua_getmetatable(L, -1));
        lua_getfield(L, -1, "__gc");
        lua_pushvalue(L, -3);
        lua_call(L, 1, 0); // a second run changes nothing
        lua_pop(L, 2);
        const std::string output = Run("h:GetName()");
        EXPECT_NE(output.find("object has been destroyed"), std::string::npos) << make << ": " << output;
        // Dropping h lets Lua run the finalizer once more on the canvas handle, and this too must
        // pass without output.
        EXPECT_EQ(Run("h = nil collectgarbage()"), "");
    }
    // Finalizing the root's handle twice must not take away a reference it never owned. The node
    // is alive and named as before; just the script's handle reads as destroyed.
    EXPECT_EQ(mRoot->GetReferencesCount(), 1);
    EXPECT_EQ(mRoot->GetName(), "root");
}

TEST_F(SceneLuaTest, AChainOfAHundredThousandNodesFromAScriptIsBoundedAndReleased)
{
    // The tip moves on only after a successful attach. Once the limit is reached it stays where it
    // is, so each later attempt is refused at the same place and its canvas becomes garbage.
    const std::string output = Run(R"(
        local tip = ZUICanvas.new()
        local top = tip
        attached = 0
        for i = 1, 100000 do
            local n = ZUICanvas.new()
            if tip:AttachChild(n) then
                tip = n
                attached = attached + 1
            end
        end
        under = root:AttachChild(top)
        tip = nil top = nil
        collectgarbage()
    )");
    // A refusal is logged and returned as false but does not raise an error, so the loop runs to
    // its end.
    EXPECT_EQ(output.find("LUA ERROR"), std::string::npos);
    EXPECT_NE(output.find("[ERR] AttachChild: the tree would be deeper than 1000 levels\n"), std::string::npos);
    // The top node sits at level 0, so the count of successful attaches equals the depth of the
    // chain. With the limit of 1000 named in the message that makes 1001 canvases in a row.
    EXPECT_EQ(Global<int>("attached"), ZNode2D::kMaxTreeDepth);
    EXPECT_FALSE(Global<bool>("under", true)) << "the whole chain would sit one level too deep";
    // With the chain refused and both locals cleared, the collection has to release the canvases,
    // including the long parent-to-child chain.
    EXPECT_EQ(mRoot->GetChildsCount(), 0);
}

TEST_F(SceneLuaTest, ADeferredReleaseClaimsOnlyTheScriptsOwnReferences)
{
    std::vector<ZNode2D*> claimed;
    // The state argument is filled in by the binding, not by the script, so the node the script
    // passes is at stack index 1. That index tells ZLuaClaimReference which handle has to give up
    // its reference.
    ZLuaSetFunction(L, "ReleaseLater", [&claimed](ZLuaStateArg state, ZNode2D* node) {
        const bool taken = ZLuaClaimReference(state.mState, 1, node);
        if (taken)
            claimed.push_back(node);
        return taken;
    });
    ZNode2D* node = MakeNode("later");
    SetGlobal("node", node);
    // The script takes a single reference. The first claim moves it to the host, so the second
    // claim and the Dereference both find nothing left; pcall turns the error of the latter into
    // false.
    ASSERT_EQ(Run("node:Reference() first = ReleaseLater(node) second = ReleaseLater(node) "
                  "ok = pcall(node.Dereference, node)"),
              "");
    EXPECT_TRUE(Global<bool>("first"));
    EXPECT_FALSE(Global<bool>("second", true)) << "one reference taken, one claimed";
    EXPECT_FALSE(Global<bool>("ok", true)) << "a claimed reference is no longer the script's to drop";
    ASSERT_EQ(claimed.size(), 1u);
    // The two references are the one in mNodes and the claimed one. Claiming changes who must
    // release, not the count.
    EXPECT_EQ(node->GetReferencesCount(), 2) << "the claimed reference stays until the caller releases it";
    claimed[0]->Dereference();
    EXPECT_EQ(node->GetReferencesCount(), 1);
    // The function captures the local vector by reference, so it must be gone from the Lua state
    // before this test returns.
    Run("ReleaseLater = nil");
}
