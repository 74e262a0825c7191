/*
 * These tests put image buttons into the live UI manager, alone or inside a switcher, and drive
 * them with simulated pointer events. The first follows one button from hover through press and
 * release to its callback and listeners. The others check that a switcher lays its buttons in a
 * one-row table, hands them on to a new table at each rebuild, and colours just the button clicked
 * last. Positions inside the switcher are read after a draw. Reference-counted pointers keep
 * buttons and tables alive past the containers that drop them.
 */
#include "support/UITest.h"
#include "widgets/ZImageBox.h"
#include "widgets/ZImageButton.h"
#include "widgets/ZSwitcher.h"
#include "widgets/ZTable.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const ZColor kOrange(1.0f, 0.647f, 0.0f, 1.0f);
const ZColor kTransparent(0.0f, 0.0f, 0.0f, 0.0f);

class ImageButtons : public ztest::UITest
{
protected:
    ZUIManager& ui = *ZUIManager::Instance();
};

ZImageButton* Button(const std::string& name, std::vector<std::string>* log = nullptr)
{
    // The lambda copies the log pointer, not the vector, so the vector must outlive the button.
    // With the default null a click leaves no record.
    return new ZImageButton(name, "images/editor_icons/" + name + ".png", [log](ZButton* button) {
        if (log)
            log->push_back("click " + button->GetName());
    });
}
} // namespace

TEST_F(ImageButtons, ClickCallsTheCallbackThenTheListenersOnlyOverTheButton)
{
    std::vector<std::string> log;
    ptr<ZImageButton> button(Button("select", &log));
    button->SetPosition(vec3(10, 10, 0));
    button->SetSize(vec2(32, 32));
    button->AddClickListener([&](ZImageButton* b) { log.push_back("first " + b->GetName()); });
    button->AddClickListener([&](ZImageButton*) { log.push_back("second"); });
    ui.AddWidget(button.get());

    ZImageBox* image = button->GetImageBox();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetParent(), button.get());
    EXPECT_EQ(image->GetFitMode(), 1);
    EXPECT_EQ(image->GetSize(), vec2(32, 32));
    EXPECT_EQ(image->GetWorldRect().mPosition, vec2(10, 10));
    EXPECT_NE(image->GetTexture(), nullptr);
    // The hover has to be set up before the click, since a press is delivered to the widget
    // already under the pointer.
    Move(20, 20);
    EXPECT_EQ(ui.GetHoveredWidget(), button.get()) << "the picture never takes the pointer";

    Click(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{ "click select", "first select", "second" }));
    EXPECT_EQ(ui.GetFocus(), button.get());
    log.clear();
    Down(20, 20);
    EXPECT_TRUE(button->IsPressed());
    // The button covers 10 to 42 on both axes, so (100, 100) is well outside when the release
    // arrives.
    Move(100, 100);
    Up(100, 100);
    EXPECT_TRUE(log.empty()) << "a release outside calls neither";
    Move(20, 20);
    // A right press is consumed like any other event over a widget, yet it runs neither the
    // callback nor the listeners.
    EXPECT_TRUE(Down(20, 20, ZMouseButton::Right));
    Up(20, 20, ZMouseButton::Right);
    EXPECT_TRUE(log.empty());
}

TEST_F(ImageButtons, SwitcherIsARadioGroupInOneRow)
{
    ptr<ZSwitcher> switcher(new ZSwitcher());
    switcher->SetSize(vec2(90, 30));
    ui.AddWidget(switcher.get());
    // With auto-rebuild off, the three additions are only collected and one explicit Rebuild
    // places them all.
    switcher->SetAutoRebuild(false);
    ZImageButton* buttons[3] = { Button("select"), Button("move"), Button("rotate") };
    for (ZImageButton* button : buttons)
    {
        button->SetSize(vec2(24, 24));
        switcher->AddButton(button);
    }
    EXPECT_EQ(switcher->GetChildsCount(), 0) << "nothing before the rebuild";
    switcher->Rebuild();
    ZTable* table = switcher->GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(switcher->GetChildsCount(), 1);
    EXPECT_EQ(table->GetColsCount(), 3);
    EXPECT_EQ(table->GetCell(0, 1)->GetChild(), buttons[1]);
    // Without this extra reference the old table could be destroyed by the second Rebuild, and the
    // checks on its parent and cells would read freed memory.
    ptr<ZTable> old(table); // kept to read what the rebuild left in it
    switcher->Rebuild();
    EXPECT_EQ(switcher->GetChildsCount(), 1) << "the old table went";
    EXPECT_EQ(old->GetParent(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(old->GetCell(0, i)->GetChild(), nullptr) << "the old table gave up button " << i;
    table = switcher->GetTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColsCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table->GetCell(0, i)->GetChild(), buttons[i]) << "the same buttons";

    // The middle column starts at 1 + 29 = 30, and a 24 wide button leaves 5 spare pixels, about 2
    // on the left, hence x 32. Vertically the 28 high row gives 1 + (28 - 24) / 2 = 3.
    DrawUI();
    // The table fills the switcher less its margins: columns of 29, 29 and 30 from x 1.
    EXPECT_EQ(buttons[1]->GetWorldRect().mPosition, vec2(32, 3)) << "centred in the middle column";
    EXPECT_EQ(buttons[0]->GetColor(), kTransparent);
    Move(45, 15);
    Click(45, 15);
    EXPECT_EQ(buttons[1]->GetColor(), kOrange);
    EXPECT_EQ(buttons[0]->GetColor(), kTransparent);
    EXPECT_EQ(buttons[2]->GetColor(), kTransparent);
    // The third column starts at 59 and is 30 wide, so its button spans 62 to 86 and holds x 75.
    Move(75, 15);
    Click(75, 15);
    EXPECT_EQ(buttons[2]->GetColor(), kOrange);
    EXPECT_EQ(buttons[1]->GetColor(), kTransparent);

    // With auto-rebuild on, each added button rebuilds at once.
    ptr<ZSwitcher> automatic(new ZSwitcher());
    automatic->AddButton(Button("scale"));
    automatic->AddButton(Button("anchor"));
    ASSERT_NE(automatic->GetTable(), nullptr);
    EXPECT_EQ(automatic->GetTable()->GetColsCount(), 2);
}

TEST_F(ImageButtons, AButtonOutlivingItsSwitcherStillClicks)
{
    int clicks = 0;
    ptr<ZImageButton> kept(Button("move"));
    kept->mOnClick = [&](ZButton*) { ++clicks; };
    {
        // The switcher lives only in this block. The outer reference keeps the button alive when
        // the switcher is destroyed at the closing brace.
        ptr<ZSwitcher> switcher(new ZSwitcher());
        switcher->AddButton(kept.get());
    }
    kept->SetSize(vec2(20, 20));
    ui.AddWidget(kept.get());
    // Still centred by the switcher's placement: in the middle of the 256 x 256 frame.
    Move(128, 128);
    // A 20 pixel button centred in 256 spans 118 to 138, so the click at 128 lands on it.
    Click(128, 128);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(kept->GetColor(), kTransparent) << "no switcher left to colour it";
}
