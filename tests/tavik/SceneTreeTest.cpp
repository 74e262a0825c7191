// The editor's scene tree: one row per node with its icon, clicks that select, drags that re-parent
// keeping the world placement (and refuse drops into the dragged subtree), the row menu's entries
// and operations, and rebuilds that keep expanded rows expanded.
#include "EditorSceneFixture.h"
#include "MenuLabels.h"

#include "core/Value.h"
#include "core/ZArray.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZTreeViewItemNode2D.h"
#include "core/ZFileSystem.h"
#include "platform/ZApplicationInterface.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "script/ZLua.h"
#include "platform/ZMouse.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"
#include "widgets/ZUIManager.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"
#include "resources/ZResourceManager.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZCameraNode.h"
#include "scene/ZSprite2D.h"
#include "support/MathPrinters.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZDragHandler.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeView.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ztest::EditorSceneFixture;

namespace
{
// Fixture for tests that work on a running editor scene in a window. The tests change the node
// tree directly through Add and then call Rebuild before looking up rows. A row pointer from Item
// belongs to the tree shown at that moment, so it has to be fetched again after anything that may
// rebuild the tree.
class SceneTree : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here. Without the check the window would be started, and mScene read, for a test that is
        // already skipped.
        if (IsSkipped())
            return;
        StartInWindow(1280, 800);
        mRoot = mScene->GetRoot();
    }

    // Creates a plain ZNode2D when no node is passed; otherwise it takes over the one given. The
    // local ptr holds a reference across the attach, and after it goes the parent's reference
    // keeps the node alive, so the returned raw pointer is valid only while the node stays
    // attached or is held elsewhere.
    ZNode2D* Add(ZNode2D* parent, const std::string& name, ZNode2D* node = nullptr)
    {
        ptr<ZNode2D> held(node ? node : new ZNode2D());
        held->SetName(name);
        parent->AttachChild(held.get());
        return held.get();
    }

    void Rebuild()
    {
        mScene->RefreshTreeView();
    }

    // Walks the rows of the current tree and compares node addresses, giving null when no row
    // shows the node. The node itself is not read, so the pointer may be one that has already left
    // the scene.
    ZTreeViewItemNode2D* Item(const ZNode2D* node)
    {
        ZTreeViewItemNode2D* found = nullptr;
        mScene->GetSceneTree()->ForEachItem([&](ZTreeViewItem* row) {
            auto* item = dynamic_cast<ZTreeViewItemNode2D*>(row);
            if (item && item->GetNode() == node)
                found = item;
        });
        return found;
    }

    // Hands the release straight to the row, past the UI manager, so no hit test takes place and
    // the position does not matter. The release alone is enough to select; no press comes before
    // it.
    static void LeftClick(ZTreeViewItemNode2D* item)
    {
        ZMouseEvent up(ZMouseEventType::MouseUp, ZMouseButton::Left, vec2(0.0f, 0.0f));
        item->OnMouseEvent(&up);
    }

    // Builds by hand the kind of handler a row's drag carries: an array of rows boxed in an Any,
    // tagged with the rows' payload type. The UI manager knows nothing of it, so the caller owns
    // the handler and must delete it; the tests put it in a unique_ptr.
    static ZDragHandler* Payload(const std::vector<ZTreeViewItemNode2D*>& items)
    {
        ptr<ZArray> payload(new ZArray());
        for (ZTreeViewItemNode2D* item : items)
            payload->PushBack(Any(item));
        auto* handler = new ZDragHandler();
        handler->mPayload = Any(payload.get());
        handler->mPayloadType = ZTreeViewItemNode2D::kPayloadType;
        return handler;
    }

    // Fills a new menu and returns its labels. The menu goes out through the parameter because the
    // entries must still be there when Choose runs one of them; a menu held there from an earlier
    // call is let go.
    static std::vector<std::wstring> MenuOf(ZTreeViewItemNode2D* item, ptr<ZContextMenu>& menu)
    {
        menu = new ZContextMenu();
        item->OnContextMenu(menu.get());
        return ztest::MenuLabels(menu.get());
    }

    // Runs the entry's click handler directly, without mouse or layout. The index comes from the
    // labels MenuOf returned, so labels and items have to be in the same order.
    static void Choose(const ptr<ZContextMenu>& menu, size_t index)
    {
        ZContextMenuItem* entry = menu->GetItems().at(index);
        entry->mOnClick(entry);
    }

    static std::vector<std::string> Names(ZNode2D* node)
    {
        std::vector<std::string> names;
        for (ZNode2D* child : node->GetChilds())
            names.push_back(child->GetName());
        return names;
    }

    // A row's children are widgets of several kinds, so those that are not rows are passed over.
    // What remains is the direct child rows in display order, which can be compared with the order
    // of the nodes.
    static std::vector<ZNode2D*> RowNodes(ZTreeViewItemNode2D* item)
    {
        std::vector<ZNode2D*> nodes;
        for (ZNode2D* child : item->GetChilds())
        {
            if (auto* row = dynamic_cast<ZTreeViewItemNode2D*>(child))
                nodes.push_back(row->GetNode());
        }
        return nodes;
    }

    // Borrowed from the scene once the editor has started. It is not refreshed if another scene is
    // loaded later.
    ZNode2D* mRoot = nullptr;
};
} // namespace

// The icon is looked up by type name alone, so inheritance plays no part: the animated sprite's
// name has no icon of its own and falls to node.png.
TEST_F(SceneTree, RowsMirrorTheNodesWithIconsByExactType)
{
    ZNode2D* sprite = Add(mRoot, "sprite", new ZSprite2D());
    ZNode2D* animated = Add(sprite, "animated", new ZAnimatedSprite2D());
    Add(mRoot, "eye", new ZCameraNode());
    Rebuild();
    ZTreeViewItemNode2D* row = Item(sprite);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLabel()->GetText(), L"sprite");
    EXPECT_EQ(RowNodes(row), std::vector<ZNode2D*>{ animated });
    EXPECT_EQ(ZTreeViewItemNode2D::IconFor(sprite->GetMetaData()->GetTypeName()), "images/editor_icons/sprite.png");
    EXPECT_EQ(ZTreeViewItemNode2D::IconFor(animated->GetMetaData()->GetTypeName()), "images/editor_icons/node.png")
        << "a class derived from the sprite gets the generic icon";
    EXPECT_EQ(ZTreeViewItemNode2D::IconFor("ZCameraNode"), "images/editor_icons/camera.png");
    EXPECT_EQ(ZTreeViewItemNode2D::IconFor("ZText"), "images/widgets/text.png");
}

TEST_F(SceneTree, AClickSelectsTheNodeAndTheToggleKeyAddsIt)
{
    ZNode2D* a = Add(mRoot, "a");
    ZNode2D* b = Add(mRoot, "b");
    Rebuild();
    LeftClick(Item(a));
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ a });
    EXPECT_TRUE(Item(a)->IsSelected()) << "the tree marks the selected node's row";
    // The click event carries no modifier, so the row has to learn of the held key from the global
    // keyboard state, which is set here.
    ZKeyboardEvent down(ZKeyboardEventType::KeyDown, ZTreeViewItemNode2D::kToggleKey);
    gKeyboard.OnKeyEvent(&down);
    LeftClick(Item(b));
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), (std::vector<ZNode2D*>{ a, b }));
    // With the key held, a click on a row that is already selected takes it out: { a, b } becomes
    // { b }.
    LeftClick(Item(a));
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ b });
    // The keyboard is global, so a key left down would turn the clicks of later tests into
    // toggles.
    ZKeyboardEvent up(ZKeyboardEventType::KeyUp, ZTreeViewItemNode2D::kToggleKey);
    gKeyboard.OnKeyEvent(&up);
}

TEST_F(SceneTree, ARowWhoseNodeLeftTheSceneRebuildsTheTreeInsteadOfSelecting)
{
    ZNode2D* gone = Add(mRoot, "gone");
    Rebuild();
    // The click below replaces the tree that owns this row. The extra reference keeps the row
    // alive while its own handler is running.
    ptr<ZTreeViewItemNode2D> stale(Item(gone));
    mRoot->DetachChild(gone);
    // Starts from an empty selection, so a count of zero after the click shows that the click
    // added nothing. From here on the detached node serves only as an address to look for.
    mScene->GetSelection()->Clear();
    LeftClick(stale.get());
    EXPECT_EQ(mScene->GetSelection()->GetCount(), 0);
    EXPECT_EQ(Item(gone), nullptr) << "the rebuilt tree has no row for it";
}

TEST_F(SceneTree, DragsStartOnlyFromSelectedRowsBelowTheRoot)
{
    ZNode2D* a = Add(mRoot, "a");
    Rebuild();
    EXPECT_FALSE(Item(mRoot)->OnDragStart(vec2(0.0f, 0.0f))) << "the root does not move";
    EXPECT_FALSE(Item(a)->OnDragStart(vec2(0.0f, 0.0f))) << "an unselected row does not move";
    mScene->GetSelection()->Set(a);
    EXPECT_TRUE(Item(a)->OnDragStart(vec2(0.0f, 0.0f)));
    ZDragHandler* drag = ZUIManager::Instance()->GetDragHandler();
    ASSERT_NE(drag, nullptr);
    // Compared with the literal text and not with kPayloadType, so a change of the constant shows
    // up here.
    EXPECT_EQ(drag->mPayloadType, "cppobj/TreeViewItem[]");
    ZArray* payload = AnyCast<ZArray*>(drag->mPayload);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->Size(), 1);
    // The manager outlives the test, so the drag is ended here and does not stay active for the
    // next one.
    ZUIManager::Instance()->FinishDrag();
}

TEST_F(SceneTree, AParentDraggedWithItsChildTravelsAlone)
{
    ZNode2D* parent = Add(mRoot, "parent");
    ZNode2D* child = Add(parent, "child");
    ZNode2D* target = Add(mRoot, "target");
    Rebuild();
    // Both nodes are selected, yet the payload holds one row. Were the child carried as well, the
    // drop would take it out of its parent and put it beside it under the target.
    mScene->GetSelection()->SetNodes({ parent, child });
    ASSERT_TRUE(Item(parent)->OnDragStart(vec2(0.0f, 0.0f)));
    ZDragHandler* drag = ZUIManager::Instance()->GetDragHandler();
    ASSERT_EQ(AnyCast<ZArray*>(drag->mPayload)->Size(), 1);
    // Enter comes before drop, as in a real drag. The handler belongs to the manager and is not
    // used after FinishDrag.
    ZTreeViewItemNode2D* onto = Item(target);
    ASSERT_TRUE(onto->OnDragEnter(drag));
    onto->OnDrop(drag);
    ZUIManager::Instance()->FinishDrag();
    EXPECT_EQ(parent->GetParent(), target);
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(RowNodes(Item(target)), std::vector<ZNode2D*>{ parent });
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ parent });
}

TEST_F(SceneTree, DropsIntoTheDraggedSubtreeAreRefusedWithARedBorder)
{
    ZNode2D* a = Add(mRoot, "a");
    ZNode2D* inner = Add(a, "inner");
    ZNode2D* b = Add(mRoot, "b");
    Rebuild();
    std::unique_ptr<ZDragHandler> drag(Payload({ Item(a) }));
    const ZColor red(1, 0, 0, 1);
    const ZColor green(0, 1, 0, 1);
    struct Case
    {
        ZNode2D* target;
        bool accepted;
    };
    // The node itself and its descendant are refused, since either would close a loop in the tree.
    // A sibling is accepted, and so is the root, although it already is the node's parent.
    for (const Case& drop : { Case{ a, false }, Case{ inner, false }, Case{ b, true }, Case{ mRoot, true } })
    {
        SCOPED_TRACE(drop.target->GetName());
        ZTreeViewItemNode2D* row = Item(drop.target);
        EXPECT_EQ(row->OnDragEnter(drag.get()), drop.accepted);
        EXPECT_EQ(row->GetBody()->GetBorderColor(), drop.accepted ? green : red);
        // Leaving has to clear the border after a refusal as well as after an acceptance, or the
        // row would stay coloured.
        row->OnDragLeave(drag.get());
        EXPECT_EQ(row->GetBody()->GetBorderColor(), ZColor(0, 0, 0, 0));
    }
    std::unique_ptr<ZDragHandler> root(Payload({ Item(mRoot) }));
    EXPECT_FALSE(Item(b)->OnDragEnter(root.get())) << "the root is never dropped";
    // The same rows were accepted over b in the loop above, so the changed payload type alone
    // causes this refusal.
    drag->mPayloadType = "text/plain";
    EXPECT_FALSE(Item(b)->OnDragEnter(drag.get()));
}

TEST_F(SceneTree, ADropKeepsTheWorldPlacementAndTheAccumulatedRotation)
{
    ZNode2D* parent = Add(mRoot, "parent");
    parent->SetPosition(vec3(100.0f, 50.0f, 0.0f));
    parent->SetRotation(170.0f);
    ZNode2D* node = Add(parent, "node");
    node->SetPosition(vec3(20.0f, 10.0f, 0.0f));
    node->SetRotation(30.0f);
    ZNode2D* sibling = Add(mRoot, "sibling");
    sibling->SetPosition(vec3(-40.0f, 30.0f, 0.0f));
    sibling->SetRotation(-20.0f);
    // LocalToWorld works from the stored matrices, so they are brought up to date after the
    // positions and rotations are set and before the world point is taken.
    mRoot->UpdateMatrix();
    const vec3 world = parent->LocalToWorld(node->GetPosition());
    Rebuild();
    std::unique_ptr<ZDragHandler> drag(Payload({ Item(node) }));
    ZTreeViewItemNode2D* target = Item(sibling);
    ASSERT_TRUE(target->OnDragEnter(drag.get()));
    target->OnDrop(drag.get());
    EXPECT_EQ(node->GetParent(), sibling);
    // The node's rotation in the world is 170 + 30 = 200. Under a sibling turned by -20 it needs
    // 200 + 20 = 220, and less a full turn that is -140.
    EXPECT_FLOAT_EQ(node->GetRotation(), -140.0f) << "220 brought into range";
    // The node now has a new parent and a new local position, so the matrices are computed again
    // before the same world point is read through the sibling.
    mRoot->UpdateMatrix();
    const vec3 after = sibling->LocalToWorld(node->GetPosition());
    EXPECT_NEAR(after.x, world.x, 1e-3f);
    EXPECT_NEAR(after.y, world.y, 1e-3f);
    // The row fetched before the drop is used again here, so the test also relies on the drop
    // moving rows within the existing tree.
    EXPECT_EQ(RowNodes(target), std::vector<ZNode2D*>{ node });
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ node });
}

TEST_F(SceneTree, TheRootsMenuHasNoOrderEntriesAndNoDelete)
{
    ZNode2D* child = Add(mRoot, "child");
    Rebuild();
    mScene->GetSelection()->Set(mRoot);
    ptr<ZContextMenu> menu;
    const std::vector<std::wstring> root = MenuOf(Item(mRoot), menu);
    EXPECT_EQ(root, (std::vector<std::wstring>{ L"Add Node", L"Add Sprite", L"Add Text", L"Save Node As", L"Import scene",
                                                 L"Add PSD", L"Add PSD to Mem", L"Move by Z (0.25)", L"Move by Z (0.5)",
                                                 L"Move by Z (1.0)" }));
    mScene->GetSelection()->Set(child);
    const std::vector<std::wstring> full = MenuOf(Item(child), menu);
    // The root's ten entries plus four order entries, at positions 3 to 6, plus Delete at the end
    // make 15.
    ASSERT_EQ(full.size(), 15u);
    EXPECT_EQ(full[3], L"Move Up");
    EXPECT_EQ(full[6], L"Bring to Bottom");
    EXPECT_EQ(full.back(), L"Delete");
}

TEST_F(SceneTree, OrderEntriesMoveTheNodeAndItsRowTogether)
{
    ZNode2D* first = Add(mRoot, "first");
    ZNode2D* second = Add(mRoot, "second");
    ZNode2D* third = Add(mRoot, "third");
    Rebuild();
    // Fetched once and used to the end: the order operations must rearrange the rows of this tree
    // and not replace it.
    ZTreeViewItemNode2D* root = Item(mRoot);
    Item(second)->MoveUp();
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{ "second", "first", "third" }));
    EXPECT_EQ(RowNodes(root), (std::vector<ZNode2D*>{ second, first, third }));
    // Moving the last node down, like moving the first one up further below, leaves the order as
    // it was and does not wrap around.
    Item(third)->MoveDown();
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{ "second", "first", "third" })) << "the last stays last";
    Item(second)->MoveUp();
    EXPECT_EQ(RowNodes(root), (std::vector<ZNode2D*>{ second, first, third }));
    // From second, first, third the top move gives third, second, first. The bottom move then
    // brings back second, first, third, so the other two keep their order throughout.
    Item(third)->BringToTop();
    EXPECT_EQ(RowNodes(root), (std::vector<ZNode2D*>{ third, second, first }));
    Item(third)->BringToBottom();
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{ "second", "first", "third" }));
    EXPECT_EQ(RowNodes(root), (std::vector<ZNode2D*>{ second, first, third }));
}

TEST_F(SceneTree, MoveByZSpreadsTheDirectChildrenInDepth)
{
    ZNode2D* parent = Add(mRoot, "parent");
    std::vector<ZNode2D*> children;
    for (const char* name : { "a", "b", "c", "d" })
        children.push_back(Add(parent, name));
    ZNode2D* grandchild = Add(children[1], "deep");
    grandchild->SetPosition(vec3(1.0f, 2.0f, 7.0f));
    children[2]->SetPosition(vec3(5.0f, 6.0f, 9.0f));
    Rebuild();
    ptr<ZContextMenu> menu;
    const std::vector<std::wstring> labels = MenuOf(Item(parent), menu);
    const size_t entry = std::find(labels.begin(), labels.end(), L"Move by Z (0.5)") - labels.begin();
    // A label that is not found gives an index equal to the size, which must not reach Choose.
    ASSERT_LT(entry, labels.size());
    Choose(menu, entry);
    // Each child's depth is its index times the step of 0.5. The old depth is replaced and not
    // added to: the third child had 9 and ends at 2 * 0.5 = 1.
    const float expected[] = { 0.0f, 0.5f, 1.0f, 1.5f };
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_FLOAT_EQ(children[i]->GetPosition().z, expected[i]) << i;
    EXPECT_EQ(children[2]->GetPosition(), vec3(5.0f, 6.0f, 1.0f)) << "x and y stay";
    EXPECT_FLOAT_EQ(grandchild->GetPosition().z, 7.0f) << "deeper nodes keep their depth";
}

TEST_F(SceneTree, AddedChildrenGetRowsAndNamesApartFromTheirSiblings)
{
    ZNode2D* parent = Add(mRoot, "parent");
    Rebuild();
    ptr<ZContextMenu> menu;
    MenuOf(Item(parent), menu);
    // Entry 1 is Add Sprite. Choosing it twice from the same menu makes the second name clash with
    // the first, which is what brings out the _1 suffix.
    Choose(menu, 1);
    Choose(menu, 1);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{ "newZSprite2D", "newZSprite2D_1" }));
    EXPECT_EQ(RowNodes(Item(parent)), parent->GetChilds());
    EXPECT_NE(dynamic_cast<ZSprite2D*>(parent->GetChilds()[0]), nullptr);
}

TEST_F(SceneTree, DeleteDetachesTheOutermostSelectedNodesAndClearsTheSelection)
{
    ZNode2D* parent = Add(mRoot, "parent");
    ZNode2D* child = Add(parent, "child");
    ZNode2D* keep = Add(mRoot, "keep");
    Rebuild();
    // Keeps the parent, and through it the child, alive after the delete detaches them, so that
    // the child's parent can still be read.
    ptr<ZNode2D> heldParent(parent);
    mScene->GetSelection()->SetNodes({ parent, child });
    ptr<ZContextMenu> menu;
    // The menu is opened on a row that is not selected, yet Delete acts on the selection: the
    // clicked node is the one that stays.
    const std::vector<std::wstring> labels = MenuOf(Item(keep), menu);
    ASSERT_EQ(labels.back(), L"Delete");
    Choose(menu, labels.size() - 1);
    EXPECT_EQ(Names(mRoot), std::vector<std::string>{ "keep" });
    EXPECT_EQ(child->GetParent(), parent) << "the child went with its parent";
    EXPECT_EQ(mScene->GetSelection()->GetCount(), 0);
    EXPECT_EQ(RowNodes(Item(mRoot)), std::vector<ZNode2D*>{ keep });
}

TEST_F(SceneTree, ImportAttachesTheFilesTreeUnderAUniqueNameAndRebuilds)
{
    ZNode2D* parent = Add(mRoot, "parent");
    Add(parent, "box");
    Rebuild();
    mRoots.content.Put("scenes/box.zsc", R"({ "Type": "ZNode2D", "Name": "box" })");
    ASSERT_NE(mPlatform, nullptr);
    // The answer has to be queued before the entry runs, because the entry asks for the file while
    // it is being chosen.
    mPlatform->QueueOpenDialogAnswer("scenes/box.zsc");
    ptr<ZContextMenu> menu;
    const std::vector<std::wstring> labels = MenuOf(Item(parent), menu);
    Choose(menu, std::find(labels.begin(), labels.end(), L"Import scene") - labels.begin());
    // The imported root is called box, like the child already there, so it is renamed to box_1 and
    // the existing child keeps its name.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{ "box", "box_1" }));
    ASSERT_NE(Item(parent->GetChilds()[1]), nullptr) << "the tree was rebuilt";

    // A file chosen outside the content and writable folders is read as well.
    ztest::TempFolder elsewhere;
    elsewhere.Put("crate.zsc", R"({ "Type": "ZNode2D", "Name": "crate" })");
    mPlatform->QueueOpenDialogAnswer(elsewhere.Path() + "crate.zsc");
    // The import rebuilt the tree, so the row and its menu are fetched anew.
    const std::vector<std::wstring> again = MenuOf(Item(parent), menu);
    Choose(menu, std::find(again.begin(), again.end(), L"Import scene") - again.begin());
    EXPECT_EQ(Names(parent), (std::vector<std::string>{ "box", "box_1", "crate" }));
}

// Both layered-image entries hand the picked file to the layer reader, which finds no layers here:
// nothing is added and nothing is printed.
TEST_F(SceneTree, TheLayeredImageEntriesAddNothingWhenTheReaderFindsNoLayers)
{
    ZNode2D* parent = Add(mRoot, "parent");
    Rebuild();
    // The four letters are the signature a PSD file begins with; the file ends right after them,
    // so there is nothing further to read.
    mRoots.content.Put("art/layers.psd", "8BPS");
    ASSERT_NE(mPlatform, nullptr);
    for (const wchar_t* entry : { L"Add PSD", L"Add PSD to Mem" })
    {
        mPlatform->QueueOpenDialogAnswer("art/layers.psd");
        ptr<ZContextMenu> menu;
        const std::vector<std::wstring> labels = MenuOf(Item(parent), menu);
        // The menu's icons load in the background and report what they miss: those lines come first.
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
        ztest::CaptureStdout capture;
        Choose(menu, std::find(labels.begin(), labels.end(), entry) - labels.begin());
        EXPECT_EQ(capture.Finish(), "") << entry;
        EXPECT_TRUE(parent->GetChilds().empty()) << entry;
    }
}

TEST_F(SceneTree, RefreshTreeViewRebuildsAtOncePostingNothingAndThePostedNotificationRebuildsToo)
{
    Add(mRoot, "first");
    Rebuild();
    int heard = 0;
    // Counts the notifications posted, to tell a direct rebuild from one that goes through the
    // notification.
    NotificationManager::Instance().Subscribe("RefreshTreeView", this, [&](const Any&) { ++heard; });
    struct Case
    {
        const char* name;
        std::function<void()> refresh;
        bool posts;
    };
    const Case cases[] = {
        { "the operation", [this] { mScene->RefreshTreeView(); }, false },
        { "the script global", [] { ZLua::Instance().RunString("ZUtils_RefreshTreeView()", nullptr); }, false },
        { "key 167 released",
          [this] {
              ZKeyboardEvent release(ZKeyboardEventType::KeyUp, ZGameEditorScene::kKeyRefreshTree);
              mScene->OnKeyboardEvent(&release);
          },
          false },
        { "the notification", [] { NotificationManager::Instance().Notify("RefreshTreeView"); }, true },
    };
    for (const Case& c : cases)
    {
        ZNode2D* added = Add(mRoot, c.name);
        heard = 0;
        // Holding the old tree keeps its address in use. Otherwise the new tree could be allocated
        // at the same place and the comparison below would fail despite a rebuild.
        const ptr<ZTreeView> before(mScene->GetSceneTree());
        c.refresh();
        EXPECT_NE(mScene->GetSceneTree(), before.get()) << c.name;
        EXPECT_NE(Item(added), nullptr) << c.name << ": the new node has its row";
        EXPECT_EQ(heard, c.posts ? 1 : 0) << c.name;
    }
}

TEST_F(SceneTree, RebuildingKeepsExpandedRowsExpanded)
{
    ZNode2D* open = Add(mRoot, "open");
    Add(open, "inside");
    ZNode2D* shut = Add(mRoot, "shut");
    Add(shut, "inside");
    Rebuild();
    Item(mRoot)->SetExpanded(true);
    Item(open)->SetExpanded(true);
    mScene->GetSelection()->Clear();
    const ptr<ZTreeView> before(mScene->GetSceneTree());
    mScene->RefreshTreeView();
    EXPECT_NE(mScene->GetSceneTree(), before.get());
    EXPECT_TRUE(Item(mRoot)->IsExpanded());
    EXPECT_TRUE(Item(open)->IsExpanded());
    EXPECT_FALSE(Item(shut)->IsExpanded());
    // A rebuild has to take the old tree out of the parent widget; if it only added the new one,
    // the count would grow.
    EXPECT_EQ(mScene->GetSceneTree()->GetParentWidget()->GetChildsCount(), 2) << "the tree and its scroll bar";
}

namespace
{
// A mouse event as the platform sends it: the pointer's state first, then the UI manager's routing.
void Mouse(ZMouseEventType type, ZMouseButton button, const vec3& at)
{
    // The application pointer is null only while the global mouse takes the event, so nothing that
    // handler does can go through the application. It is restored before the UI manager gets the
    // event by the explicit call.
    ZMouseEvent event(type, button, vec2(at.x, at.y));
    ZApplicationInterface* application = gApplication;
    gApplication = nullptr;
    gMouse.OnMouseEvent(&event);
    gApplication = application;
    ZUIManager::Instance()->OnMouseEvent(&event);
}

// The scissor test is renderer state that lasts from one draw to the next, so it is switched off
// first and a clip left by earlier drawing cannot cut this frame.
void DrawFrame()
{
    gRender.SetScissorTest(false);
    ZUIManager::Instance()->Draw();
    gRender.Flush();
}
} // namespace

TEST_F(SceneTree, ThroughTheMouseAClickSelectsAndADragReparents)
{
    ZNode2D* a = Add(mRoot, "a");
    ZNode2D* b = Add(mRoot, "b");
    if (!ztest::HeadlessGL::MakeCurrent() || !ztest::HeadlessGL::InitRenderer())
        GTEST_SKIP() << "no headless GL context";
    ZFileSystem::Instance()->AddSearchPath("built", ZORVANE_DEFAULT_CONTENT_DIR, -3);
    gRender.SetViewport(0, 0, ztest::HeadlessGL::kWidth, ztest::HeadlessGL::kHeight);
    Rebuild();
    Item(mRoot)->SetExpanded(true);
    mScene->GetSelection()->Clear();
    // The rows lay themselves out while they draw.
    DrawFrame();
    DrawFrame();
    // A point slightly inside the label, turned into window coordinates. Both points are stored
    // before any event is sent, so later changes to the tree do not shift the path of the pointer.
    auto rowPoint = [this](ZNode2D* node) { return Item(node)->GetLabel()->LocalToWorld(vec3(3.0f, 5.0f, 0.0f)); };
    const vec3 onA = rowPoint(a);
    const vec3 onB = rowPoint(b);
    ASSERT_GT(onB.y, onA.y) << "b's row lies below a's";

    Mouse(ZMouseEventType::MouseMove, ZMouseButton::None, onA);
    Mouse(ZMouseEventType::MouseDown, ZMouseButton::Left, onA);
    Mouse(ZMouseEventType::MouseUp, ZMouseButton::Left, onA);
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ a });

    // The earlier click left a selected, which a drag needs in order to start; this second press
    // is the one that begins it.
    Mouse(ZMouseEventType::MouseDown, ZMouseButton::Left, onA);
    // A pixel's move over the pressed row starts the drag; the pointer then travels to b's row.
    Mouse(ZMouseEventType::MouseMove, ZMouseButton::Left, onA + vec3(1.0f, 0.0f, 0.0f));
    // Goes a quarter, a half, three quarters and then the whole way, so the last move lies on b's
    // row and enters it before the release drops there.
    for (float step = 1.0f; step <= 4.0f; step += 1.0f)
        Mouse(ZMouseEventType::MouseMove, ZMouseButton::Left, onA + (onB - onA) * (step / 4.0f));
    EXPECT_NE(ZUIManager::Instance()->GetDragHandler(), nullptr) << "the selected row is being dragged";
    Mouse(ZMouseEventType::MouseUp, ZMouseButton::Left, onB);
    EXPECT_EQ(ZUIManager::Instance()->GetDragHandler(), nullptr);
    EXPECT_EQ(a->GetParent(), b);
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ a });
}
