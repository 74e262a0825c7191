/*
 * Checks containers that stack their children from top to bottom and take the summed height as
 * their own. The first cases attach fixed-height blocks and read back positions and total; the
 * nested and drop-down cases show a change deep inside travelling up to the outer widget's height
 * without another call on it. The last case creates the classes through the type registry, which
 * has to be filled before the lookup.
 */
#include "core/Value.h"
#include "core/ZTypeManager.h"
#include "support/MathPrinters.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZDropDownTab.h"
#include "widgets/ZLabel.h"
#include "widgets/ZVerticalWidgetList.h"

#include <gtest/gtest.h>

namespace
{
ZWidget* Block(float height)
{
    ZWidget* widget = new ZWidget();
    widget->SetSize(vec2(40, height));
    return widget;
}

// Width 1 with the percent flag means the parent's full width; the height starts at 0 because
// stacking replaces it.
ZVerticalWidgetList* FullWidthList()
{
    ZVerticalWidgetList* list = new ZVerticalWidgetList();
    list->mSizePercent.x = true;
    list->SetSize(vec2(1, 0));
    return list;
}
} // namespace

TEST(VerticalWidgetList, StacksChildrenAndTakesTheirHeight)
{
    ptr<ZVerticalWidgetList> list(FullWidthList());
    ZWidget* a = Block(20);
    ZWidget* b = Block(30);
    ZWidget* c = Block(10);
    // Stacking overwrites the 99 with a's height, 20; c then starts at 20 + 30 = 50 and the list
    // ends at 60.
    b->SetPosition(vec3(7, 99, 0));
    for (ZWidget* child : { a, b, c })
        EXPECT_TRUE(list->AttachChild(child));
    EXPECT_EQ(a->GetPosition(), vec3(0, 0, 0));
    EXPECT_EQ(b->GetPosition(), vec3(7, 20, 0)) << "x is kept";
    EXPECT_EQ(c->GetPosition(), vec3(0, 50, 0));
    EXPECT_EQ(list->mSize, vec2(1, 60));
    EXPECT_TRUE(list->mSizePercent.x);
    EXPECT_FALSE(list->mSizePercent.y);

    ptr<ZWidget> tall(Block(1));
    tall->mSizePercent.y = true;
    EXPECT_FALSE(list->AttachChild(tall.get())) << "a height in percent cannot be stacked";
    EXPECT_EQ(tall->GetParent(), nullptr);

    // Only attaching relayouts: a detached child leaves its gap until the next attach.
    list->DetachChild(a);
    EXPECT_EQ(b->GetPosition().y, 20);
    list->AttachChild(Block(5));
    EXPECT_EQ(b->GetPosition().y, 0);
    // b moves to 0, c to 30 and the new block to 40, so the list ends at 40 + 5 = 45.
    EXPECT_EQ(list->mSize.y, 45);

    // A fixed-width list keeps its width.
    ptr<ZVerticalWidgetList> fixed(new ZVerticalWidgetList());
    fixed->SetSize(vec2(80, 3));
    fixed->AttachChild(Block(12));
    EXPECT_EQ(fixed->mSize, vec2(80, 12));
}

TEST(VerticalWidgetList, AnInnerListKeepsTheOuterUpToDate)
{
    ptr<ZVerticalWidgetList> outer(FullWidthList());
    ZVerticalWidgetList* inner = FullWidthList();
    outer->AttachChild(Block(10));
    outer->AttachChild(inner);
    outer->AttachChild(Block(10));
    // The inner list is still empty and adds nothing: 10 + 0 + 10.
    EXPECT_EQ(outer->mSize.y, 20);
    inner->AttachChild(Block(25));
    EXPECT_EQ(inner->mSize.y, 25);
    EXPECT_EQ(outer->mSize.y, 45);
    EXPECT_EQ(outer->GetChilds()[2]->GetPosition().y, 35);
}

TEST(DropDownTab, HeaderAboveContentAndCollapsesToIt)
{
    ptr<ZDropDownTab> tab(new ZDropDownTab());
    EXPECT_EQ(tab->mSize, vec2(1, 20));
    EXPECT_TRUE(tab->mSizePercent.x);
    ASSERT_EQ(tab->GetChildsCount(), 2);
    EXPECT_EQ(tab->GetChilds()[1], tab->GetContent());
    EXPECT_EQ(tab->GetContent()->GetPosition().y, 20);
    EXPECT_EQ(tab->GetMenuButton()->GetName(), "cm");
    EXPECT_EQ(tab->GetMenuButton()->GetLabel()->GetText(), L"...");
    EXPECT_EQ(tab->GetTitleLabel()->GetDockType(), ZDockType::Fill);

    tab->GetContent()->AttachChild(Block(60));
    tab->GetContent()->AttachChild(Block(40));
    // Header 20 plus 60 + 40 of content.
    EXPECT_EQ(tab->mSize.y, 120);
    tab->Collapse();
    EXPECT_TRUE(tab->IsCollapsed());
    EXPECT_EQ(tab->mSize.y, 20);
    tab->ToggleCollapsed();
    EXPECT_FALSE(tab->IsCollapsed());
    EXPECT_EQ(tab->mSize.y, 120);

    // The "V" button toggles the section.
    ZButton* collapser = dynamic_cast<ZButton*>(tab->GetChilds()[0]->GetChilds()[1]->GetChilds()[0]);
    ASSERT_NE(collapser, nullptr);
    EXPECT_EQ(collapser->GetName(), "collapser");
    // Calls the handler directly, with no mouse event; the tab is expanded at this point, so one
    // call collapses it to the header.
    collapser->mOnClick(collapser);
    EXPECT_EQ(tab->mSize.y, 20);
}

TEST(VerticalWidgetList, ClassesCanBeCreatedByName)
{
    ZTypeManager::Instance().ReflectAllTypes();
    for (const char* name : { "ZVerticalWidgetList", "ZDropDownTab", "ZHRangeBar" })
    {
        ZMetaData* meta = ZTypeManager::Instance().FindByName(name);
        ASSERT_NE(meta, nullptr) << name;
        Any object = meta->CreateInstance();
        ASSERT_TRUE(object.HasBox()) << name;
        ZWidget* widget = AnyCast<ZWidget*>(object);
        ASSERT_NE(widget, nullptr) << name;
        // The cast yields a base pointer, yet the metadata must be that of the class asked for by
        // name.
        EXPECT_EQ(widget->GetMetaData(), meta) << name;
    }
}
