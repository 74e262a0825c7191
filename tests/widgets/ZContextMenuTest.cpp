/*
 * Opens context menus in a headless window, drives them with pointer moves, clicks and frame
 * updates, and checks sizes, pixels and which menus stay open. Hovering an item draws the UI
 * first, because rows get their place only when the table draws, then moves the pointer to the
 * item's centre. A hover can open a submenu at once, while closing one is left to the next manager
 * update, so the order of hover, click and update is what many of these tests check. Open menus
 * are counted through the shared widget manager, where each level is a separate top-level widget.
 */
#include "resources/ZTexture.h"
#include "resources/ZTextureManager.h"
#include "support/UITest.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ContextMenuTest : public ztest::UITest
{
protected:
    // The height starts at 0 because adding items sets it. The result is a raw pointer, so the
    // caller either wraps it in a ptr or hands it to the manager.
    ZContextMenu* Open(float x, float y)
    {
        ZContextMenu* menu = new ZContextMenu();
        menu->SetSize(vec2(150, 0));
        menu->SetPosition(vec3(x, y, 0));
        return menu;
    }
    // Draws (tables lay out when drawn) and moves the pointer to the item's centre.
    void HoverItem(ZContextMenuItem* item)
    {
        DrawUI();
        const vec2 size = item->GetSize();
        const vec3 centre = item->LocalToWorld(vec3(size.x / 2, size.y / 2, 0));
        Move(centre.x, centre.y);
    }
    void ClickItem(ZContextMenuItem* item)
    {
        HoverItem(item);
        // The position is read back from the mouse, so the press lands exactly where the hover
        // left the pointer.
        const vec2 p = gMousePosition();
        Click(p.x, p.y);
    }
    static vec2 gMousePosition();
    ZUIManager& ui = *ZUIManager::Instance();
};
} // namespace

#include "platform/ZMouse.h"

vec2 ContextMenuTest::gMousePosition()
{
    return gMouse.GetMousePosition();
}

TEST_F(ContextMenuTest, ItemsAndSeparatorsSetTheHeight)
{
    ptr<ZContextMenu> menu(Open(0, 0));
    EXPECT_TRUE(menu->IsEmpty());
    // Expected height: three items of 24 plus one separator of 6 make 78.
    menu->AddItem(L"Selection", nullptr);
    menu->AddSeparator();
    menu->AddItem(L"Create", nullptr);
    menu->AddItem(L"Use Camera", nullptr);
    EXPECT_FALSE(menu->IsEmpty());
    EXPECT_EQ(menu->GetSize(), vec2(150, 78));
    // A separator is no item but does take a table row, hence 3 items and 4 rows.
    EXPECT_EQ(menu->GetItems().size(), 3u);
    EXPECT_EQ(menu->GetTable()->GetRowsCount(), 4);
    ui.AddWidget(menu.get());
    DrawUI();
    // Row 2 is "Create", since the separator is row 1. It starts at 24 + 6 = 30 within the table,
    // and 148 is the menu's 150 less a pixel on each side.
    EXPECT_EQ(menu->GetTable()->GetCellRect(menu->GetTable()->GetCell(2, 0)), ZRectF(0, 30, 148, 24));
    // The grey separator line halfway down its 6-pixel row, 5 pixels in from each side.
    EXPECT_EQ(Pixel(60, 1 + 24 + 3), 0x808080FFu);
    EXPECT_EQ(Pixel(3, 1 + 24 + 3), 0xE6E6E6FFu);
}

TEST_F(ContextMenuTest, ClickRunsTheActionAndClosesTheMenu)
{
    std::string clicked;
    ZContextMenu* menu = Open(10, 10);
    menu->AddItem(L"First", [&](ZContextMenuItem*) { clicked += "first;"; });
    ZContextMenuItem* second = menu->AddItem(L"Second", [&](ZContextMenuItem*) { clicked += "second;"; });
    ui.AddWidget(menu);
    ClickItem(second);
    EXPECT_EQ(clicked, "second;");
    EXPECT_FALSE(ui.HasWidget(menu));
    // The focus stays on the clicked item even though its menu has left the manager.
    EXPECT_EQ(ui.GetFocus(), second);
}

TEST_F(ContextMenuTest, SubmenuOpensOnHoverAndFollowsThePointer)
{
    // Counts how often the filler runs. It adds no items, so no submenu is kept and the manager
    // still holds one widget.
    int fills = 0;
    ZContextMenu* menu = Open(10, 10);
    ZContextMenuItem* empty = menu->AddItem(L"Nothing", nullptr, [&](ZContextMenu*) { ++fills; });
    ZContextMenuItem* create = menu->AddItem(L"Create", nullptr, [&](ZContextMenu* sub) {
        sub->AddItem(L"Sprite", nullptr);
        sub->AddItem(L"Text", nullptr);
    });
    ZContextMenuItem* plain = menu->AddItem(L"Plain", nullptr);
    ui.AddWidget(menu);

    HoverItem(empty);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(empty->GetSubmenu(), nullptr);
    // The pointer has to leave the item and come back for the filler to run a second time.
    HoverItem(plain);
    HoverItem(empty);
    EXPECT_EQ(fills, 2) << "an empty filler can run again";
    EXPECT_EQ(ui.GetWidgets().size(), 1u);

    HoverItem(create);
    ZContextMenu* sub = create->GetSubmenu();
    ASSERT_NE(sub, nullptr);
    // Opened at the item's top-right corner (159, 35), then moved back inside the 256-wide window.
    EXPECT_EQ(sub->GetPosition(), vec3(106, 35, 0));
    ui.Update();
    // The submenu covers x from 106 on and so overlaps its parent menu, but the centre of "Create"
    // is at 11 + 74 = 85, so the later hover still reaches that item.
    HoverItem(sub->GetItems()[1]);
    ui.Update();
    EXPECT_EQ(create->GetSubmenu(), sub) << "kept while the pointer is inside it";
    // Releasing over the item whose submenu is open does nothing.
    HoverItem(create);
    Click(gMousePosition().x, gMousePosition().y);
    EXPECT_TRUE(ui.HasWidget(menu));
    EXPECT_EQ(create->GetSubmenu(), sub);
    HoverItem(plain);
    // Hovering the sibling is not enough by itself: the submenu is checked as closed only after
    // this update.
    ui.Update();
    EXPECT_EQ(create->GetSubmenu(), nullptr) << "a sibling item closes it";
    EXPECT_TRUE(ui.HasWidget(menu));
    EXPECT_EQ(ui.GetWidgets().size(), 1u);
}

TEST_F(ContextMenuTest, SecondLevelClickClosesOneLevelPerFrame)
{
    bool picked = false;
    ZContextMenu* root = Open(10, 10);
    ZContextMenu* first = nullptr;
    ZContextMenu* second = nullptr;
    // The inner fillers run later, after this one has returned, so they use the test's own locals
    // and not the parameter `sub`. `first` and `second` stay null until their items are hovered.
    ZContextMenuItem* outer = root->AddItem(L"Outer", nullptr, [&](ZContextMenu* sub) {
        first = sub;
        sub->AddItem(L"Inner", nullptr, [&](ZContextMenu* subsub) {
            second = subsub;
            subsub->AddItem(L"Leaf", [&](ZContextMenuItem*) { picked = true; });
        });
    });
    ui.AddWidget(root);
    HoverItem(outer);
    ASSERT_NE(first, nullptr);
    HoverItem(first->GetItems()[0]);
    ASSERT_NE(second, nullptr);
    ui.Update();
    EXPECT_EQ(ui.GetWidgets().size(), 3u);
    ClickItem(second->GetItems()[0]);
    EXPECT_TRUE(picked);
    // The click removes the leaf's menu at once, 3 to 2. Each update then closes one more level, 2
    // to 1 to 0.
    EXPECT_EQ(ui.GetWidgets().size(), 2u);
    ui.Update();
    EXPECT_EQ(ui.GetWidgets().size(), 1u);
    EXPECT_TRUE(ui.HasWidget(root));
    ui.Update();
    EXPECT_TRUE(ui.GetWidgets().empty());
}

TEST_F(ContextMenuTest, PressOutsideClosesEveryMenuAtOnce)
{
    ZContextMenu* root = Open(10, 10);
    ZContextMenuItem* outer = root->AddItem(L"Outer", nullptr, [&](ZContextMenu* sub) { sub->AddItem(L"A", nullptr); });
    ui.AddWidget(root);
    HoverItem(outer);
    ASSERT_EQ(ui.GetWidgets().size(), 2u);
    // Both menus end well above y = 200, so this point is outside each of them. The press alone
    // closes them, with no update in between.
    Move(100, 200);
    Down(100, 200);
    EXPECT_TRUE(ui.GetWidgets().empty());
    // The release and the update arrive with no menu left, and must cope with that.
    Up(100, 200);
    ui.Update();
}

TEST_F(ContextMenuTest, IconItemsShowTheGeneratedIconInTheFirstColumn)
{
    ptr<ZTexture> icon = ZTextureManager::Instance().GetTexture("images/editor_icons/copy.png", 0, 0);
    ASSERT_TRUE(icon && icon->IsLoaded());
    EXPECT_EQ(icon->GetWidth(), 20);
    ZContextMenu* menu = Open(0, 0);
    menu->AddItem(L"Copy", icon.get(), nullptr);
    menu->AddItem(L"Paste", nullptr);
    ui.AddWidget(menu);
    DrawUI();
    DrawUI();
    // The 20-pixel icon sits centred in the 24 x 24 first cell: (3..23, 3..23) in the window.
    const uint32_t grey = 0xE6E6E6FFu;
    EXPECT_NE(Pixel(6, 13), grey);
    // Pixels are packed with red in the high byte and alpha in the low byte, so the mask keeps the
    // alpha.
    EXPECT_EQ(Pixel(6, 13) & 0xFF, 0xFFu) << "opaque inside the rounded square";
    EXPECT_EQ(Pixel(6, 24 + 13), grey) << "the item without an icon";
    EXPECT_EQ(Pixel(2, 13), grey) << "outside the icon";
}
