/*
 * A tree view 200 by 100 is added to the UI for each fixture test, filled with rows through a
 * small helper, and then clicked, scrolled or rearranged. Each row carries a body 18 pixels high,
 * and an expanded row grows by the height of its children. Sizes change as soon as a row opens or
 * closes, but positions are checked after a draw has placed the rows. Selection is kept in the
 * rows and gathered by the tree, which also opens collapsed ancestors on request.
 */
#include "core/ZTypeManager.h"
#include "platform/ZMouseEvent.h"
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZTreeViewItem.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TreeView : public ztest::UITest
{
protected:
    void SetUp() override
    {
        ztest::UITest::SetUp();
        tree = new ZTreeView();
        tree->SetSize(vec2(200, 100));
        ui.AddWidget(tree.get());
    }

    // Builds a row for this tree and attaches it to the parent, which may be the tree or another
    // row. The returned pointer holds no reference, so it is good only while the parent or the
    // caller keeps the row.
    ZTreeViewItem* Row(ZNode2D* parent, const wchar_t* text)
    {
        ZTreeViewItem* row = new ZTreeViewItem(tree.get());
        row->SetText(text);
        parent->AttachChild(row);
        return row;
    }

    // The pointer arrives first: a press goes to the widget hovered before it.
    static void ClickAt(float x, float y)
    {
        Move(x, y);
        Click(x, y);
    }

    std::vector<ZTreeViewItem*> Selected() { return tree->GetSelectedList(); }

    ZUIManager& ui = *ZUIManager::Instance();
    ptr<ZTreeView> tree;
};

// Calls the widget directly, so no hover is needed. The result tells whether the widget absorbed
// the wheel or would let it go on to its parents.
bool WheelOn(ZWidget* widget, float amount)
{
    ZMouseEvent event(ZMouseEventType::WheelMove, ZMouseButton::None, vec2(0, 0), amount);
    widget->OnMouseEvent(&event);
    return event.IsHandled();
}
} // namespace

TEST_F(TreeView, RowsStackTheirVisibleChildrenBelowTheBody)
{
    ZTreeViewItem* parent = Row(tree.get(), L"parent");
    ZTreeViewItem* a = Row(parent, L"a");
    ZTreeViewItem* b = Row(parent, L"b");
    EXPECT_EQ(parent->GetSize(), vec2(100, 18)) << "collapsed: the body only";
    EXPECT_FALSE(a->IsVisible());
    parent->SetExpanded(true);
    EXPECT_EQ(parent->GetExpander()->GetLabel()->GetText(), L"-");
    // Three bodies of 18 give a height of 54, and the children's indent of 5 widens the row from
    // 100 to 105.
    EXPECT_EQ(parent->GetSize(), vec2(105, 54));
    DrawUI();
    EXPECT_EQ(a->GetPosition(), vec3(5, 18, 0));
    EXPECT_EQ(b->GetPosition(), vec3(5, 36, 0));
    EXPECT_EQ(parent->GetPosition(), vec3(10, 0, 0)) << "top rows at 5 times their depth plus 5";
    EXPECT_EQ(a->GetDepth(), 2);
    // Child positions are relative to the parent row: 10 + 5 across and 18 down, directly under
    // the parent's body.
    EXPECT_EQ(a->GetWorldRect().mPosition, vec2(15, 18));

    parent->SetExpanded(false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_EQ(parent->GetSize(), vec2(100, 18));
    EXPECT_EQ(parent->GetExpander()->GetLabel()->GetText(), L"+");

    // The expander opens the row like SetExpanded; a second row below moves with the first's height.
    ZTreeViewItem* next = Row(tree.get(), L"next");
    DrawUI();
    EXPECT_EQ(next->GetPosition().y, 18);
    // The parent's body starts at x 10 and is 18 high, so this point falls on its expander,
    // halfway down.
    ClickAt(22, 9);
    EXPECT_TRUE(parent->IsExpanded());
    EXPECT_TRUE(Selected().empty()) << "the expander's press never reaches the row";
    DrawUI();
    EXPECT_EQ(next->GetPosition().y, 54);
}

TEST_F(TreeView, OnlyRowsAttachAndTheExpanderFollowsThem)
{
    ZTreeViewItem* row = Row(tree.get(), L"row");
    EXPECT_FALSE(row->GetExpander()->IsVisible());
    ptr<ZWidget> plain(new ZWidget());
    // Any widget that is not a row is refused, and so is null; neither leaves a trace among the
    // children.
    EXPECT_FALSE(row->AttachChild(plain.get()));
    EXPECT_FALSE(row->AttachChild(nullptr));
    EXPECT_EQ(row->GetChildsCount(), 1) << "the body alone";
    ZTreeViewItem* child = Row(row, L"child");
    EXPECT_EQ(child->GetParent(), row);
    EXPECT_TRUE(row->GetExpander()->IsVisible());
    // The child was owned by the row alone, so its pointer must not be used after this.
    row->DetachChild(child);
    EXPECT_FALSE(row->GetExpander()->IsVisible());

    EXPECT_EQ(row->GetLabel()->GetText(), L"row");
    EXPECT_EQ(row->GetBody()->GetColsCount(), 2);
    // Even a null icon adds the column, and the second call reuses it, which takes the body from 2
    // to 3 columns just once.
    row->SetIcon(nullptr);
    row->SetIcon(nullptr);
    ASSERT_EQ(row->GetBody()->GetColsCount(), 3) << "the icon column comes once";
    EXPECT_EQ(row->GetBody()->GetCol(1)->mCurrentWidth, 18);

    // Created without a tree or text, a row has nothing to lay out, so its size is zero until a
    // body is built.
    ptr<ZTreeViewItem> bare(new ZTreeViewItem());
    EXPECT_EQ(bare->GetSize(), vec2(0, 0)) << "no body yet";
    EXPECT_EQ(bare->GetTreeView(), nullptr);
}

TEST_F(TreeView, ClicksSelectOneRowAndKeyHundredThirtyToggles)
{
    ZTreeViewItem* first = Row(tree.get(), L"first");
    ZTreeViewItem* second = Row(tree.get(), L"second");
    ZTreeViewItem* third = Row(tree.get(), L"third");
    DrawUI();
    // With rows 18 high, y values of 9, 27 and 45 are the middles of the first three. At x 80 the
    // press misses the expander and selects the row.
    ClickAt(80, 9);
    EXPECT_EQ(Selected(), std::vector<ZTreeViewItem*>{ first });
    ClickAt(80, 27);
    EXPECT_EQ(Selected(), std::vector<ZTreeViewItem*>{ second });

    HoldKey(ZTreeView::kMultiSelectKey, true);
    ClickAt(80, 45);
    ClickAt(80, 9);
    // The list comes in tree order, not in the order of clicks: third was added before first. The
    // second row was still selected from the plain click.
    EXPECT_EQ(Selected(), (std::vector<ZTreeViewItem*>{ first, second, third }));
    // While the key is held, clicking a selected row takes it out and leaves the others alone.
    ClickAt(80, 27);
    EXPECT_EQ(Selected(), (std::vector<ZTreeViewItem*>{ first, third }));
    EXPECT_EQ(tree->GetSelectedCount(), 2);
    HoldKey(ZTreeView::kMultiSelectKey, false);
    // Without the key, a click replaces the whole selection, even when the clicked row was already
    // part of it.
    ClickAt(80, 45);
    EXPECT_EQ(Selected(), std::vector<ZTreeViewItem*>{ third });
}

TEST_F(TreeView, MultipleSelectionOpensTheCollapsedAncestors)
{
    ZTreeViewItem* top = Row(tree.get(), L"top");
    ZTreeViewItem* middle = Row(top, L"middle");
    ZTreeViewItem* leaf = Row(middle, L"leaf");
    std::vector<ZTreeViewItem*> order;
    tree->ForEachItem([&](ZTreeViewItem* row) { order.push_back(row); });
    EXPECT_EQ(order, (std::vector<ZTreeViewItem*>{ top, middle, leaf })) << "collapsed rows included";
    // The row's own state must be set before the tree is told, because OnItemSelected reads it and
    // opens the ancestors only for a row that is selected.
    leaf->SetSelected(true);
    tree->OnItemSelected(leaf, true);
    EXPECT_TRUE(top->IsExpanded());
    EXPECT_TRUE(middle->IsExpanded());
    leaf->SetSelected(false);
    top->SetExpanded(false);
    tree->OnItemSelected(leaf, true);
    EXPECT_FALSE(top->IsExpanded()) << "a row just deselected opens nothing";
}

TEST_F(TreeView, WheelScrollsOnlyOverflowingContent)
{
    for (int i = 0; i < 3; ++i)
        Row(tree.get(), L"row");
    DrawUI();
    // Three rows of 18 need 54 of the 100 pixels, so there is nothing to scroll and the wheel is
    // left for the parents.
    EXPECT_FALSE(WheelOn(tree.get(), -30)) << "54 rows' worth fits in 100";
    EXPECT_EQ(tree->GetScrollOffset(), vec2(0, 0));

    for (int i = 0; i < 5; ++i)
        Row(tree.get(), L"row");
    DrawUI(); // 8 rows: 144 high, overflow 44
    // Thirty wheel units make one pixel: -600 scrolls by -20. Later 3000 asks for +100 and stops
    // at 0, and -3000 asks for -100 and stops at the overflow of -44.
    EXPECT_TRUE(WheelOn(tree.get(), -600));
    EXPECT_EQ(tree->GetScrollOffset(), vec2(0, -20));
    EXPECT_TRUE(WheelOn(tree.get(), 3000)) << "past the top is absorbed";
    EXPECT_EQ(tree->GetScrollOffset(), vec2(0, 0));
    EXPECT_FALSE(WheelOn(tree.get(), -3000)) << "past the bottom goes on to the parents";
    EXPECT_EQ(tree->GetScrollOffset(), vec2(0, -44));
}

TEST(TreeViewReflection, RowsAreRegisteredByName)
{
    // The type is looked up by its name as text, and an instance must report the very same
    // metadata object.
    ZMetaData* meta = ZTypeManager::Instance().FindByName("ZTreeViewItem");
    ASSERT_NE(meta, nullptr);
    ptr<ZTreeViewItem> row(new ZTreeViewItem());
    EXPECT_EQ(row->GetMetaData(), meta);
}

TEST_F(TreeView, ARowMovedOutOfItsTreeSelectsOnlyItself)
{
    ZTreeViewItem* stays = Row(tree.get(), L"stays");
    stays->SetSelected(true);
    // This reference keeps the row alive once it is detached and the tree has gone.
    ptr<ZTreeViewItem> moved(Row(tree.get(), L"moved"));
    tree->DetachChild(moved.get());
    // Both holders have to let go, the fixture here and the UI manager in the next line, before
    // the tree is destroyed. The pointer to the row that stayed behind is dead from then on.
    tree.reset();
    ZUIManager::Instance()->Clear();
    ptr<ZWidget> elsewhere(new ZWidget());
    elsewhere->SetSize(vec2(200, 50));
    elsewhere->AttachChild(moved.get());
    ZUIManager::Instance()->AddWidget(elsewhere.get());
    // The row is now hit through a plain widget, so the click has to work from the row's own
    // state, with no tree to clear other selections.
    ClickAt(80, 9);
    EXPECT_TRUE(moved->IsSelected()) << "and its old, gone tree is not asked";
}
