/*
 * Pins down how the editor's selection keeps three things in step: its ordered list of nodes, the
 * selected mark on each node, and the "OnSelectionChanged" posts. The fixture subscribes to that
 * notification and counts the posts, and Posts() hands out the count and resets it, so each check
 * sees only what happened since the one before. Single steps and compound steps follow different
 * posting rules, which the tests fix separately. The rest covers null nodes, muted notifications,
 * the united bounding box and the references held on nodes.
 */
#include "core/NotificationManager.h"
#include "core/ZTypeManager.h"
#include "editor/ZSelection.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class Selection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        // The callback captures this, so TearDown has to unsubscribe with the same name and owner
        // before the fixture goes. Subscribing before the selection is made means a post from its
        // construction would be counted too.
        NotificationManager::Instance().Subscribe("OnSelectionChanged", this, [this](const Any& payload) {
            ++mPosts;
            mPayload = AnyCast<ZSelection*>(payload);
        });
        for (auto& node : mNodes)
            node = new ZNode2D();
        mSelection = new ZSelection();
    }
    void TearDown() override { NotificationManager::Instance().Unsubscribe("OnSelectionChanged", this); }

    // Posts since the last call.
    int Posts()
    {
        const int posts = mPosts;
        mPosts = 0;
        return posts;
    }

    // The fixture's own references keep the nodes alive after the selection lets them go, so their
    // marks can still be read.
    ptr<ZNode2D> mNodes[3];
    ptr<ZSelection> mSelection;
    int mPosts = 0;
    ZSelection* mPayload = nullptr;
};
} // namespace

TEST_F(Selection, SingleStepsFollowTheirNotificationRules)
{
    ZNode2D* a = mNodes[0].get();
    mSelection->Add(a);
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(mPayload, mSelection.get());
    EXPECT_TRUE(a->IsSelected());
    // Adding a node that is already held neither posts nor lists it twice.
    mSelection->Add(a);
    EXPECT_EQ(Posts(), 0);
    EXPECT_EQ(mSelection->GetCount(), 1);

    // Removing a selected node is silent; removing one that is not selected posts without a change.
    mSelection->Remove(a);
    EXPECT_EQ(Posts(), 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(mSelection->GetCount(), 0);
    mSelection->Remove(a);
    EXPECT_EQ(Posts(), 1);

    mSelection->Toggle(a);
    mSelection->Toggle(a);
    // Two toggles give two posts, although a plain Remove of a selected node gives none.
    EXPECT_EQ(Posts(), 2);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(mSelection->GetCount(), 0);

    mSelection->Clear();
    EXPECT_EQ(Posts(), 0);
}

TEST_F(Selection, ClearWithoutUnmarkKeepsTheMarks)
{
    mSelection->AddNodes({ mNodes[0].get(), mNodes[1].get() });
    EXPECT_EQ(Posts(), 1);
    // List and mark are separate state: passing false empties the list and still posts, but
    // IsSelected() stays true on both nodes.
    mSelection->Clear(false);
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(mSelection->GetCount(), 0);
    EXPECT_TRUE(mNodes[0]->IsSelected());
    EXPECT_TRUE(mNodes[1]->IsSelected());
}

TEST_F(Selection, CompoundStepsPostOnceEvenWithoutAChange)
{
    ZNode2D* a = mNodes[0].get();
    ZNode2D* b = mNodes[1].get();
    ZNode2D* c = mNodes[2].get();
    mSelection->Set(a);
    EXPECT_EQ(Posts(), 1);
    mSelection->Set(a);
    EXPECT_EQ(Posts(), 1);

    mSelection->SetNodes({ c, b });
    EXPECT_EQ(Posts(), 1);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(mSelection->GetSelection(), (std::vector<ZNode2D*>{ c, b }));

    mSelection->AddNodes({});
    EXPECT_EQ(Posts(), 1);
    // b is already held and keeps its place, while a goes to the end: c, b becomes c, b, a.
    mSelection->AddNodes({ a, b });
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(mSelection->GetSelection(), (std::vector<ZNode2D*>{ c, b, a }));

    // The others keep their order when one leaves.
    mSelection->RemoveNodes({ b, b });
    // Naming b twice still gives one post, and the second b finds nothing left to remove.
    EXPECT_EQ(Posts(), 1);
    EXPECT_EQ(mSelection->GetSelection(), (std::vector<ZNode2D*>{ c, a }));
}

TEST_F(Selection, NullNodesAreNeitherMarkedNorHeld)
{
    mSelection->Set(nullptr);
    EXPECT_EQ(mSelection->GetCount(), 0);
    mSelection->SetNodes({ nullptr, mNodes[0].get() });
    EXPECT_EQ(mSelection->GetSelection(), (std::vector<ZNode2D*>{ mNodes[0].get() }));
}

TEST_F(Selection, SwitchedOffItPostsNothingAndStillAnnouncesOnceBackOn)
{
    mSelection->SetNotificationsEnabled(false);
    mSelection->Add(mNodes[0].get());
    // This node isn't selected, a case that posts when notifications are on.
    mSelection->Remove(mNodes[1].get());
    mSelection->SetNodes({ mNodes[1].get() });
    mSelection->AddNodes({});
    mSelection->Clear();
    EXPECT_EQ(Posts(), 0);
    mSelection->SetNotificationsEnabled(true);
    // The batch flag was restored by every compound step above.
    mSelection->Add(mNodes[2].get());
    EXPECT_EQ(Posts(), 1);
}

TEST_F(Selection, TheBoundingBoxUnitesTheSelectedNodes)
{
    EXPECT_EQ(mSelection->GetBoundingBox().mSize, vec2(0, 0));
    mNodes[0]->SetSize(vec2(10, 10));
    mNodes[1]->SetSize(vec2(10, 10));
    mNodes[1]->SetPosition(vec3(20, 30, 0));
    // World boxes follow the world matrices, which the update pass refreshes.
    mNodes[0]->Update(0.0f);
    mNodes[1]->Update(0.0f);
    mSelection->SetNodes({ mNodes[0].get(), mNodes[1].get() });
    const ZRectF expected = mNodes[0]->GetWorldBoundingBox().Union(mNodes[1]->GetWorldBoundingBox());
    const ZRectF box = mSelection->GetBoundingBox();
    EXPECT_EQ(box.mPosition, expected.mPosition);
    EXPECT_EQ(box.mSize, expected.mSize);
    // Equal boxes 10 wide and 20 apart span 30, so a result above 25 can't come from one node
    // alone.
    EXPECT_GT(box.mSize.x, 25.0f);
}

TEST_F(Selection, ReleasingTheSelectionReleasesItsNodes)
{
    ZNode2D* a = new ZNode2D();
    ptr<ZNode2D> watch(a);
    mSelection->Add(a);
    // One reference is watch, the other the selection's. Releasing the selection gives back its
    // own but doesn't clear the node's mark.
    EXPECT_EQ(a->GetReferencesCount(), 2);
    mSelection.reset();
    EXPECT_EQ(a->GetReferencesCount(), 1);
    EXPECT_TRUE(a->IsSelected());
}
