/*
 * Drives a drop-down list through its cycle: items go in, a release on the box or a click of the
 * drop button opens a context menu as a second top-level widget, and picking a row changes the
 * list's text and fires the callback. The fixture docks one list in a host and counts callbacks in
 * picks. Clicks use window pixels, so they rest on the geometry that DrawUI lays out in SetUp.
 */
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZDropDownList.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

namespace
{
class DropDownList : public ztest::UITest
{
protected:
    // A list 150 x 25 at (11, 11), docked in a host at (10, 10).
    void SetUp() override
    {
        ztest::UITest::SetUp();
        host = new ZWidget();
        host->SetPosition(vec3(10, 10, 0));
        host->SetSize(vec2(152, 27));
        list = new ZDropDownList();
        list->SetDockType(ZDockType::Fill);
        host->AttachChild(list.get());
        ui.AddWidget(host.get());
        list->mOnItemSelected = [this](ZDropDownList* sender) {
            EXPECT_EQ(sender, list.get());
            ++picks;
        };
        list->SetItems({ L"Normal", L"PingPong", L"Loop" });
        DrawUI();
    }

    // Tells an open menu from a closed one by the number of top-level widgets: the host alone
    // means closed, the host plus one means open. With a third widget registered it returns null
    // even if a menu is up.
    ZContextMenu* OpenMenu() const
    {
        return ui.GetWidgets().size() == 2 ? dynamic_cast<ZContextMenu*>(ui.GetWidgets().back().get()) : nullptr;
    }

    ZUIManager& ui = *ZUIManager::Instance();
    ptr<ZWidget> host;
    ptr<ZDropDownList> list;
    int picks = 0;
};
} // namespace

TEST_F(DropDownList, ShowsTheFirstItem)
{
    EXPECT_EQ(list->GetText(), L"Normal");
    EXPECT_FALSE(list->GetTextBox()->IsEditable());
    list->SetItems({});
    EXPECT_EQ(list->GetText(), L"");
    // Hands the list its own, now empty, item set; the text must stay empty rather than be taken
    // from a first item.
    list->SetItems(list->GetItems());
    EXPECT_EQ(list->GetText(), L"");
}

TEST_F(DropDownList, AReleaseOnTheBoxOpensTheItemsUnderTheListAndAPickCallsBackOnce)
{
    Move(60, 20);
    Click(60, 20);
    ZContextMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPosition(), vec3(12, 36, 0)) << "1 right of the list's left edge, at its bottom edge";
    EXPECT_EQ(menu->GetSize(), vec2(150, 72));
    ASSERT_EQ(menu->GetItems().size(), 3u);
    EXPECT_EQ(menu->GetFirstChild()->GetColor(), ZColor(1, 1, 1, 1));
    EXPECT_EQ(picks, 0);

    DrawUI();
    // The second row of the menu: 1 pixel of frame, then 24 per item.
    Move(60, 36 + 1 + 24 + 12);
    Click(60, 36 + 1 + 24 + 12);
    EXPECT_EQ(list->GetText(), L"PingPong");
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(OpenMenu(), nullptr) << "the menu closed itself";
}

TEST_F(DropDownList, TheButtonOpensTooAndClosingWithoutAPickCallsNothing)
{
    ZButton* drop = dynamic_cast<ZButton*>(list->GetCell(0, 1)->GetChild());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetName(), "drop");
    drop->mOnClick(drop);
    ASSERT_NE(OpenMenu(), nullptr);
    Move(200, 200);
    Click(200, 200);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(list->GetText(), L"Normal");

    // Items changed since: the next opening shows them; an empty list opens an empty menu.
    list->SetItems({ L"One" });
    list->ShowContext();
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->GetItems().size(), 1u);
    // The earlier menu has to go first, because OpenMenu recognises a menu only while exactly two
    // widgets are registered.
    ui.CloseWidget(OpenMenu(), true);
    list->SetItems({});
    list->ShowContext();
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu()->GetSize().y, 0);
}

TEST_F(DropDownList, AnOpenMenuOutlivesTheListsTree)
{
    list->ShowContext();
    ZContextMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    ZDropDownList* raw = list.get();
    // Replaces the fixture's handler, which compares the sender with list.get(); that is null once
    // list is reset below.
    list->mOnItemSelected = [&](ZDropDownList* sender) {
        EXPECT_EQ(sender, raw);
        ++picks;
    };
    host->DetachChild(raw);
    list.reset();
    // Neither the host nor the fixture holds the list any more, yet the item's handler must still
    // reach it, so the open menu has to keep it alive.
    menu->GetItems()[2]->mOnClick(menu->GetItems()[2]);
    EXPECT_EQ(raw->GetText(), L"Loop");
    EXPECT_EQ(picks, 1);
    // Comes last: raw is not an owner and may dangle once the menu is released.
    ui.Clear();
}
