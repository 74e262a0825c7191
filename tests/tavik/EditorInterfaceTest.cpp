// The editor's interface as InitGUI builds it: the three-row layout with its fixed sizes, the tool bar
// folding on a click of its open tab, the run button, the camera button, the tool tables, the right
// panel's grids for the selection, the add-component menu and the component menus.
#include "EditorSceneFixture.h"
#include "MenuLabels.h"

#include "core/StringConversions.h"
#include "core/Value.h"
#include "editor/ZEditorView.h"
#include "platform/ZKeyboardEvent.h"
#include "widgets/ZTreeView.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZPropertyGrid.h"
#include "editor/tools/ZToolManager.h"
#include "physics/ZColliderEllipse.h"
#include "physics/components/ZComponentJoints.h"
#include "physics/components/ZComponentRigidBody.h"
#include "render/ZRender.h"
#include "scene/ZCameraNode.h"
#include "scene/ZComponentLineRender.h"
#include "scene/ZSprite2D.h"
#include "widgets/ZButton.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZDropDownTab.h"
#include "widgets/ZDynamicTable.h"
#include "widgets/ZImageButton.h"
#include "widgets/ZLabel.h"
#include "widgets/ZMenu.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZVerticalWidgetList.h"

#include <string>
#include <vector>

using ztest::EditorSceneFixture;

namespace
{
// Compared with EXPECT_EQ, so the interface has to use exactly these four floats, for the open
// tab, the running run button and the border of the add-component button alike.
const ZColor kOrange(1.0f, 0.647f, 0.0f, 1.0f);

// Each test gets its own scene, built in SetUp and dropped by the base TearDown. The helpers find
// widgets by node name and call their handlers directly, so the tests cover what a click does and
// not how a mouse event reaches the widget.
class EditorInterface : public EditorSceneFixture
{
protected:
    void SetUp() override
    {
        EditorSceneFixture::SetUp();
        // GTEST_SKIP in the base SetUp leaves only that function. Without this check the scene
        // would be built although there is no script state.
        if (IsSkipped())
            return;
        // The window size is the source of the expected numbers below: 800 high less 115 for the
        // tool bar and 30 for the bottom menu leaves 655 for the middle row.
        StartInWindow(1280, 800);
        mLayout = mScene->GetMainLayout();
        ASSERT_NE(mLayout, nullptr);
        Layout();
    }

    // Runs a layout pass by hand, as the tests draw no frame. Call it again after a row has
    // changed its height and before reading the sizes that depend on it.
    void Layout()
    {
        // The outer table goes first, because its pass settles the cell that the middle table then
        // divides into columns.
        mLayout->UpdateLayout();
        if (auto* middle = dynamic_cast<ZTable*>(mLayout->GetCell(1, 0)->GetChild()))
            middle->UpdateLayout();
    }

    // The first widget of the interface with that node name.
    template <typename T>
    T* Find(const std::string& name, ZNode2D* under = nullptr)
    {
        // The callback cannot stop the enumeration, so the check on found keeps the first hit. A
        // node with the right name but another type leaves found null and the search goes on,
        // hence the result is the first match that is also a T. Without a match it is null.
        T* found = nullptr;
        (under ? under : mLayout)->Enumerate([&](ZNode2D* node) {
            if (!found && node->GetName() == name)
                found = dynamic_cast<T*>(node);
        });
        return found;
    }

    // Calls the handler without any hit test or visibility check. The assertions turn a failed
    // Find or an unset handler into a test failure instead of a crash, but they leave only this
    // function: the calling test carries on.
    static void Click(ZButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->mOnClick);
        button->mOnClick(button);
    }

    // The titles of the right panel's sections in order.
    std::vector<std::wstring> Sections()
    {
        // Children of the list that are not drop-down tabs are passed over, so the result can be
        // shorter than the child list.
        std::vector<std::wstring> titles;
        for (ZNode2D* child : mScene->GetRightPanelList()->GetChilds())
        {
            if (auto* tab = dynamic_cast<ZDropDownTab*>(child))
                titles.push_back(tab->GetTitleLabel()->GetText());
        }
        return titles;
    }

    // Relies on the menu being the widget added last to the UI manager. A function that returns a
    // value cannot use ASSERT_NE, so on failure the caller gets null along with the recorded
    // failure.
    ZContextMenu* OpenAddComponentMenu()
    {
        mScene->OpenAddComponentMenu(Find<ZButton>("addComponent"));
        auto* menu = dynamic_cast<ZContextMenu*>(ZUIManager::Instance()->GetWidgets().back().get());
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    static std::vector<std::wstring> Labels(ZContextMenu* menu) { return ztest::MenuLabels(menu); }

    // Runs the handler of the first entry with that label. The position among the labels is used
    // as the index into GetItems, so MenuLabels has to give one label per item in the same order.
    static void Choose(ZContextMenu* menu, const std::wstring& label)
    {
        const std::vector<std::wstring> labels = Labels(menu);
        for (size_t i = 0; i < labels.size(); ++i)
        {
            if (labels[i] == label)
            {
                ZContextMenuItem* item = menu->GetItems()[i];
                item->mOnClick(item);
                // Neither the menu nor the item is touched once the handler has run.
                return;
            }
        }
        // Reached only when no label matched, which makes Choose also a check that the entry is
        // listed. Copying character by character is enough for the ASCII labels used here.
        ADD_FAILURE() << "no entry " << std::string(label.begin(), label.end());
    }

    // Borrowed from the scene and valid only while mScene lives. It stays null in a skipped test.
    ZDynamicTable* mLayout = nullptr;
};
} // namespace

TEST_F(EditorInterface, TheLayoutHasTheToolBarTheMiddleRowAndTheBottomMenu)
{
    ASSERT_TRUE(ZUIManager::Instance()->HasWidget(mLayout));
    EXPECT_EQ(mLayout->GetRowsCount(), 3);
    EXPECT_EQ(mLayout->GetRow(0)->mCurrentHeight, 115);
    EXPECT_EQ(mLayout->GetRow(1)->mCurrentHeight, 800 - 115 - 30);
    EXPECT_EQ(mLayout->GetRow(2)->mCurrentHeight, 30);
    auto* middle = dynamic_cast<ZDynamicTable*>(mLayout->GetCell(1, 0)->GetChild());
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->GetCol(0)->mCurrentWidth, 200);
    // The middle column takes what the two side columns of 200 leave: a table 1276 wide gives 876.
    EXPECT_EQ(middle->GetCol(1)->mCurrentWidth, static_cast<int>(middle->GetSize().x) - 400);
    // Up to 4 of the window's 1280 pixels may be lost around the middle table.
    EXPECT_GE(middle->GetSize().x, 1276.0f);
    EXPECT_EQ(middle->GetCol(2)->mCurrentWidth, 200);
    EXPECT_EQ(middle->GetCell(0, 0)->GetChild(), static_cast<ZWidget*>(mScene->GetSceneTree()));
    EXPECT_EQ(middle->GetCell(0, 1)->GetChild(), static_cast<ZWidget*>(mScene->GetEditorView()));

    ZMenu* tools = mScene->GetToolMenu();
    EXPECT_EQ(tools->GetName(), "testMenu");
    EXPECT_EQ(tools->GetCurrentTab(), 0);
    std::vector<std::string> tabs;
    for (ZNode2D* button : tools->GetTabButtons()->GetChilds())
        tabs.push_back(button->GetName());
    // The tab buttons are compared by node name, in child order; the index into this order is also
    // what GetCurrentTab returns.
    EXPECT_EQ(tabs, (std::vector<std::string>{ "sceneLabel", "modificationLabel", "creationLabel" }));
    EXPECT_EQ(tools->GetTabButtons()->GetChilds()[0]->GetColor(), kOrange) << "Modify is open";
    EXPECT_EQ(mScene->GetBottomMenu()->GetName(), "animScript");
    EXPECT_EQ(mScene->GetAnimationTab()->GetName(), "animaton");

    auto* add = Find<ZButton>("addComponent");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetLabel()->GetText(), L"Add Component");
    EXPECT_EQ(add->GetBorderColor(), kOrange);

    // The layout tables keep a table's own border; the main layout has no unique name of its own.
    auto* right = dynamic_cast<ZTable*>(middle->GetCell(0, 2)->GetChild());
    ASSERT_NE(right, nullptr);
    // A newly built table supplies the default border and unique name, so the checks follow the
    // defaults if these change.
    const ptr<ZDynamicTable> fresh(new ZDynamicTable());
    for (ZTable* table : { static_cast<ZTable*>(mLayout), static_cast<ZTable*>(middle), right })
        EXPECT_EQ(table->GetBorderColor(), fresh->GetBorderColor());
    EXPECT_EQ(mLayout->GetUniqueName(), fresh->GetUniqueName());
}

TEST_F(EditorInterface, BootShowsTheInterfaceWithTheEditorCameraSelected)
{
    EXPECT_TRUE(mScene->IsEditorMode());
    EXPECT_EQ(gPlatform->GetWindowTitle(), L"Zorvane :: unsaved");
    EXPECT_EQ(mScene->GetToolMenu()->GetTabButtons()->GetChilds()[0]->GetColor(), kOrange);
    // Nothing has been selected by the test, so this is the selection that building the scene
    // leaves behind.
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ mScene->GetEditorCamera() });
    EXPECT_EQ(mScene->GetEditorCamera()->GetName(), "DefaultCamera");
    EXPECT_EQ(Sections(), std::vector<std::wstring>{ L"DefaultCamera Properties" });
}

TEST_F(EditorInterface, PlayFromTheRunButtonCallsTheGameAndDropsRunTimeNodes)
{
    // Three nodes cover the cases: one deleted during play, one made during play with the runtime
    // tag, and one made during play without it.
    ptr<ZNode2D> deleted(new ZNode2D());
    mScene->GetRoot()->AttachChild(deleted.get());
    // Reading the journal also empties it, so whatever the script recorded during the build is not
    // counted below.
    Journal();
    Click(Find<ZButton>("run"));
    ptr<ZNode2D> spawned(new ZNode2D());
    spawned->SetTag(ZGameEditorScene::kRuntimeTag);
    mScene->GetRoot()->AttachChild(spawned.get());
    ptr<ZNode2D> added(new ZNode2D());
    mScene->GetRoot()->AttachChild(added.get());
    // The local ptr still holds the node after it leaves the tree, so its parent can be read at
    // the end.
    mScene->GetRoot()->DetachChild(deleted.get());
    Click(Find<ZButton>("run"));
    // One full run has to call the three script functions once each, in this order, with the root
    // passed to the first two.
    EXPECT_EQ(Journal(), "Start root;Stop root;Clear;");
    EXPECT_EQ(spawned->GetParent(), nullptr) << "nodes made during play leave with it";
    // Stop puts back each node's own state, not the tree.
    EXPECT_EQ(added->GetParent(), mScene->GetRoot()) << "an untagged node added during play stays";
    EXPECT_EQ(deleted->GetParent(), nullptr) << "a node deleted during play stays deleted";
}

TEST_F(EditorInterface, ClickingTheOpenTabFoldsAndUnfoldsTheToolBar)
{
    ZMenu* tools = mScene->GetToolMenu();
    // Looks the button up again at each call, so no button pointer is kept across a click.
    auto tab = [tools](int index) { return dynamic_cast<ZButton*>(tools->GetTabButtons()->GetChilds()[index]); };
    // Tab 0 is open after the build, so this click switches to tab 1; only the next one meets a
    // tab that is already open.
    Click(tab(1));
    EXPECT_EQ(tools->GetCurrentTab(), 1);
    EXPECT_EQ(mLayout->GetRow(0)->mCurrentHeight, 115) << "another tab only switches pages";
    Click(tab(1));
    EXPECT_EQ(mLayout->GetRow(0)->mCurrentHeight, 30);
    EXPECT_EQ(tools->GetTable()->GetRow(2)->mCurrentHeight, 0) << "the footer row closes";
    Click(tab(1));
    EXPECT_EQ(mLayout->GetRow(0)->mCurrentHeight, 115);
    // The middle row gets its height from the layout pass, so it is checked after one: 655 again,
    // as before the folding.
    Layout();
    EXPECT_EQ(mLayout->GetRow(1)->mCurrentHeight, 800 - 115 - 30);

    ZMenu* bottom = mScene->GetBottomMenu();
    // The bottom menu works the other way round: it starts folded at 30, so the first click on its
    // tab opens it.
    Click(dynamic_cast<ZButton*>(bottom->GetTabButtons()->GetChilds()[0]));
    EXPECT_EQ(mLayout->GetRow(2)->mCurrentHeight, 200);
    Click(dynamic_cast<ZButton*>(bottom->GetTabButtons()->GetChilds()[0]));
    EXPECT_EQ(mLayout->GetRow(2)->mCurrentHeight, 30);
}

TEST_F(EditorInterface, TheToolTablesHoldTheirButtonsInOrder)
{
    // One known button leads to each table. The widths are 25 pixels a cell: 11 cells give 275, 3
    // give 75 and 5 give 125, for buttons of 24 by 24.
    struct Page
    {
        const char* button;
        int cells;
        float width;
    };
    for (const Page& page : { Page{ "Selection", 11, 275.0f }, Page{ "Polygon", 3, 75.0f }, Page{ "run", 5, 125.0f } })
    {
        SCOPED_TRACE(page.button);
        auto* button = Find<ZImageButton>(page.button);
        ASSERT_NE(button, nullptr);
        // The button's parent is its cell and the cell's parent is the table.
        auto* table = dynamic_cast<ZTable*>(button->GetParent()->GetParent());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetColsCount(), page.cells);
        EXPECT_EQ(table->GetSize().x, page.width);
        EXPECT_EQ(button->GetSize(), vec2(24.0f, 24.0f));
    }
    auto* cut = Find<ZImageButton>("PolygonCutter");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetImagePath(), "images/editor_icons/cut.png");
    EXPECT_NE(Find<ZImageButton>("customTool_0"), nullptr);
    for (const char* name : { "Selection", "NodePicker", "PolygonCutter", "Quad" })
        EXPECT_NE(mScene->GetToolManager()->GetTool(name), nullptr) << name;

    std::vector<std::string> posted;
    // The handler refers to a local that is gone by the time TearDown runs. Unsubscribing has to
    // stay the first step there, before the scene is deinitialized.
    NotificationManager::Instance().Subscribe("SetActiveTool", this,
                                              [&](const Any& payload) { posted.push_back(AnyCast<std::string>(payload)); });
    Click(Find<ZButton>("Rotation"));
    EXPECT_EQ(posted, std::vector<std::string>{ "Rotation" });
    EXPECT_EQ(mScene->GetToolManager()->GetActiveToolName(), "Rotation");
}

TEST_F(EditorInterface, TheRunButtonTurnsOrangeAndHidesTheSaveButtons)
{
    auto* run = Find<ZButton>("run");
    ZNode2D* save = mLayout->FindNode("@saveButton");
    ZNode2D* saveAs = mLayout->FindNode("@saveAsButton");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(saveAs, nullptr);
    Click(run);
    EXPECT_TRUE(mScene->IsSceneStarted());
    EXPECT_EQ(run->GetColor(), kOrange);
    EXPECT_FALSE(save->IsVisible());
    EXPECT_FALSE(saveAs->IsVisible());
    Click(run);
    EXPECT_FALSE(mScene->IsSceneStarted());
    EXPECT_EQ(run->GetColor(), ZColor(0, 0, 0, 0));
    EXPECT_TRUE(save->IsVisible());
    EXPECT_TRUE(saveAs->IsVisible());
    // The list was not emptied after the build, so this also shows that building the scene posts
    // neither notification.
    EXPECT_EQ(TakePosted(), (std::vector<std::string>{ "SceneStart", "SceneStop" }));
}

TEST_F(EditorInterface, TheCameraButtonReturnsToTheEditorCamera)
{
    // Another active camera and an empty selection come first, since the editor camera is selected
    // after the build and the click would otherwise have nothing visible to change.
    ptr<ZCameraNode> camera(new ZCameraNode());
    mScene->GetRoot()->AttachChild(camera.get());
    mScene->SetActiveCamera(camera.get());
    mScene->GetSelection()->Clear();
    Click(Find<ZButton>("customTool_0"));
    EXPECT_EQ(mScene->GetActiveCamera(), mScene->GetEditorCamera());
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), std::vector<ZNode2D*>{ mScene->GetEditorCamera() });
}

TEST_F(EditorInterface, TheRightPanelShowsOneGridPerComponentOrTheScenesGrid)
{
    ptr<ZColliderEllipse> body(new ZColliderEllipse());
    body->SetName("ball");
    mScene->GetRoot()->AttachChild(body.get());
    ptr<ZSprite2D> other(new ZSprite2D());
    mScene->GetRoot()->AttachChild(other.get());
    // The temporary ptr dies at the end of the statement, so AddComponent has to take its own
    // reference for the component to survive.
    body->AddComponent(ptr<ZComponent>(new ZComponentRigidBody(true)).get());
    body->AddComponent(ptr<ZComponent>(new ZComponentLineRender()).get());
    body->AddComponent(ptr<ZComponent>(new ZComponentPinJoint()).get());

    mScene->GetSelection()->Set(body.get());
    std::vector<std::wstring> expected{ L"ball Properties" };
    // The expected titles are built from the components' own names, so the test fixes their order
    // and number but not the wording.
    for (ZComponent* component : body->GetAllComponents())
        expected.push_back(UTF8ToWide(component->GetName()));
    EXPECT_EQ(Sections(), expected) << "the node's grid, then its components in attach order";
    // One grid for the node and one for each of its three components.
    EXPECT_EQ(mScene->GetPropertyGrids().size(), 4u);
    EXPECT_EQ(mScene->GetPropertyGrids().count("ObjectPGrid"), 1u);

    mScene->GetSelection()->SetNodes({ body.get(), other.get() });
    EXPECT_EQ(Sections(), std::vector<std::wstring>{ L"Scene Property Grid" });
    mScene->GetSelection()->Clear();
    EXPECT_EQ(Sections(), std::vector<std::wstring>{ L"Scene Property Grid" });
    EXPECT_EQ(mScene->GetPropertyGrids().count("ScenePGrid"), 1u);
}

TEST_F(EditorInterface, RenamingTheNodeThroughItsGridRebuildsTheTree)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetName("sprite");
    mScene->GetRoot()->AttachChild(sprite.get());
    mScene->GetSelection()->Set(sprite.get());
    // Holding the old tree keeps its address in use. If it were freed, the new tree could land at
    // the same address and the inequality below would fail by chance.
    const ptr<ZTreeView> tree(mScene->GetSceneTree());
    int keys = 0;
    NotificationManager::Instance().Subscribe("UpdateKeyValues", this, [&](const Any&) { ++keys; });
    // Fetched once and still used after the rename, so the test counts on a rename leaving the
    // grids in place.
    ZPropertyGrid* grid = mScene->GetPropertyGrids().at("ObjectPGrid");
    auto box = [grid](const std::string& name) -> ZTextBox* {
        for (const ZPropertyRow& row : grid->GetRows())
        {
            if (row.mName == name)
                return dynamic_cast<ZTextBox*>(row.mEditor);
        }
        return nullptr;
    };
    ASSERT_NE(box("Name"), nullptr);
    // Key code 13 is Enter. The new text is followed by this event, and each such pair has to post
    // UpdateKeyValues exactly once.
    ZKeyboardEvent enter(ZKeyboardEventType::KeyUp, 13);
    box("Name")->SetTextUtf8("renamed");
    box("Name")->OnKeyEvent(&enter);
    EXPECT_EQ(sprite->GetName(), "renamed");
    EXPECT_EQ(keys, 1);
    const ptr<ZTreeView> renamed(mScene->GetSceneTree());
    EXPECT_NE(renamed.get(), tree.get()) << "the tree is rebuilt";
    ASSERT_NE(box("Rotation"), nullptr);
    box("Rotation")->SetTextUtf8("45");
    box("Rotation")->OnKeyEvent(&enter);
    EXPECT_FLOAT_EQ(sprite->GetRotation(), 45.0f);
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(mScene->GetSceneTree(), renamed.get()) << "other members only post UpdateKeyValues";
}

TEST_F(EditorInterface, TheAddComponentMenuListsWhatEverySelectedNodeAccepts)
{
    mScene->GetSelection()->Clear();
    // With nothing selected no node can rule an entry out, so this is the full list.
    ZContextMenu* menu = OpenAddComponentMenu();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::wstring> all = Labels(menu);
    ASSERT_EQ(all.size(), 26u);
    EXPECT_EQ(all.front(), L"RigidBody");
    EXPECT_EQ(all[1], L"StaticBody");
    EXPECT_EQ(all[2], L"Script");
    EXPECT_EQ(all.back(), L"TavikGamepadControls");
    // 26 entries of 24 pixels make 624, and the separator adds 6, which gives 630.
    EXPECT_EQ(menu->GetSize(), vec2(200.0f, 26 * 24.0f + 6.0f));
    Choose(menu, L"Animator");
    EXPECT_EQ(Sections(), std::vector<std::wstring>{ L"Scene Property Grid" }) << "nothing added, panel rebuilt";

    ptr<ZColliderEllipse> first(new ZColliderEllipse());
    ptr<ZColliderEllipse> second(new ZColliderEllipse());
    mScene->GetRoot()->AttachChild(first.get());
    mScene->GetRoot()->AttachChild(second.get());
    second->AddComponent(ptr<ZComponent>(new ZComponentRigidBody(true)).get());
    mScene->GetSelection()->SetNodes({ first.get(), second.get() });
    menu = OpenAddComponentMenu();
    const std::vector<std::wstring> some = Labels(menu);
    // The two body entries are gone from the 26, although the first node alone would accept them.
    EXPECT_EQ(some.size(), 24u);
    EXPECT_EQ(some.front(), L"Script") << "one node with a body hides both body entries";
    EXPECT_EQ(menu->GetSize().y, 24 * 24.0f) << "and the separator";

    mScene->GetSelection()->Set(first.get());
    Choose(OpenAddComponentMenu(), L"StaticBody");
    // Both body entries create the same component class under the name "RigidBody"; only IsDynamic
    // tells them apart.
    auto* body = dynamic_cast<ZComponentRigidBody*>(first->GetComponent("RigidBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsDynamic());

    ptr<ZNode2D> plain(new ZNode2D());
    mScene->GetRoot()->AttachChild(plain.get());
    mScene->GetSelection()->Set(plain.get());
    // Choose finds the entry, so a plain node is still offered a body. The refusal comes from the
    // handler and not from the menu's filter.
    Choose(OpenAddComponentMenu(), L"RigidBody");
    EXPECT_TRUE(plain->GetAllComponents().empty()) << "a body goes only to colliders";
    Choose(OpenAddComponentMenu(), L"TavikTouchControls");
    EXPECT_TRUE(plain->GetAllComponents().empty()) << "the controls go only to the creature";

    // Choosing the entry also recolours a node that accepts it, as the plain node below shows, so
    // the root's colour is kept to prove that a refusal changes nothing.
    const ZColor rootColor = mScene->GetRoot()->GetColor();
    mScene->GetSelection()->Set(mScene->GetRoot());
    Choose(OpenAddComponentMenu(), L"PolygonRender");
    EXPECT_TRUE(mScene->GetRoot()->GetAllComponents().empty());
    EXPECT_EQ(mScene->GetRoot()->GetColor(), rootColor);
    mScene->GetSelection()->Set(plain.get());
    Choose(OpenAddComponentMenu(), L"PolygonRender");
    EXPECT_NE(plain->GetComponent("PolygonRender"), nullptr);
    EXPECT_EQ(plain->GetColor(), ZColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Sections().size(), 2u) << "the new component's grid appears";
}

TEST_F(EditorInterface, AComponentsMenuRemovesItAndRebuildsThePanel)
{
    ptr<ZNode2D> node(new ZNode2D());
    node->SetName("holder");
    mScene->GetRoot()->AttachChild(node.get());
    node->AddComponent(ptr<ZComponent>(new ZComponentLineRender()).get());
    mScene->GetSelection()->Set(node.get());
    // The node's own section comes first, so the last one belongs to the component.
    auto* tab = dynamic_cast<ZDropDownTab*>(mScene->GetRightPanelList()->GetChilds().back());
    ASSERT_NE(tab, nullptr);
    Click(tab->GetMenuButton());
    auto* menu = dynamic_cast<ZContextMenu*>(ZUIManager::Instance()->GetWidgets().back().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Labels(menu), (std::vector<std::wstring>{ L"Remove", L"Reload" }));
    Choose(menu, L"Reload");
    EXPECT_EQ(Sections().size(), 2u) << "reloading a component that is not a script only rebuilds";
    // The reload has rebuilt the panel, so the earlier tab pointer must not be used again.
    tab = dynamic_cast<ZDropDownTab*>(mScene->GetRightPanelList()->GetChilds().back());
    Click(tab->GetMenuButton());
    Choose(dynamic_cast<ZContextMenu*>(ZUIManager::Instance()->GetWidgets().back().get()), L"Remove");
    EXPECT_TRUE(node->GetAllComponents().empty());
    EXPECT_EQ(Sections(), std::vector<std::wstring>{ L"holder Properties" });
}
