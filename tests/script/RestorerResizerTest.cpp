// The physics reset with restorers: a restore function that answers true by Lua's rules keeps a
// whole subtree as it is. And the resizer, which keeps its node as large as its parent.
#include "scene/ZComponentResizer.h"
#include "scene/ZComponentRestorer.h"
#include "scene/ZNode2D.h"
#include "script/ZComponentRestorerLua.h"
#include "support/LuaTest.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> gResets;

// A component of the given name that notes its reset as "node:name".
// A component of the given name that notes its reset as "node:name", then runs its one-shot action.
struct RecordingComponent : ZComponent
{
    explicit RecordingComponent(const std::string& name) { SetName(name); }
    void OnReset() override
    {
        gResets.push_back(mOwner->GetName() + ":" + GetName());
        if (auto action = std::exchange(mThen, nullptr))
            action();
    }
    std::function<void()> mThen;
};

class RestorerTest : public ztest::LuaTest
{
protected:
    void SetUp() override { Build(); }
    // root > a (RigidBody, Rope, AngleJoint, the restorer "keep") > b (PinJoint, Cloth, Script).
    void Build()
    {
        gResets.clear();
        mRoot = new ZNode2D();
        mRoot->SetName("root");
        mA = Add(mRoot.get(), "a", { "RigidBody", "Rope", "AngleJoint" });
        Add(mA, "b", { "PinJoint", "Cloth", "Script" });
        auto* restorer = new ZComponentRestorer();
        restorer->SetRestoreScript("keep");
        mA->AddComponent(restorer);
    }
    void TearDown() override
    {
        mRoot.reset();
        Run("keep = nil");
    }
    static ZNode2D* Add(ZNode2D* parent, const std::string& name, const std::vector<std::string>& components)
    {
        auto* node = new ZNode2D();
        node->SetName(name);
        parent->AttachChild(node);
        for (const std::string& component : components)
            node->AddComponent(new RecordingComponent(component));
        return node;
    }
    static std::string Resets()
    {
        std::string joined;
        for (const std::string& reset : gResets)
            joined += (joined.empty() ? "" : " ") + reset;
        gResets.clear();
        return joined;
    }

    ptr<ZNode2D> mRoot;
    ZNode2D* mA = nullptr;
};
} // namespace

TEST_F(RestorerTest, TheRestoreFunctionsAnswerDecidesByLuaTruth)
{
    const std::string all = "a:RigidBody a:AngleJoint b:PinJoint b:Script";
    struct Case
    {
        const char* keep;
        std::string resets;
    } cases[] = {
        { "function keep(node) return node:GetName() == 'a' end", "" },
        { "function keep(node) return 0 end", "" },
        { "function keep(node) return '' end", "" },
        { "function keep(node) return false end", all },
        { "function keep(node) end", all },
        { "keep = {}", all },
        { "keep = 3", all },
        { "keep = nil", all },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keep);
        Run(c.keep);
        RecursiveResetPhysicsComponents(mRoot.get());
        EXPECT_EQ(Resets(), c.resets);
    }
}

TEST_F(RestorerTest, AnErrorInTheRestoreFunctionReachesTheCallerAndLeavesItsSubtree)
{
    Run("function keep(node) error('veto broke') end");
    Globals().Set("root", mRoot.get());
    EXPECT_EQ(Run("ZUtils_RecursiveResetPhysicsComponents(nil)"), ""); // no node: nothing happens
    EXPECT_EQ(Eval("local ok, message = pcall(ZUtils_RecursiveResetPhysicsComponents, root) "
                   "return tostring(ok) .. ' ' .. tostring(message):match('veto broke')"),
              "false veto broke");
    EXPECT_EQ(Resets(), "");
}

// The restore function and the reset hooks may take nodes and components away, and free them (the
// tree alone holds them): what left the tree is not visited, the rest is.
TEST_F(RestorerTest, WhatACallTakesAwayDuringTheResetIsPassedOver)
{
    const auto hook = [](ZNode2D* node, const char* name) {
        return dynamic_cast<RecordingComponent*>(node->GetComponent(name));
    };
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string resets;
    };
    const Case cases[] = {
        { "a reset removes a later component of its node",
          [&] {
              ZNode2D* b = mA->GetChildNode(0);
              hook(b, "PinJoint")->mThen = [b] { b->RemoveComponent("Script"); };
          },
          "a:RigidBody a:AngleJoint b:PinJoint" },
        { "a reset detaches its own node",
          [&] { hook(mA, "RigidBody")->mThen = [this] { mRoot->DetachChild(mA); }; },
          "a:RigidBody" },
        { "the restore function detaches a later sibling",
          [&] {
              Globals().Set("later", Add(mRoot.get(), "c", { "RigidBody" }));
              Run("function keep(node) later:GetParent():DetachChild(later) end");
          },
          "a:RigidBody a:AngleJoint b:PinJoint b:Script" },
        { "the restore function detaches its own node",
          [&] { Run("function keep(node) node:GetParent():DetachChild(node) end"); },
          "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build();
        c.arrange();
        RecursiveResetPhysicsComponents(mRoot.get());
        EXPECT_EQ(Resets(), c.resets);
        Run("keep = nil later = nil");
    }
}

TEST_F(RestorerTest, ResizerFollowsItsParentsSizeAndARootKeepsItsOwn)
{
    ptr<ZNode2D> parent(new ZNode2D());
    parent->SetSizeXY(200.0f, 100.0f);
    auto* child = new ZNode2D();
    parent->AttachChild(child);
    auto* resizer = new ZComponentResizer();
    child->AddComponent(resizer);
    resizer->OnUpdate(0.0f);
    EXPECT_EQ(child->GetSize(), vec2(200.0f, 100.0f));
    parent->SetSizeXY(50.0f, 25.0f);
    resizer->OnUpdate(0.0f);
    EXPECT_EQ(child->GetSize(), vec2(50.0f, 25.0f));

    auto* rootResizer = new ZComponentResizer();
    parent->AddComponent(rootResizer);
    rootResizer->OnUpdate(0.0f);
    EXPECT_EQ(parent->GetSize(), vec2(50.0f, 25.0f));
    EXPECT_EQ(Eval("return CreateResizer():GetName()"), "Resizer");
    // Neither class has a constructor of its own for scripts.
    EXPECT_EQ(Eval("return tostring(ZComponentResizer.new) .. ' ' .. tostring(ZComponentRestorer.new)"), "nil nil");
}
