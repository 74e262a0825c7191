/*
 * Checks the structure and lifetime of the node tree: attaching, moving and releasing children,
 * the order of start, stop, update and draw calls, name lookup, scene membership and the depth
 * limit. Recording components, nodes and a scene append labels to one shared list, and tests
 * compare the whole list, so a missing, extra or misplaced call fails. The fixture empties the
 * list before each test, and many tests clear it again after setup so that only the step under
 * test remains. Some components change the tree from inside their own hooks, to cover walks whose
 * child lists change under them.
 */
#include "core/ZWeak.h"
#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "scene/ZScene.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Global because destructors write to it too. What a test's own objects log while going out of
// scope comes after its checks, and the next SetUp drops it.
std::vector<std::string> gCalls;

// Logs each hook under its label. Start, stop, pause and resume run the base method first, so the
// entry follows the base class's work.
struct RecordingComponent : ZComponent
{
    explicit RecordingComponent(std::string label, bool multiple = true) : mLabel(std::move(label)), mMultiple(multiple)
    {
        mName = "Rec";
    }
    ~RecordingComponent() override { gCalls.push_back(mLabel + ".destroyed"); }
    bool IsMultipleAllowed() const override { return mMultiple; }
    void OnStart() override { ZComponent::OnStart(); gCalls.push_back(mLabel + ".start"); }
    void OnStop() override { ZComponent::OnStop(); gCalls.push_back(mLabel + ".stop"); }
    void OnPause() override { ZComponent::OnPause(); gCalls.push_back(mLabel + ".pause"); }
    void OnResume() override { ZComponent::OnResume(); gCalls.push_back(mLabel + ".resume"); }
    void OnAdd() override { gCalls.push_back(mLabel + ".add"); }
    void OnRemove() override { gCalls.push_back(mLabel + ".remove"); }
    // Called both when the component gains an owner and when it loses one; mOwner at the moment of
    // the call tells which.
    void OnOwnerChanged() override { gCalls.push_back(mLabel + (mOwner ? ".owner" : ".noowner")); }
    void OnUpdate(float) override { gCalls.push_back(mLabel + ".update"); }
    void OnDraw(int pass) override { gCalls.push_back(mLabel + ".draw" + std::to_string(pass)); }
    std::string mLabel;
    bool mMultiple;
};

// Removes itself from its owner in its own update hook.
struct SelfRemover : ZComponent
{
    void OnUpdate(float) override { GetOwner()->RemoveComponent(this); }
};

// Runs a function once, in its update hook or in its first draw pass.
struct HookOnce : ZComponent
{
    HookOnce(bool onDraw, std::function<void()> fn) : mOnDraw(onDraw), mFn(std::move(fn)) { mName = "Once"; }
    bool IsMultipleAllowed() const override { return true; }
    void OnUpdate(float) override
    {
        if (!mOnDraw)
            Run();
    }
    void OnDraw(int pass) override
    {
        if (mOnDraw && pass == 0)
            Run();
    }
    void Run()
    {
        // The function is moved into a local before it runs. A second or nested call then finds
        // mFn empty and does nothing, and the callable stays alive even if it releases the node
        // that holds this component.
        if (auto fn = std::exchange(mFn, nullptr))
            fn();
    }
    bool mOnDraw;
    std::function<void()> mFn;
};

// Detaches its node from the node's parent when it starts.
struct DetachOnStart : ZComponent
{
    void OnStart() override
    {
        ZComponent::OnStart();
        // A root has no parent to leave. DetachChild may drop the last reference to the node and
        // with it this component, so nothing here touches a member afterwards.
        if (ZNode2D* parent = mOwner ? mOwner->GetParent() : nullptr)
            parent->DetachChild(mOwner);
    }
};

// Start logs before the base call and Stop after it, so a node's own entries enclose those of its
// children and components.
struct DrawingNode : ZNode2D
{
    explicit DrawingNode(std::string label) : mLabel(std::move(label)) {}
    void Draw() override { gCalls.push_back(mLabel + ".node"); }
    void Start() override { gCalls.push_back(mLabel + ".nodestart"); ZNode2D::Start(); }
    void Stop() override { ZNode2D::Stop(); gCalls.push_back(mLabel + ".nodestop"); }
    std::string mLabel;
};

struct RecordingScene : ZScene
{
    RecordingScene() : ZScene("rec") {}
    void OnNodeAdded(ZNode2D* node) override { gCalls.push_back("added." + node->GetName()); }
    void OnNodeRemoved(ZNode2D* node) override { gCalls.push_back("removed." + node->GetName()); }
};

// The returned handle is the only reference. A node passed straight from here to AttachChild lives
// on through its parent's reference alone.
ptr<ZNode2D> Named(const std::string& name)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetName(name);
    return node;
}

class NodeTree : public ::testing::Test
{
protected:
    void SetUp() override { gCalls.clear(); }
};
} // namespace

TEST_F(NodeTree, AttachMovesBetweenParentsAndToTheEnd)
{
    ptr<ZNode2D> a = Named("a"), b = Named("b"), x = Named("x"), y = Named("y");
    a->AttachChild(x);
    a->AttachChild(y);
    a->AttachChild(x); // attaching to its own parent moves it to the end
    ASSERT_EQ(a->GetChildsCount(), 2);
    EXPECT_EQ(a->GetChildNode(0), y.get());
    EXPECT_EQ(a->GetChildNode(1), x.get());
    // One reference belongs to the local handle and one to the parent; attaching again to the same
    // parent adds none.
    EXPECT_EQ(x->GetReferencesCount(), 2);

    b->AttachChild(x);
    EXPECT_FALSE(a->HasChild(x));
    EXPECT_EQ(x->GetParent(), b.get());
    // The move gave up the old parent's reference when the new one was taken, so the count is
    // unchanged.
    EXPECT_EQ(x->GetReferencesCount(), 2);
    EXPECT_EQ(a->GetIndexOf(x), -1);
    EXPECT_EQ(b->GetIndexByName("x"), 0);
    EXPECT_EQ(a->GetChildNode(-1), nullptr);
    EXPECT_EQ(a->GetChildNode(5), nullptr);
}

TEST_F(NodeTree, AttachingIntoOwnSubtreeIsRefused)
{
    ptr<ZNode2D> a = Named("a"), b = Named("b"), c = Named("c");
    a->AttachChild(b);
    b->AttachChild(c);
    // The next three calls would each close a loop: a node under itself, under its grandchild and
    // under its child.
    EXPECT_FALSE(a->AttachChild(a));
    EXPECT_FALSE(c->AttachChild(a));
    EXPECT_FALSE(c->InsertChild(b, 0));
    EXPECT_EQ(a->GetParent(), nullptr);
    // A refused move must leave the old parent in place, so the check for loops has to come before
    // any detaching.
    EXPECT_EQ(b->GetParent(), a.get());
    EXPECT_FALSE(a->AttachChild(nullptr));
}

TEST_F(NodeTree, InsertClampsTheIndex)
{
    ptr<ZNode2D> root = Named("r");
    ptr<ZNode2D> c0 = Named("0"), c1 = Named("1"), c2 = Named("2"), late = Named("late"), early = Named("early");
    root->AttachChild(c0);
    root->AttachChild(c1);
    root->AttachChild(c2);
    EXPECT_TRUE(root->InsertChild(late, 99));
    // The list is now early, 0, 1, 2, late: the insertion at the front pushed late from index 3 to
    // 4.
    EXPECT_TRUE(root->InsertChild(early, -4));
    EXPECT_EQ(root->GetChildNode(0), early.get());
    EXPECT_EQ(root->GetChildNode(4), late.get());
    // Re-inserting a child at the old count still lands at the end.
    EXPECT_TRUE(root->InsertChild(c0, 5));
    // Taking the child out first leaves four entries, so index 5 is past the end and is clamped to
    // 4.
    EXPECT_EQ(root->GetChildNode(4), c0.get());
    EXPECT_EQ(root->GetChildsCount(), 5);
}

TEST_F(NodeTree, DetachingTheLastHolderDestroysTheSubtree)
{
    ptr<ZNode2D> root = Named("r");
    // Plain pointers on purpose: the references held by the tree are the only ones, so detaching
    // the child brings its count to zero.
    ZNode2D* child = new ZNode2D();
    ZNode2D* grandchild = new ZNode2D();
    grandchild->AddComponent(new RecordingComponent("g"));
    child->AttachChild(grandchild);
    root->AttachChild(child);
    gCalls.clear();
    root->DetachChild(child);
    // The grandchild's component is released without OnStop (nothing was started).
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "g.noowner", "g.remove", "g.destroyed" }));
    EXPECT_EQ(root->GetChildsCount(), 0);
}

TEST_F(NodeTree, StartOrderChildrenThenComponentsStopInReverse)
{
    ptr<DrawingNode> parent(new DrawingNode("p"));
    ptr<DrawingNode> child(new DrawingNode("c"));
    parent->AddComponent(new RecordingComponent("pc"));
    child->AddComponent(new RecordingComponent("cc"));
    parent->AttachChild(child);
    gCalls.clear();
    parent->Start();
    // Components start only after the children have, so a component's start hook can count on a
    // started subtree. Stopping is the exact mirror image.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "p.nodestart", "c.nodestart", "cc.start", "pc.start" }));
    gCalls.clear();
    parent->Stop();
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "pc.stop", "cc.stop", "c.nodestop", "p.nodestop" }));
    EXPECT_FALSE(child->IsStarted());
}

// A started parent that goes takes its children with it first to last, each stopped and then
// released; a child held elsewhere survives, parentless and stopped.
TEST_F(NodeTree, DestroyingAParentStopsAndReleasesItsChildrenInOrder)
{
    ptr<DrawingNode> parent(new DrawingNode("p"));
    ptr<ZNode2D> survivor;
    for (int i = 0; i < 3; ++i)
    {
        auto* child = new DrawingNode("c" + std::to_string(i));
        child->AddComponent(new RecordingComponent("cc" + std::to_string(i)));
        parent->AttachChild(child);
        // The second reference lets the middle child outlive the parent, while its neighbours are
        // held by the parent alone.
        if (i == 1)
            survivor = child;
    }
    parent->Start();
    gCalls.clear();
    parent.reset();
    // Each child is finished before the next is stopped. The held one only logs its stops, because
    // its component is not released. No entry for the parent appears: once the base destructor
    // runs, the override in DrawingNode can no longer be reached.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "cc0.stop", "c0.nodestop", "cc0.noowner", "cc0.remove",
                                                 "cc0.destroyed", "cc1.stop", "c1.nodestop", "cc2.stop",
                                                 "c2.nodestop", "cc2.noowner", "cc2.remove", "cc2.destroyed" }));
    EXPECT_EQ(survivor->GetParent(), nullptr);
    EXPECT_FALSE(survivor->IsStarted());
    EXPECT_EQ(survivor->GetReferencesCount(), 1);
}

TEST_F(NodeTree, SceneEntryParentsFirstExitChildrenFirst)
{
    // Declared before the nodes and so destroyed after them; the root is still in the scene when
    // the test ends.
    ptr<RecordingScene> scene(new RecordingScene());
    ptr<ZNode2D> root = Named("root"), a = Named("a"), a1 = Named("a1");
    a->AttachChild(a1);
    root->OnEnterScene(scene);
    // The branch was built outside the scene, so this one attach has to carry both of its nodes
    // in.
    root->AttachChild(a);
    EXPECT_EQ(a1->GetParentScene(), scene.get());
    root->DetachChild(a);
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "added.root", "added.a", "added.a1", "removed.a1", "removed.a" }));
    EXPECT_EQ(a1->GetParentScene(), nullptr);
}

TEST_F(NodeTree, PauseAndUpdateOfSubtrees)
{
    ptr<ZNode2D> parent = Named("p"), child = Named("c");
    parent->AttachChild(child);
    parent->AddComponent(new RecordingComponent("pc"));
    child->AddComponent(new RecordingComponent("cc"));
    parent->OnPause();
    EXPECT_FALSE(child->IsPaused());
    gCalls.clear();
    parent->Update(0.1f);
    // A paused node skips its own components but still walks its children, and the pause is not
    // passed down to them.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "cc.update" }));
}

// The node comes back without a holder; the first AttachChild takes it over.
ZNode2D* Recorded(const std::string& label)
{
    auto* node = new ZNode2D();
    node->SetName(label);
    node->AddComponent(new RecordingComponent(label));
    return node;
}

// Changes a child's hook makes to its parent's list take effect on the next update: this one goes
// on over the list as it stood, skipping only children that no longer hang there. A child that
// the change released goes when the walk ends.
TEST_F(NodeTree, UpdateWalksTheChildrenAsTheyStoodWhenItBegan)
{
    ptr<ZNode2D> parent = Named("p");
    ZNode2D* a = Recorded("a");
    ZNode2D* b = Recorded("b");
    ZNode2D* c = Recorded("c");
    for (ZNode2D* child : { a, b, c })
        parent->AttachChild(child);
    ZNode2D* late = Recorded("n");
    // Added after the recording component, so a.update is logged before the change. The lambda
    // captures locals by reference, which is fine because it runs within this test's own Update
    // call.
    a->AddComponent(new HookOnce(false, [&] {
        parent->DetachChild(c);
        parent->AttachChild(late);
        parent->AttachChild(b); // to the end
        gCalls.push_back("changed");
    }));
    gCalls.clear();
    parent->Update(0.1f);
    // The detached c gets no update, yet its release waits until b is done. The moved b is updated
    // once, and the newcomer is not in the list being walked.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "a.update", "changed", "b.update", "c.noowner", "c.remove",
                                                 "c.destroyed" }));
    gCalls.clear();
    parent->Update(0.1f);
    // The second walk takes the list as the hook left it: a, n, b. The hook itself does not run
    // again.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "a.update", "n.update", "b.update" }));
}

// A node that goes while its children are updated or drawn (a child's hook releases its last
// holder) stops its walk: the children after that one are not reached, and all of them go when the
// walk ends, first to last.
TEST_F(NodeTree, ANodeReleasedByItsChildsHookEndsTheWalkOverItsChildren)
{
    for (const bool visit : { false, true })
    {
        SCOPED_TRACE(visit ? "visit" : "update");
        ptr<ZNode2D> holder = Named("holder");
        ZNode2D* parent = new ZNode2D();
        holder->AttachChild(parent);
        ZNode2D* x = Recorded("x");
        ZNode2D* y = Recorded("y");
        parent->AttachChild(x);
        parent->AttachChild(y);
        // The holder has the only reference to the parent, so this drops it while the parent's own
        // walk over its children is still running.
        x->AddComponent(new HookOnce(visit, [&] { holder->DetachChild(parent); }));
        gCalls.clear();
        visit ? parent->Visit() : parent->Update(0.1f);
        EXPECT_EQ(holder->GetChildsCount(), 0);
        // The child whose hook did this still completes its own passes: all three draws are logged
        // although the release happened in the first. The sibling y is never reached.
        const std::vector<std::string> reached =
            visit ? std::vector<std::string>{ "x.draw0", "x.draw1", "x.draw2" } : std::vector<std::string>{ "x.update" };
        std::vector<std::string> expected = reached;
        for (const char* call : { "x.noowner", "x.remove", "x.destroyed", "y.noowner", "y.remove", "y.destroyed" })
            expected.push_back(call);
        EXPECT_EQ(gCalls, expected);
    }
}

TEST_F(NodeTree, EnumerateIsPreOrderWithoutTheNodeItself)
{
    ptr<ZNode2D> root = Named("root"), a = Named("A"), a1 = Named("A1"), b = Named("B");
    root->AttachChild(a);
    a->AttachChild(a1);
    root->AttachChild(b);
    std::vector<std::string> names;
    root->Enumerate([&](ZNode2D* node) { names.push_back(node->GetName()); });
    EXPECT_EQ(names, (std::vector<std::string>{ "A", "A1", "B" }));
    names.clear();
    a1->Enumerate([&](ZNode2D* node) { names.push_back(node->GetName()); });
    EXPECT_TRUE(names.empty());
    // A node without a parent has no root and does not count as its own.
    EXPECT_EQ(root->GetRoot(), nullptr);
    EXPECT_EQ(a1->GetRoot(), root.get());
}

TEST_F(NodeTree, VisitRunsTheThreeComponentPassesAroundTheNode)
{
    ptr<DrawingNode> parent(new DrawingNode("p"));
    ptr<DrawingNode> child(new DrawingNode("c"));
    parent->AttachChild(child);
    parent->AddComponent(new RecordingComponent("pc"));
    auto* disabled = new RecordingComponent("off");
    disabled->SetEnabled(false);
    parent->AddComponent(disabled);
    gCalls.clear();
    parent->Visit();
    // Pass 0 runs before the node draws, pass 1 between the node and its children, pass 2 after
    // the children. The disabled component gets none of them.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "pc.draw0", "p.node", "pc.draw1", "c.node", "pc.draw2" }));

    gCalls.clear();
    parent->SetVisible(false);
    parent->Visit();
    // Hiding the node also silences its components and its visible child.
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(NodeTree, NamesPathsAndTags)
{
    ptr<ZNode2D> root = Named("root"), a = Named("a"), b = Named("b"), deep = Named("deep");
    root->AttachChild(a);
    root->AttachChild(b);
    a->AttachChild(deep);
    // The three refusals are the name it already has, a sibling's name and an empty one.
    EXPECT_FALSE(a->SetName("a"));
    EXPECT_FALSE(a->SetName("b"));
    EXPECT_FALSE(a->SetName(""));
    EXPECT_TRUE(root->SetName("root2"));
    EXPECT_EQ(deep->GetPath(), "root2/a/deep");
    EXPECT_EQ(root->FindNode("root2/a/deep"), deep.get());
    EXPECT_EQ(root->FindNode("root2"), root.get());
    // A path begins with the name of the top node, so one that starts at a child finds nothing.
    EXPECT_EQ(root->FindNode("a/deep"), nullptr);
    EXPECT_EQ(root->FindNode("root2/zzz"), nullptr);

    deep->SetUniqueName("hero");
    b->SetUniqueName("hero");
    // The second node given this name does not take it over: the lookup returns deep, which also
    // comes before b in tree order.
    EXPECT_EQ(root->FindNode("@hero"), deep.get());
    EXPECT_EQ(root->FindNode("@"), nullptr);

    ptr<ZNode2D> unnamed(new ZNode2D());
    EXPECT_EQ(unnamed->FindNode(""), unnamed.get());

    b->SetTag(-7);
    // Tags below -1 are stored as -1, so a search for -1 finds this node.
    EXPECT_EQ(b->GetTag(), -1);
    a->SetTag(3);
    EXPECT_EQ(root->GetChildByTag(-1), b.get());
    EXPECT_EQ(root->GetChildsByTag(3), (std::vector<ZNode2D*>{ a.get() }));
}

TEST_F(NodeTree, DepthIsBoundedAndAChainOfAHundredThousandAttachesQuickly)
{
    // Every refusal prints a line; capturing them keeps tens of thousands out of the test output
    // and lets them be counted.
    ztest::CaptureStdout capture;
    ptr<ZNode2D> root = Named("root");
    ZNode2D* tip = root.get();
    int attached = 0;
    for (int i = 0; i < 100000; ++i)
    {
        auto* node = new ZNode2D();
        // A refused node has no holder and must be deleted here. The tip then stays where it is,
        // so every later attempt fails at the same depth.
        if (tip->AttachChild(node))
        {
            tip = node;
            ++attached;
        }
        else
            delete node;
    }
    const std::string log = capture.Finish();
    // The root is not counted: the limit is the number of levels below it.
    EXPECT_EQ(attached, ZNode2D::kMaxTreeDepth);
    const std::string line = "[ERR] AttachChild: the tree would be deeper than 1000 levels\n";
    ASSERT_GE(log.size(), line.size());
    EXPECT_EQ(log.substr(0, line.size()), line);
    EXPECT_EQ(log.size(), line.size() * static_cast<size_t>(100000 - attached)) << "one line per refusal";

    // A subtree is measured whole: a two-level branch does not fit one level above the bottom.
    ptr<ZNode2D> branch = Named("branch");
    branch->AttachChild(Named("leaf"));
    ztest::CaptureStdout second;
    // The tip's parent has room for exactly one more level. The branch itself would fit there, but
    // its leaf would be one too deep.
    EXPECT_FALSE(tip->GetParent()->InsertChild(branch, 0));
    EXPECT_EQ(second.Finish(), "[ERR] InsertChild: the tree would be deeper than 1000 levels\n");
    EXPECT_EQ(branch->GetParent(), nullptr);
    // Releasing the root releases the whole chain.
    root.reset();
}

TEST_F(NodeTree, NodesOutlivingTheirSceneLeaveIt)
{
    ptr<ZNode2D> held = Named("held");
    {
        // This is the scene's only handle, so the scene and its root go at the closing brace,
        // while the outer handle keeps held alive.
        ptr<ZScene> scene(new ZScene("s"));
        scene->GetRoot()->AttachChild(held);
        held->AttachChild(Named("inner"));
        ASSERT_EQ(held->GetParentScene(), scene.get());
    }
    EXPECT_EQ(held->GetParentScene(), nullptr);
    EXPECT_EQ(held->GetChildNode(0)->GetParentScene(), nullptr);
    // Attaching and detaching under the survivor touch no scene.
    ptr<ZNode2D> late = Named("late");
    // A scene pointer left behind in held would be passed on to the new child here and would refer
    // to a destroyed scene.
    held->AttachChild(late);
    EXPECT_EQ(late->GetParentScene(), nullptr);
    held->DetachChild(late);
    held->DetachAllChilds();
    EXPECT_EQ(held->GetChildsCount(), 0);
}

// A child list holding nodes that were never attached here (what a reader leaves when it stops
// midway) still empties: each entry only gives up its reference.
TEST_F(NodeTree, DetachingAllEndsForChildrenThatWereNeverAttached)
{
    ptr<ZNode2D> parent(new ZNode2D());
    ptr<ZNode2D> attached(new ZNode2D());
    ptr<ZNode2D> stray(new ZNode2D());
    parent->AttachChild(attached.get());
    // Adds by hand the reference that a child list holds for each entry. Pushing to the list
    // directly leaves the stray node without a parent link, so the loop that empties the list
    // cannot depend on that link to make progress.
    stray->Reference();
    parent->mChilds.push_back(stray.get());
    parent->DetachAllChilds();
    EXPECT_EQ(parent->GetChildsCount(), 0);
    EXPECT_EQ(attached->GetParent(), nullptr);
    EXPECT_EQ(attached->GetReferencesCount(), 1);
    // The list's reference is gone and only the local handle's remains.
    EXPECT_EQ(stray->GetReferencesCount(), 1);

    ptr<ZNode2D> other(new ZNode2D());
    {
        ptr<ZNode2D> owner(new ZNode2D());
        // The same setup, this time emptied by the owner's destructor at the end of the block.
        other->Reference();
        owner->mChilds.push_back(other.get());
    }
    EXPECT_EQ(other->GetReferencesCount(), 1);
}

TEST_F(NodeTree, ANodeThatLeavesInItsOwnStartIsLetGoByTheAttach)
{
    // Both ways into the child list must behave the same, so each goes through the same steps.
    const std::pair<const char*, std::function<bool(ZNode2D&, ZNode2D*)>> ways[] = {
        { "attach", [](ZNode2D& parent, ZNode2D* child) { return parent.AttachChild(child); } },
        { "insert", [](ZNode2D& parent, ZNode2D* child) { return parent.InsertChild(child, 0); } },
    };
    for (const auto& [name, attach] : ways)
    {
        SCOPED_TRACE(name);
        ptr<ZNode2D> parent = Named("parent");
        parent->AttachChild(Named("stays").get());
        // A child attached to a started parent is started during the attach, so its component
        // detaches it before AttachChild or InsertChild has returned.
        parent->Start();
        auto* child = new ZNode2D();
        child->AddComponent(new DetachOnStart());
        // Watches the child without holding it; a counted handle would keep it alive and hide
        // whether the attach let go.
        const ZWeak<ZNode2D> watched(child);
        // The result is true although the child has already left again. The plain pointer must not
        // be used after this call.
        EXPECT_TRUE(attach(*parent, child));
        EXPECT_TRUE(watched.IsGone());
        ASSERT_EQ(parent->GetChildsCount(), 1);
        EXPECT_EQ(parent->GetFirstChild()->GetName(), "stays");
    }
}
