// Tree operations whose hooks run scripts: a move whose detach hooks take away the new parent or
// place the node elsewhere, and walks that a script error raised through them unwinds.
#include "script/ZComponentScript.h"

#include "scene/ZNode2D.h"
#include "script/ZLua.h"
#include "script/ZLuaClass.h"
#include "support/LuaTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TreeHooksLuaTest : public ztest::LuaTest
{
protected:
    void SetUp() override
    {
        ztest::BindWatch(L);
        mRoot = Named(new ZNode2D(), "root");
        ZLuaSetGlobal(L, "root", mRoot.get());
    }
    void TearDown() override
    {
        mRoot.reset();
        Run("collectgarbage()");
    }

    static ZNode2D* Named(ZNode2D* node, const char* name)
    {
        node->SetName(name);
        return node;
    }
    // A node under `parent`, held by it alone, and known to scripts by its name.
    ZNode2D* Child(ZNode2D* parent, const char* name)
    {
        ZNode2D* node = Named(new ZNode2D(), name);
        parent->AttachChild(node);
        ZLuaSetGlobal(L, name, node);
        return node;
    }
    void AttachScript(ZNode2D* node, const std::string& text)
    {
        mRoots.content.Put("scripts/hook.lua", text);
        ptr<ZComponentScript> script(new ZComponentScript());
        script->SetScript("scripts/hook.lua");
        node->AddComponent(script.get());
    }

    ztest::MountedRoots mRoots;
    ptr<ZNode2D> mRoot;
};

struct MoveCase
{
    const char* name;
    const char* move;    // the script's move of "mover" under "target"
    const char* onStop;  // the mover's OnStop, run by its old parent's detach
    const char* error;   // the logged refusal, empty when the move goes through
    const char* parent;  // the mover's parent after the move, by name ("" for none)
    bool targetGone;     // the new parent has been freed once the move returned
    bool placedByHook;   // the hook attached the mover itself, inside its own stop
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class NodeMoves : public TreeHooksLuaTest, public ::testing::WithParamInterface<MoveCase>
{
};

// The mover hangs under "old" in a started tree; "target" and "third" are root's other children. The
// mover is held by the test, so that what the move left of it can be read.
TEST_P(NodeMoves, AMoveWhoseDetachHooksChangeTheTreeEndsCleanly)
{
    const MoveCase& c = GetParam();
    ZNode2D* old = Child(mRoot.get(), "old");
    Child(mRoot.get(), "target");
    Child(mRoot.get(), "third");
    ptr<ZNode2D> mover(Child(old, "mover"));
    AttachScript(mover.get(), std::string("function OnStop() if not done then done = true ") + c.onStop + " end end");
    mRoot->Start();
    ASSERT_EQ(Run("watched = watch(target)"), "");
    const std::string out = Run(std::string("moved = ") + c.move);
    if (*c.error)
    {
        EXPECT_EQ(out, std::string("[ERR] ") + c.error + "\n");
        EXPECT_FALSE(Global<bool>("moved"));
    }
    else
    {
        EXPECT_EQ(out, "");
        EXPECT_TRUE(Global<bool>("moved"));
    }
    ZNode2D* parent = mover->GetParent();
    EXPECT_EQ(parent ? parent->GetName() : std::string(), c.parent);
    if (parent)
    {
        EXPECT_EQ(parent->GetIndexOf(mover.get()), 0);
        EXPECT_EQ(parent->GetChildsCount(), 1) << "listed once";
    }
    if (!c.placedByHook)
    {
        EXPECT_EQ(mover->IsStarted(), parent != nullptr);
    }
    EXPECT_EQ(old->GetChildsCount(), 0);
    const std::string read = Run("watched:GetName()");
    EXPECT_EQ(read.find("object has been destroyed") != std::string::npos, c.targetGone) << read;
    Run("done = nil");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeMoves,
    ::testing::Values(
        MoveCase{"AttachFreesTheNewParent", "target:AttachChild(mover)", "root:DetachChild(target)",
                 "AttachChild: the new parent was removed while the node left its old parent", "", true, false},
        MoveCase{"InsertFreesTheNewParent", "target:InsertChild(mover, 0)", "root:DetachChild(target)",
                 "InsertChild: the new parent was removed while the node left its old parent", "", true, false},
        MoveCase{"AttachFindsTheNodePlacedElsewhere", "target:AttachChild(mover)", "third:AttachChild(mover)",
                 "AttachChild: the node was placed elsewhere while it left its old parent", "third", false, true},
        MoveCase{"InsertFindsTheNodePlacedElsewhere", "target:InsertChild(mover, 0)", "third:AttachChild(mover)",
                 "InsertChild: the node was placed elsewhere while it left its old parent", "third", false, true},
        MoveCase{"AttachFindsTheNewParentUnderTheNode", "target:AttachChild(mover)", "mover:AttachChild(target)",
                 "AttachChild: a node cannot be placed under itself or one of its descendants", "", false, false},
        MoveCase{"AttachUnderAParentTheHookMoved", "target:AttachChild(mover)", "third:AttachChild(target)",
                 "", "target", false, false},
        MoveCase{"AttachFindsTheNodeAlreadyThere", "target:AttachChild(mover)", "target:AttachChild(mover)", "",
                 "target", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A script updates a node held by its parent alone, and the node's own update hook takes it out of
// the tree: the rest of its update (a later component, a child) runs on a node still whole, which
// goes when the update ends.
TEST_F(TreeHooksLuaTest, AnUpdateWhoseHookTakesItsNodeAwayEndsCleanly)
{
    ZNode2D* probe = Child(mRoot.get(), "probe");
    Child(probe, "inner");
    AttachScript(probe, "function OnUpdate(dt) root:DetachChild(mOwner) end");
    mRoots.content.Put("scripts/later.lua", "function OnUpdate(dt) laterOwner = mOwner:GetName() end");
    ptr<ZComponentScript> later(new ZComponentScript());
    later->SetScript("scripts/later.lua");
    probe->AddComponent(later.get());
    mRoot->Start();
    EXPECT_EQ(Run("watched = watch(inner) probe:Update(0.1)"), "");
    EXPECT_EQ(mRoot->GetChildsCount(), 0);
    EXPECT_NE(Run("watched:GetName()").find("object has been destroyed"), std::string::npos);
    EXPECT_EQ(later->GetOwner(), nullptr);
    EXPECT_EQ(Run("laterOwner = nil"), "");
}
} // namespace
