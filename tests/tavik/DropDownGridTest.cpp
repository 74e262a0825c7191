// The right panel's sections: a property grid in a drop-down tab, with the row buttons chosen by the
// members' attributes: the anchor and position popups of nine corners, the colour picker, the node
// pick through the picker tool, and the "..." button of a container that opens the array editor.
#include "EditorSceneFixture.h"

#include "core/StringConversions.h"
#include "core/Value.h"
#include "editor/panels/ZArrayEditorView.h"
#include "editor/panels/ZPropertyGrid.h"
#include "editor/tools/ZToolManager.h"
#include "physics/components/ZComponentFollower.h"
#include "physics/components/ZComponentRigidBody.h"
#include "render/ZRender.h"
#include "scene/ZSprite2D.h"
#include "support/MathPrinters.h"
#include "widgets/ZContextView.h"
#include "widgets/ZDropDownTab.h"
#include "widgets/ZImageButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZTable.h"
#include "widgets/ZTextBox.h"

#include <algorithm>
#include <string>

using ztest::EditorSceneFixture;

namespace
{
// Drives a property grid the way a user would: a test attaches an object to the editor scene,
// builds a section for it, clicks the button of a named row, and then checks both the object and
// the text in the row's editor. The helpers form that path, from the section to the row, its
// button, and the popup or view the click put last in the UI manager's widget list. Clicks call
// the button's handler directly, so their effects are checked straight after, with no frame drawn
// between.
class DropDownGrid : public EditorSceneFixture
{
protected:
    // A skip in the base SetUp returns from that function alone, so it has to be asked about here
    // before the window is started.
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        if (IsSkipped())
            return;
        // The anchor test relies on this width of 1280 when it works out where the popup lands.
        StartInWindow(1280, 800);
    }

    // The section for the object; the tab is held for the test.
    ZPropertyGrid* Section(const Any& object)
    {
        // A second call in the same test replaces the tab held in mTab, so work with the earlier
        // grid has to be finished by then.
        auto [tab, grid] = mScene->CreateDDGrid(object, L"section", false);
        mTab = tab;
        EXPECT_EQ(tab->GetTitleLabel()->GetText(), L"section");
        return grid;
    }

    // The result points into the grid's own rows, so look a row up again after a change instead of
    // keeping the pointer. An unknown name gives null.
    static const ZPropertyRow* Row(ZPropertyGrid* grid, const std::string& name)
    {
        for (const ZPropertyRow& row : grid->GetRows())
        {
            if (row.mName == name)
                return &row;
        }
        return nullptr;
    }

    // Null has two meanings here: no row has that name, or the row's button cell holds no button,
    // since dynamic_cast passes a null child through as null.
    static ZButton* RowButton(ZPropertyGrid* grid, const std::string& name)
    {
        const ZPropertyRow* row = Row(grid, name);
        return row ? dynamic_cast<ZButton*>(row->mButtonCell->GetChild()) : nullptr;
    }

    // The ASSERT ends this helper and not the test that called it, so a missing button is reported
    // and the test runs on.
    static void Click(ZButton* button)
    {
        ASSERT_NE(button, nullptr);
        button->mOnClick(button);
    }

    // Call it right after the click that opens something, as a widget added later would take the
    // last place. The list must not be empty.
    static ZWidget* TopWidget() { return ZUIManager::Instance()->GetWidgets().back().get(); }

    // The enumeration is not cut short; the check on found makes the first button of that name
    // win. A node with the name that is not a button leaves found null and the search goes on.
    static ZButton* Corner(ZWidget* popup, const std::string& name)
    {
        ZButton* found = nullptr;
        popup->Enumerate([&](ZNode2D* node) {
            if (!found && node->GetName() == name)
                found = dynamic_cast<ZButton*>(node);
        });
        return found;
    }

    ptr<ZDropDownTab> mTab;
};
} // namespace

TEST_F(DropDownGrid, TheAnchorPopupPutsTheAnchorOnACornerOfTheNode)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    mScene->GetRoot()->AttachChild(sprite.get());
    sprite->SetSize(vec2(200.0f, 100.0f));
    sprite->SetIsAnchorPercent(true);
    ZPropertyGrid* grid = Section(Any(sprite.get()));
    ZButton* button = RowButton(grid, "Anchor");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetName(), "lol");
    Click(button);
    auto* popup = dynamic_cast<ZContextView*>(TopWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSize(), vec2(60.0f, 60.0f));
    const vec2 size = button->GetSize();
    // The button's far corner in world coordinates. With a 60-wide popup the largest x is 1220, so
    // a corner at 1250 would give 1220 and one at 900 stays 900; y is expected unclamped.
    const vec3 corner = button->LocalToWorld(vec3(size.x, size.y, 0.0f));
    // At the button's bottom-right corner, moved back inside the 1280-wide window where it would leave it.
    EXPECT_EQ(popup->GetPosition(), vec3(std::min(corner.x, 1280.0f - 60.0f), corner.y, 0.0f));

    // "Bottom" is the middle of the bottom edge: half the width and the full height, so 0.5 and 1
    // in percent mode. In points the same corner on the 200 by 100 sprite is 200 * 0.5 = 100 and
    // 100 * 1 = 100. The popup is clicked twice without being reopened.
    Click(Corner(popup, "Bottom"));
    EXPECT_EQ(sprite->GetAnchor(), vec2(0.5f, 1.0f)) << "in percent";
    sprite->SetIsAnchorPercent(false);
    Click(Corner(popup, "Bottom"));
    EXPECT_EQ(sprite->GetAnchor(), vec2(100.0f, 100.0f)) << "in points";
    EXPECT_EQ(dynamic_cast<ZTextBox*>(Row(grid, "Anchor")->mEditor)->GetText(), L"100 100 0");
    EXPECT_NE(Corner(popup, "RightTop"), nullptr);
    EXPECT_NE(Corner(popup, "LeftBottom"), nullptr);
}

// Corners are measured from the parent's left top, with y growing upwards, so places lower in the
// parent are negative. In a 300 by 200 parent the centre is 300 / 2 = 150 and -200 / 2 = -100,
// while z stays at 7.
TEST_F(DropDownGrid, ThePositionPopupPlacesTheNodeInsideItsParent)
{
    ptr<ZSprite2D> parent(new ZSprite2D());
    parent->SetSize(vec2(300.0f, 200.0f));
    mScene->GetRoot()->AttachChild(parent.get());
    ptr<ZSprite2D> child(new ZSprite2D());
    parent->AttachChild(child.get());
    child->SetPosition(vec3(5.0f, 5.0f, 7.0f));
    ZPropertyGrid* grid = Section(Any(child.get()));
    Click(RowButton(grid, "Position"));
    ZWidget* popup = TopWidget();
    Click(Corner(popup, "Center"));
    EXPECT_EQ(child->GetPosition(), vec3(150.0f, -100.0f, 7.0f)) << "depth kept";
    EXPECT_EQ(dynamic_cast<ZTextBox*>(Row(grid, "Position")->mEditor)->GetText(), L"150 -100 7");
    const std::pair<const char*, const wchar_t*> topRow[] = {
        { "LeftTop", L"0 0 7" }, { "Top", L"150 0 7" }, { "RightTop", L"300 0 7" }, { "RightBottom", L"300 -200 7" } };
    for (const auto& [corner, text] : topRow)
    {
        Click(Corner(popup, corner));
        EXPECT_EQ(dynamic_cast<ZTextBox*>(Row(grid, "Position")->mEditor)->GetText(), text) << corner;
    }

    // The root has no parent whose size could place a corner, so "Center" must leave it alone,
    // while "LeftTop" needs no size and sets x and y to zero.
    ZNode2D* root = mScene->GetRoot();
    root->SetPosition(vec3(4.0f, 4.0f, 2.0f));
    ZPropertyGrid* rootGrid = Section(Any(root));
    Click(RowButton(rootGrid, "Position"));
    popup = TopWidget();
    Click(Corner(popup, "Center"));
    EXPECT_EQ(root->GetPosition(), vec3(4.0f, 4.0f, 2.0f)) << "without a parent only LeftTop applies";
    Click(Corner(popup, "LeftTop"));
    EXPECT_EQ(root->GetPosition(), vec3(0.0f, 0.0f, 2.0f));
}

TEST_F(DropDownGrid, TheColourButtonTakesThePickersColour)
{
    ASSERT_NE(mPlatform, nullptr);
    ptr<ZSprite2D> sprite(new ZSprite2D());
    mScene->GetRoot()->AttachChild(sprite.get());
    ZPropertyGrid* grid = Section(Any(sprite.get()));
    // The answer is queued before the click because the handler asks for the colour during it, and
    // the sprite is checked as soon as it returns.
    mPlatform->QueueColorAnswer(ZColor(0.0f, 1.0f, 0.0f, 1.0f));
    Click(RowButton(grid, "Color"));
    EXPECT_EQ(sprite->GetColor(), ZColor(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(dynamic_cast<ZTextBox*>(Row(grid, "Color")->mEditor)->GetText(), L"0 1 0 1");
}

TEST_F(DropDownGrid, TheTargetButtonPicksANodeAndRestoresTheTool)
{
    ptr<ZSprite2D> goal(new ZSprite2D());
    // The follower refers to its target by name, so the picked node's name is what ends up in the
    // property.
    goal->SetUniqueName("goal");
    mScene->GetRoot()->AttachChild(goal.get());
    ptr<ZNode2D> holder(new ZNode2D());
    mScene->GetRoot()->AttachChild(holder.get());
    ptr<ZComponentFollower> follower(new ZComponentFollower());
    holder->AddComponent(follower.get());
    ZPropertyGrid* grid = Section(Any(static_cast<ZComponent*>(follower.get())));
    ZToolManager* tools = mScene->GetToolManager();
    // Puts a known tool in place first, so that the checks after each pick can tell that the
    // earlier tool came back.
    ASSERT_TRUE(tools->SetActiveTool("Selection"));
    ZButton* target = RowButton(grid, "TargetName");
    ASSERT_NE(target, nullptr);

    Click(target);
    EXPECT_EQ(tools->GetActiveToolName(), "NodePicker");
    // An empty Any stands for a pick that hit no node. It still ends the picking, which is why the
    // button is clicked again before the real pick.
    tools->GetTool("NodePicker")->InvokePickCallback(Any());
    EXPECT_EQ(follower->GetTargetName(), "") << "a press on empty space writes nothing";
    EXPECT_EQ(tools->GetActiveTool(), tools->GetTool("Selection"));

    Click(target);
    tools->GetTool("NodePicker")->InvokePickCallback(Any(static_cast<ZNode2D*>(goal.get())));
    EXPECT_EQ(follower->GetTargetName(), "goal");
    EXPECT_EQ(tools->GetActiveTool(), tools->GetTool("Selection"));
}

TEST_F(DropDownGrid, AContainersButtonOpensOneFocusedArrayEditorPerClick)
{
    ptr<ZComponentRigidBody> body(new ZComponentRigidBody(true));
    ZPropertyGrid* grid = Section(Any(static_cast<ZComponent*>(body.get())));
    const ZPropertyRow* tags = Row(grid, "mTags");
    ASSERT_NE(tags, nullptr);
    ZButton* open = RowButton(grid, "mTags");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetName(), "addType");
    // Counted before the first click, so that two clicks must add exactly two widgets: the second
    // opens a new editor and leaves the first one open.
    const size_t before = ZUIManager::Instance()->GetWidgets().size();
    Click(open);
    auto* first = dynamic_cast<ZArrayEditorView*>(TopWidget());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZUIManager::Instance()->GetFocus(), first);
    Click(open);
    auto* second = dynamic_cast<ZArrayEditorView*>(TopWidget());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ZUIManager::Instance()->GetFocus(), second);
    EXPECT_EQ(ZUIManager::Instance()->GetWidgets().size(), before + 2);
    EXPECT_EQ(RowButton(grid, "Dynamic"), nullptr) << "other rows get no button";
}
