/*
 * Tests a tabbed menu: a row of buttons picks which page is visible, and a footer holds an
 * optional widget. AddTab creates a button as wide as its title plus 25, places it after the
 * earlier ones and docks the page in a shared area. The first tab added is selected at once, while
 * later pages start hidden. A button finds its tab by name, calls that tab's callback if there is
 * one, and then switches the page.
 */
#include "resources/ZFont.h"
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZMenu.h"
#include "widgets/ZScrollBar.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZSeparator.h"
#include "widgets/ZTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
const ZColor kOrange(1.0f, 0.647f, 0.0f, 1.0f);
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);

class Menu : public ztest::UITest
{
protected:
    // The index is not checked, so the tab must already have been added. Buttons are the children
    // of the tab row in the order of their AddTab calls.
    ZButton* TabButton(int index) const { return dynamic_cast<ZButton*>(menu->GetTabButtons()->GetChilds()[index]); }

    // Measures with the font of the first tab's label, so at least one tab must exist. Without a
    // font it returns 0.
    float TitleWidth(const wchar_t* title) const
    {
        ZFont* font = TabButton(0)->GetLabel()->GetTextMesh().GetFont();
        return font ? font->MeasureText(title, vec2(0, 0)).mSize.x : 0.0f;
    }

    ptr<ZMenu> menu{ new ZMenu("tools") };
};
} // namespace

TEST_F(Menu, TheFirstTabIsChosenAndLaterOnesWaitToTheRight)
{
    EXPECT_EQ(menu->GetCurrentTab(), -1);
    EXPECT_EQ(menu->GetName(), "tools");
    EXPECT_EQ(menu->GetTable()->GetRowsCount(), 3);
    // The third row has no height while the footer holds nothing.
    EXPECT_EQ(menu->GetTable()->GetRow(2)->mCurrentHeight, 0) << "an empty footer";
    std::vector<std::pair<ZMenu*, int>> changes;
    const auto record = [&](ZMenu* sender, int index) { changes.emplace_back(sender, index); };
    ZMenuTab* pages[3] = { new ZMenuTab("modify", L"Modify"), new ZMenuTab("create", L"Create"),
                           new ZMenuTab("scene", L"Scene") };
    // Adding the first tab selects it without calling record; the list of changes below holds only
    // the later click.
    menu->AddTab(pages[0], "modify", record);
    menu->AddTab(pages[1], "create", record);
    menu->AddTab(pages[2], "scene", nullptr);

    EXPECT_EQ(menu->GetCurrentTab(), 0);
    EXPECT_EQ(TabButton(0)->GetColor(), kOrange);
    EXPECT_EQ(TabButton(1)->GetColor(), kTransparent);
    EXPECT_TRUE(pages[0]->IsVisible());
    EXPECT_FALSE(pages[1]->IsVisible());
    EXPECT_FALSE(pages[2]->IsVisible());
    EXPECT_EQ(pages[1]->GetParent(), menu->GetPages());
    EXPECT_EQ(pages[1]->GetDockType(), ZDockType::Fill);
    EXPECT_EQ(pages[1]->GetMargins().mLeft, 5);

    const float modify = TitleWidth(L"Modify") + 25, create = TitleWidth(L"Create") + 25;
    // A measured width of 0, as TitleWidth gives without a font, would make the size checks below
    // prove little, so the test stops here in that case.
    ASSERT_GT(modify, 25);
    EXPECT_EQ(TabButton(0)->GetName(), "modify");
    EXPECT_FLOAT_EQ(TabButton(0)->mSize.x, modify);
    EXPECT_TRUE(TabButton(0)->mSizePercent.y);
    EXPECT_FLOAT_EQ(TabButton(1)->GetPosition().x, modify);
    // Each button starts where the one before it ends, so the third lies at the sum of the first
    // two widths.
    EXPECT_FLOAT_EQ(TabButton(2)->GetPosition().x, modify + create);

    // A click on a tab's button tells the callback, then shows its page.
    TabButton(1)->mOnClick(TabButton(1));
    EXPECT_EQ(changes, (std::vector<std::pair<ZMenu*, int>>{ { menu.get(), 1 } }));
    EXPECT_EQ(menu->GetCurrentTab(), 1);
    EXPECT_EQ(TabButton(1)->GetColor(), kOrange);
    EXPECT_EQ(TabButton(0)->GetColor(), kTransparent);
    EXPECT_TRUE(pages[1]->IsVisible());
    EXPECT_FALSE(pages[0]->IsVisible());
    TabButton(2)->mOnClick(TabButton(2));
    EXPECT_EQ(menu->GetCurrentTab(), 2) << "a tab without callback still switches";
    EXPECT_EQ(changes.size(), 1u);

    // An index without a tab changes nothing.
    menu->SelectTab(3);
    // Both ends are tried: 3 is one past the last of three tabs, and -1 is the value reported when
    // no tab is chosen.
    menu->SelectTab(-1);
    EXPECT_EQ(menu->GetCurrentTab(), 2);
    EXPECT_TRUE(pages[2]->IsVisible());
}

TEST_F(Menu, TabsOfOneNameSelectTheFirst)
{
    menu->AddTab(new ZMenuTab("a", L"A"), "same", nullptr);
    menu->AddTab(new ZMenuTab("b", L"B"), "same", nullptr);
    // The lookup by name stops at the first match, so pressing the second button selects tab 0.
    // Names have to be unique for each tab to be reachable by its button.
    TabButton(1)->mOnClick(TabButton(1));
    EXPECT_EQ(menu->GetCurrentTab(), 0);
}

TEST_F(Menu, PagesScrollTheirContentAndSeparatorsFollowTheRow)
{
    // The page stands alone here; it builds its scroll box and content without being added to a
    // menu.
    ptr<ZMenuTab> page(new ZMenuTab("page", L"Page"));
    ZScrollBox* box = page->GetScrollBox();
    EXPECT_FALSE(box->GetVScrollBar()->IsVisible());
    EXPECT_FALSE(box->GetHScrollBar()->IsVisible());
    EXPECT_EQ(box->GetCol(1)->mCurrentWidth, 0);
    for (float width : { 40.0f, 30.0f })
    {
        ZWidget* button = new ZWidget();
        // The position is taken before attaching, since the sum would otherwise include the new
        // widget itself. The two widgets land at 0 and 40.
        button->SetPosition(vec3(SumChildWidths(page->GetContent()), 0, 0));
        button->SetSize(vec2(width, 20));
        page->GetContent()->AttachChild(button);
    }
    page->AddSeparator();
    ZSeparator* separator = dynamic_cast<ZSeparator*>(page->GetContent()->GetChilds().back());
    ASSERT_NE(separator, nullptr);
    // The separator goes to the end of the row, 40 + 30 = 70, and its own pixel of width raises
    // the sum to 71.
    EXPECT_FLOAT_EQ(separator->GetPosition().x, 70);
    EXPECT_EQ(separator->GetOrientation(), 0);
    EXPECT_TRUE(separator->mSizePercent.y);
    // Orientation 0 is an upright line: its height follows the parent in percent and its width is
    // fixed. Orientation 1 swaps the two.
    EXPECT_FALSE(separator->mSizePercent.x);
    EXPECT_EQ(separator->GetColor(), ZColor(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(SumChildWidths(page->GetContent()), 71);

    ptr<ZSeparator> line(new ZSeparator(1));
    EXPECT_TRUE(line->mSizePercent.x);
    EXPECT_FALSE(line->mSizePercent.y);
    EXPECT_EQ(line->GetBorderColor(), kTransparent);
}

TEST_F(Menu, ClearFooterEmptiesIt)
{
    menu->GetFooter()->SetChild(new ZWidget());
    ASSERT_EQ(menu->GetFooter()->GetChildsCount(), 1);
    menu->ClearFooter();
    EXPECT_EQ(menu->GetFooter()->GetChildsCount(), 0);
    // The single-child slot is checked as well as the child count, because a stale pointer could
    // remain there after the child is removed.
    EXPECT_EQ(menu->GetFooter()->GetChild(), nullptr);
}
