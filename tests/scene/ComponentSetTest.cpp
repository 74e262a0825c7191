/*
 * Checks how a node keeps its components: lookup by name, the order of hooks on add, remove and
 * clear, and hooks that change the set or free the node while it is working. The test components
 * write to one shared log, gHooks, which tests clear just before the step they examine, so that
 * the expected list holds that step's hooks alone.
 */
#include "core/ZWeak.h"
#include "scene/ZComponent.h"
#include "scene/ZComponentSet.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Entries read label.hook in call order. The fixture empties the log before each test, as it
// outlives them.
std::vector<std::string> gHooks;

// Logs its hooks under a label separate from the component name, so that two components of the
// same name can be told apart.
struct Hooked : ZComponent
{
    Hooked(std::string label, std::string name, bool multiple = true) : mLabel(std::move(label)), mMultiple(multiple)
    {
        mName = std::move(name);
    }
    bool IsMultipleAllowed() const override { return mMultiple; }
    void OnStart() override { ZComponent::OnStart(); gHooks.push_back(mLabel + ".start"); }
    void OnStop() override { ZComponent::OnStop(); gHooks.push_back(mLabel + ".stop"); }
    void OnPause() override { ZComponent::OnPause(); gHooks.push_back(mLabel + ".pause"); }
    void OnAdd() override { gHooks.push_back(mLabel + ".add"); }
    void OnRemove() override { gHooks.push_back(mLabel + ".remove"); }
    // The entry shows whether the owner was set at the moment of the call, which tells attaching
    // from letting go.
    void OnOwnerChanged() override { gHooks.push_back(mLabel + (mOwner ? ".owner" : ".noowner")); }
    void OnUpdate(float) override { gHooks.push_back(mLabel + ".update"); }
    void OnTransformChanged() override { gHooks.push_back(mLabel + ".moved"); }
    std::string mLabel;
    bool mMultiple;
};

// Removes itself from its owner while the owner is running through its components.
struct SelfRemover : ZComponent
{
    void OnUpdate(float) override
    {
        // Counted before the removal, because the owner may hold the last reference and the object
        // must not be touched afterwards.
        ++mUpdates;
        GetOwner()->RemoveComponent(this);
    }
    int mUpdates = 0;
};

// Detaches its own node from the node's parent in one of its hooks, the first time that hook runs.
struct SelfDetacher : ZComponent
{
    explicit SelfDetacher(std::string hook) : mHook(std::move(hook)) { mName = "Detacher"; }
    void OnAdd() override { Hook("add"); }
    void OnStart() override { ZComponent::OnStart(); Hook("start"); }
    void OnStop() override { ZComponent::OnStop(); Hook("stop"); }
    void OnRemove() override { Hook("remove"); }
    void Hook(const char* name)
    {
        // The parent is needed for the detach, so a hook that runs without an owner or parent does
        // nothing and leaves mDone false.
        if (mHook != name || mDone || !mOwner || !mOwner->GetParent())
            return;
        // Set before the detach, so that a hook run again from inside it does not detach twice.
        // After the detach the owner may be freed and is not used again.
        mDone = true;
        mOwner->GetParent()->DetachChild(mOwner);
    }
    std::string mHook;
    bool mDone = false;
};

class ComponentSet : public ::testing::Test
{
protected:
    void SetUp() override { gHooks.clear(); }
    ptr<ZNode2D> node{ new ZNode2D() };
};
} // namespace

TEST_F(ComponentSet, SameNameRules)
{
    ptr<Hooked> first(new Hooked("1", "Body"));
    ptr<Hooked> second(new Hooked("2", "Body"));
    node->AddComponent(first);
    node->AddComponent(second);
    // Lookup by name gives the component added last, while the list keeps both in the order they
    // were added.
    EXPECT_EQ(node->GetComponent("Body"), second.get());
    EXPECT_EQ(node->GetComponents("Body"), (std::vector<ZComponent*>{ first.get(), second.get() }));

    // Removing the later one erases the name's entry although the earlier one stays.
    node->RemoveComponent(second);
    EXPECT_EQ(node->GetComponent("Body"), nullptr);
    EXPECT_EQ(node->GetAllComponents().size(), 1u);

    ptr<Hooked> single(new Hooked("s", "Rigid", false));
    // This one would allow others of its name, but the component already on the node forbids them,
    // and that one decides. The refused component gets no owner.
    ptr<Hooked> refused(new Hooked("r", "Rigid"));
    node->AddComponent(single);
    EXPECT_FALSE(node->IsCanAddComponent("Rigid"));
    node->AddComponent(refused);
    EXPECT_EQ(refused->GetOwner(), nullptr);
    EXPECT_EQ(node->GetComponent("Rigid"), single.get());
    EXPECT_TRUE(node->IsCanAddComponent("Anything"));
}

// Runs an add and a remove for each mix of started and paused. A pause is passed on to a new
// component only if the node has also started.
TEST_F(ComponentSet, HookOrderOnAddAndRemove)
{
    struct Case
    {
        bool started;
        bool paused;
        std::vector<std::string> onAdd;
    };
    const Case cases[] = {
        { false, false, { "h.owner", "h.add" } },
        { false, true, { "h.owner", "h.add" } },
        { true, false, { "h.owner", "h.add", "h.start" } },
        { true, true, { "h.owner", "h.add", "h.start", "h.pause" } },
    };
    for (const Case& c : cases)
    {
        ptr<ZNode2D> owner(new ZNode2D());
        if (c.started)
            owner->Start();
        if (c.paused)
            owner->OnPause();
        gHooks.clear();
        ptr<Hooked> h(new Hooked("h", "H"));
        owner->AddComponent(h);
        EXPECT_EQ(gHooks, c.onAdd) << "started " << c.started << " paused " << c.paused;
        gHooks.clear();
        owner->RemoveComponent(h);
        std::vector<std::string> onRemove;
        if (c.started)
            onRemove.push_back("h.stop");
        // Stop comes first and only on a started node; the owner is cleared last, so OnRemove can
        // still reach it.
        onRemove.insert(onRemove.end(), { "h.remove", "h.noowner" });
        EXPECT_EQ(gHooks, onRemove);
        // The one reference left is the test's own: the node has given its back.
        EXPECT_EQ(h->GetReferencesCount(), 1);
    }
}

TEST_F(ComponentSet, ClearSendsNoStopAndRemovingAStrangerChangesNothing)
{
    ptr<Hooked> h(new Hooked("h", "H"));
    node->AddComponent(h);
    node->Start();
    // Shares the name H with the attached component, which shows that removal goes by the object
    // and not by its name.
    ptr<Hooked> stranger(new Hooked("x", "H"));
    gHooks.clear();
    node->RemoveComponent(stranger);
    EXPECT_TRUE(gHooks.empty());
    node->RemoveAllComponents();
    // The order is the reverse of RemoveComponent: the owner is already cleared when OnRemove
    // runs, and no stop is sent although the node has started.
    EXPECT_EQ(gHooks, (std::vector<std::string>{ "h.noowner", "h.remove" }));
}

TEST_F(ComponentSet, DisabledComponentsMissOnlyUpdateAndDraw)
{
    ptr<Hooked> h(new Hooked("h", "H"));
    h->SetEnabled(false);
    node->AddComponent(h);
    node->Start();
    // The move is made before the log is cleared, so the h.moved entry below comes from Update,
    // which tells even a disabled component about it.
    node->SetPosition(vec3(1, 2, 0));
    gHooks.clear();
    node->Update(0.1f);
    EXPECT_EQ(gHooks, (std::vector<std::string>{ "h.moved" }));
    node->Stop();
    EXPECT_EQ(gHooks.back(), "h.stop");
}

TEST_F(ComponentSet, ComponentRemovingItselfDuringUpdateIsSafe)
{
    ptr<Hooked> before(new Hooked("b", "B"));
    // Held by a plain pointer, so the test keeps no reference of its own and must not use it after
    // the first Update.
    auto* remover = new SelfRemover();
    ptr<Hooked> after(new Hooked("a", "A"));
    node->AddComponent(before);
    node->AddComponent(remover);
    node->AddComponent(after);
    // Settles the pending transform first; otherwise the moved hooks would appear among the
    // updates.
    node->UpdateMatrixIfNeeded();
    gHooks.clear();
    node->Update(0.1f);
    // The component after the removed one must not be skipped in the same pass.
    EXPECT_EQ(gHooks, (std::vector<std::string>{ "b.update", "a.update" }));
    EXPECT_EQ(node->GetAllComponents().size(), 2u);
    node->Update(0.1f);
    EXPECT_EQ(gHooks.size(), 4u);
}

TEST_F(ComponentSet, AHookThatReleasesItsOwnNodeEndsTheAddOrRemove)
{
    // The node is held by its parent alone, so detaching it in the hook frees it and its set.
    struct Case
    {
        const char* hook;
        bool started;
        bool removeAfterAdd;
    };
    const Case cases[] = {
        { "add", false, false },
        { "start", true, false },
        { "stop", true, true },
        { "remove", false, true },
        { "remove", true, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.hook) + (c.started ? " started" : " stopped"));
        ptr<ZNode2D> parent(new ZNode2D());
        // Started before the child is attached, so that the child is running when the component is
        // added and the start hook fires inside AddComponent.
        if (c.started)
            parent->Start();
        auto* child = new ZNode2D();
        parent->AttachChild(child);
        // Watches the child without keeping it alive; the plain pointer cannot tell whether the
        // node is gone.
        const ZWeak<ZNode2D> watched(child);
        ptr<SelfDetacher> detacher(new SelfDetacher(c.hook));
        child->AddComponent(detacher.get());
        if (c.removeAfterAdd)
        {
            // Here the add must have left the node alone, and this is checked before child is used
            // again. In the add and start cases the child is already freed at this point.
            ASSERT_EQ(detacher->GetOwner(), child);
            child->RemoveComponent(detacher.get());
        }
        EXPECT_TRUE(detacher->mDone);
        EXPECT_TRUE(watched.IsGone());
        EXPECT_EQ(parent->GetChildsCount(), 0);
        EXPECT_EQ(detacher->GetOwner(), nullptr);
        // The component outlives the node through the test's reference, and the freed set has
        // dropped its own.
        EXPECT_EQ(detacher->GetReferencesCount(), 1);
    }
}
