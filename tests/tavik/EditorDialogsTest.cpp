// The editor's file and colour commands on the demo level in the real headless shell, answered
// through the desktop dialogs: the dialog draws over the editor while the command waits, and the
// test clicks and types into it between those frames.
#include "core/StringConversions.h"
#include "animation/ZAnimationDescriptor.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "MenuLabels.h"
#include "editor/ZSelection.h"
#include "editor/panels/ZPropertyGrid.h"
#include "editor/panels/ZTimeLine.h"
#include "editor/panels/ZTreeViewItemNode2D.h"
#include "egl/ZEGLContext.h"
#include "platform/ZKey.h"
#include "scene/ZNode2D.h"
#include "scene/ZSceneManager.h"
#include "support/DialogScript.h"
#include "support/HeadlessShellFixture.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZColorDialog.h"
#include "widgets/ZContextMenu.h"
#include "widgets/ZContextMenuItem.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZDialogWindow.h"
#include "widgets/ZDropDownTab.h"
#include "widgets/ZHRangeBar.h"
#include "widgets/ZLabel.h"
#include "widgets/ZMessageDialog.h"
#include "widgets/ZScrollBox.h"
#include "widgets/ZTable.h"
#include "widgets/ZTableCell.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using D = ztest::DialogScript;

// A command does not return until its dialog has closed, so a test fills mDriver.script first,
// then calls the command, and checks Finished and the results after it returns. Values seen inside
// the dialog are carried out through captured locals.
class EditorDialogs : public ztest::HeadlessShellTest
{
protected:
    void SetUp() override
    {
        ztest::HeadlessShellTest::SetUp();
        // Set before the shell starts, so that the demo level comes up in the editor scene and the
        // cast below succeeds. The switch is static, so TearDown turns it off again for the tests
        // that follow.
        ZGameEditorScene::SetOpenInEditor(true);
        mShell = std::make_unique<ZHeadlessShell>(DemoSettings(EditorProfile()));
        mShell->Start();
        ASSERT_TRUE(mShell->HasContext());
        mShell->RunFrames(3);
        mEditor = dynamic_cast<ZGameEditorScene*>(ZSceneManager::Instance()->GetCurrentScene());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mEditor
        // without checking it.
        ASSERT_NE(mEditor, nullptr);
        ASSERT_EQ(mEditor->GetScenePath(), "scenes/demo.zsc");
        mDriver.Install();
    }
    void TearDown() override
    {
        ZGameEditorScene::SetOpenInEditor(false);
        ztest::HeadlessShellTest::TearDown();
    }

    // A button of the "Scene" page by its column (save, save as, open, run, atlas), pressed.
    static void PressSceneButton(int column)
    {
        // Only the "saveAs" button is looked up by name. The others are reached through its cell's
        // table, in row 0, so the column numbers depend on the order of the buttons there.
        ZNode2D* saveAs = nullptr;
        for (const ptr<ZWidget>& top : ZUIManager::Instance()->GetWidgets())
        {
            for (ZNode2D* node : top->FindNodes([](ZNode2D* n) { return n->GetName() == "saveAs"; }))
                saveAs = node;
        }
        auto* cell = saveAs ? dynamic_cast<ZTableCell*>(saveAs->GetParent()) : nullptr;
        // A failure here leaves only this helper. The test goes on, and its script then stays
        // unfinished because no dialog was opened.
        ASSERT_NE(cell, nullptr);
        auto* button = dynamic_cast<ZButton*>(cell->GetTable()->GetCell(0, column)->GetChild());
        ASSERT_NE(button, nullptr);
        // As its click calls it: the button's page of the tool bar need not be the one shown.
        button->mOnClick(button);
    }
    static void PressSaveAs() { PressSceneButton(1); }
    static void PressOpen() { PressSceneButton(2); }
    // The scene files in the writable folder.
    std::set<std::string> WrittenScenes() const
    {
        // Paths are relative to the writable folder and kept sorted in a set, so two listings
        // compare equal whatever order the directory is walked in.
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mWritable))
        {
            if (entry.path().extension() == ".zsc")
                files.insert(entry.path().lexically_relative(mWritable).string());
        }
        return files;
    }

    // The colour button of the node's "Color" row, in a section of the right panel.
    ZButton* ColorButton(ZNode2D* node)
    {
        auto [tab, grid] = mEditor->CreateDDGrid(Any(node), L"colour", false);
        // Kept in a member so that the section, and with it the button returned as a raw pointer,
        // outlives this call.
        mTab = tab;
        if (!grid)
            return nullptr;
        for (const ZPropertyRow& row : grid->GetRows())
        {
            if (row.mName == "Color")
                return dynamic_cast<ZButton*>(row.mButtonCell->GetChild());
        }
        return nullptr;
    }
    // The editor view's pixels in a frame drawn without any dialog.
    std::vector<uint8_t> Frame()
    {
        mShell->DrawFrame();
        ZEditorView* view = mEditor->GetEditorView();
        const ZRectF rect = view->GetWorldRect();
        const int x = static_cast<int>(rect.mPosition.x);
        const int height = static_cast<int>(rect.mSize.y);
        // The view's rectangle is measured from the top of the window, while the pixels are read
        // from the bottom. With a window 600 high and a view at y 40 that is 500 high, reading
        // starts at 600 - 40 - 500 = 60.
        const int y = gPlatform->GetWindowHeight() - static_cast<int>(rect.mPosition.y) - height;
        return ZEGLContext::ReadPixels(x, y, static_cast<int>(rect.mSize.x), height);
    }

    // The entry of the menu with the text, chosen as its click does.
    static void Choose(ZContextMenu* menu, const std::wstring& text)
    {
        // The label's index is used for the menu's items too, so both lists must have the same
        // order and length. A text that is not found gives an index equal to the size, which the
        // check below stops.
        const std::vector<std::wstring> labels = ztest::MenuLabels(menu);
        const size_t index = std::find(labels.begin(), labels.end(), text) - labels.begin();
        ASSERT_LT(index, labels.size()) << WideToUTF8(text);
        ZContextMenuItem* entry = menu->GetItems()[index];
        ASSERT_TRUE(entry->mOnClick);
        entry->mOnClick(entry);
    }
    // The scene tree's menu of the node's row.
    ptr<ZContextMenu> TreeMenu(ZNode2D* node)
    {
        ZTreeViewItemNode2D* found = nullptr;
        mEditor->GetSceneTree()->ForEachItem([&](ZTreeViewItem* row) {
            auto* item = dynamic_cast<ZTreeViewItemNode2D*>(row);
            if (item && item->GetNode() == node)
                found = item;
        });
        ptr<ZContextMenu> menu(new ZContextMenu());
        // Only a non-fatal check is possible here, because the function returns a value. A missing
        // row gives an empty menu, and Choose then fails on the label.
        EXPECT_NE(found, nullptr);
        if (found)
            found->OnContextMenu(menu.get());
        return menu;
    }

    // Pixels whose red fell by a quarter or more while green and blue stayed (the level's water and
    // sparkles move a little from frame to frame, in every channel).
    static int RedTakenAway(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
    {
        EXPECT_EQ(before.size(), after.size());
        int count = 0;
        // Pixels are four bytes each, and the bound leaves out an incomplete one at the end. The
        // fourth byte is not compared.
        for (size_t i = 0; i + 3 < std::min(before.size(), after.size()); i += 4)
        {
            // The bytes are widened to int before the sum, so nothing wraps. Red going from 200 to
            // 136 counts, since 136 + 64 = 200; going to 137 does not.
            count += after[i] + 64 <= before[i] && std::abs(after[i + 1] - before[i + 1]) <= 8 &&
                     std::abs(after[i + 2] - before[i + 2]) <= 8;
        }
        return count;
    }

    ZGameEditorScene* mEditor = nullptr;
    ptr<ZDropDownTab> mTab;
    // The driver draws the waiting frames through this call. It reads mShell when called, so it
    // may be set up here although the shell is only made in SetUp.
    ztest::DialogScript mDriver{ [this] { mShell->DrawFrame(); } };
};
} // namespace

// The name is typed without an extension, so the file, the scene path and the window title
// together show that ".zsc" is added. Finding no modal widget at the end shows that the dialog has
// given the input back to the editor.
TEST_F(EditorDialogs, SaveAsWritesTheLevelUnderTheTypedName)
{
    bool overEditor = false;
    mDriver.script = {
        [&] { overEditor = ZUIManager::Instance()->GetWidgets().size() > 1 && D::Dialog() != nullptr; },
        [] { D::TypeText(L"mylevel"); },
        [] { D::KeyPress(KEY_RETURN); },
    };
    PressSaveAs();
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_TRUE(overEditor) << "the dialog is drawn over the editor's widgets";
    ASSERT_TRUE(mWritableFolder.Exists("mylevel.zsc"));
    EXPECT_NE(mWritableFolder.Get("mylevel.zsc").find("\"star\""), std::string::npos) << "the demo level's nodes";
    EXPECT_EQ(mEditor->GetScenePath(), "mylevel.zsc");
    EXPECT_EQ(gPlatform->GetWindowTitle(), L"Zorvane :: mylevel.zsc");
    EXPECT_EQ(ZUIManager::Instance()->GetModalWidget(), nullptr);
}

TEST_F(EditorDialogs, CancelAndEscapeWriteNothingAndARefusedNameStaysInTheDialog)
{
    // Compared as a whole afterwards, so a scene written under any name in the writable folder
    // would be noticed, not just the typed one.
    const std::set<std::string> before = WrittenScenes();
    std::wstring refusal;
    mDriver.script = {
        [] { D::TypeText(L"../escaped"); },
        [] { D::KeyPress(KEY_RETURN); },
        [&] { refusal = static_cast<ZDialogWindow*>(D::Dialog())->GetMessage(); },
        [] { D::KeyPress(KEY_ESCAPE); },
    };
    PressSaveAs();
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_EQ(refusal, L"Refused: \"..\" leaves the content and writable folders");
    // The second round types an absolute path but leaves by the button, without confirming it.
    // Together with Escape above, this covers both ways of backing out.
    mDriver.script = { [] { D::TypeText(L"/tmp/escaped"); }, [] { D::ClickButton("cancel"); } };
    PressSaveAs();
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_EQ(WrittenScenes(), before);
    // The refused name would have landed outside the writable folder, where WrittenScenes does not
    // look, so that place is checked separately.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mWritable).parent_path().parent_path() / "escaped.zsc"));
    EXPECT_EQ(mEditor->GetScenePath(), "scenes/demo.zsc");
    EXPECT_EQ(gPlatform->GetWindowTitle(), L"Zorvane :: scenes/demo.zsc");
}

TEST_F(EditorDialogs, AnAnimationThatCannotBeWrittenAsksForAPathWithItsOwnFilter)
{
    // With no path, or one the save refuses, the dialog offers animations and adds their extension.
    for (const std::string& source : { std::string(), std::string("../outside.zan") })
    {
        ptr<ZAnimationDescriptor> animation(new ZAnimationDescriptor());
        animation->SetSourcePath(source);
        // The save command is given no animation as an argument. This one is marked as changed
        // before the command runs, so that there is something to write and a path to ask for.
        animation->SetDirty(true);
        std::wstring filters;
        mDriver.script = {
            [&] {
                // The filter's label is found by how its text begins, as only the shown text
                // matters here. If no label matches, filters stays empty and the comparison below
                // fails.
                for (ZNode2D* node : D::Dialog()->FindNodes([](ZNode2D* n) { return dynamic_cast<ZLabel*>(n) != nullptr; }))
                {
                    const std::wstring& text = static_cast<ZLabel*>(node)->GetText();
                    if (text.rfind(L"Files of type: ", 0) == 0)
                        filters = text;
                }
            },
            [] { D::TypeText(L"anims/retried"); },
            [] { D::KeyPress(KEY_RETURN); },
        };
        // Column 0 is the plain save, which normally asks nothing. The dialog comes up only
        // because the animation's path is empty or refused.
        PressSceneButton(0);
        EXPECT_TRUE(mDriver.Finished()) << source;
        EXPECT_EQ(filters, L"Files of type: Animation (*.zan)") << source;
        EXPECT_EQ(animation->GetSourcePath(), "anims/retried.zan") << source;
        EXPECT_TRUE(mWritableFolder.Exists("anims/retried.zan")) << source;
        EXPECT_FALSE(animation->IsDirty()) << source;
        // Removed so that the second round has to write the file itself; otherwise its existence
        // check would pass on the file left by the first.
        std::filesystem::remove(std::filesystem::path(mWritable) / "anims/retried.zan");
    }
}

TEST_F(EditorDialogs, OpenListsTheDemoLevelAndLoadsItOnAClickAndOK)
{
    // Holding the old root keeps its memory in use, so the new tree cannot get the same address
    // and the comparison of pointers below is reliable.
    ptr<ZNode2D> before(mEditor->GetRoot());
    std::vector<std::string> scenes;
    std::vector<std::string> top;
    mDriver.script = {
        [&] { top = D::Listed(); },
        [] { D::ClickRow(L"scenes/"); },
        [&] { scenes = D::Listed(); },
        [] { D::ClickRow(L"demo.zsc"); },
        [] { D::ClickButton("ok"); },
    };
    PressOpen();
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "demo.zsc"), scenes.end());
    // The built content folder holds the content only, none of the build's own files.
    EXPECT_NE(std::find(top.begin(), top.end(), "scenes/"), top.end());
    EXPECT_EQ(std::find(top.begin(), top.end(), "CMakeFiles/"), top.end());
    // Lets through the parent entry, folders, which end in a slash, and names with at least one
    // character before ".zsc".
    for (const std::string& name : scenes)
        EXPECT_TRUE(name == ".." || name.back() == '/' || (name.size() > 4 && name.substr(name.size() - 4) == ".zsc"))
            << name << " passes the scene filter";
    EXPECT_NE(mEditor->GetRoot(), before.get()) << "a fresh tree from the file";
    EXPECT_NE(mEditor->GetRoot()->FindNode("root/star"), nullptr);
    EXPECT_EQ(mEditor->GetScenePath(), "scenes/demo.zsc");
}

TEST_F(EditorDialogs, CancelledOpenLoadsNothing)
{
    ptr<ZNode2D> before(mEditor->GetRoot());
    // Both ways of leaving are tried with a scene file already clicked, so a click alone must not
    // load it. The lambdas are wrapped in Action because each has its own type and the list needs
    // a single one.
    for (const D::Action& cancel : { D::Action([] { D::ClickButton("cancel"); }), D::Action([] { D::KeyPress(KEY_ESCAPE); }) })
    {
        mDriver.script = { [] { D::ClickRow(L"scenes/"); }, [] { D::ClickRow(L"demo.zsc"); }, cancel };
        PressOpen();
        EXPECT_TRUE(mDriver.Finished());
        EXPECT_EQ(mEditor->GetRoot(), before.get());
    }
}

TEST_F(EditorDialogs, TheColourButtonOpensThePickerWhoseRedBarRecoloursTheSprite)
{
    ZNode2D* star = mEditor->GetRoot()->FindNode("root/star");
    ASSERT_NE(star, nullptr);
    const ZColor start = star->GetColor();
    // The pixel count below needs red to fall by at least 64 of 255, which a sprite with little
    // red could not do.
    ASSERT_GT(start.r, 0.5f) << "a star with red to take away";
    ZButton* button = ColorButton(star);
    ASSERT_NE(button, nullptr);
    // Taken after the colour section was added to the panel, so any change that makes to the
    // layout is in both frames and not counted as a difference.
    const std::vector<uint8_t> before = Frame();

    // Cancel leaves it, in the node and on the screen.
    mDriver.script = { [] { D::Part<ZColorDialog>("colorDialog")->SetChannel(0, 0.0f); }, [] { D::ClickButton("cancel"); } };
    // The row's button as its click calls it: the section may lie below the panel's visible part.
    button->mOnClick(button);
    // The script sets red to 0 before it cancels, so there is a real change that has to be taken
    // back. An untouched picker would prove nothing.
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_EQ(star->GetColor(), start);
    EXPECT_EQ(RedTakenAway(before, Frame()), 0);

    // The red thumb dragged to the bar's left end, then OK.
    bool picked = false;
    mDriver.script = {
        [&] {
            // Also shows that the cancelled round left nothing behind: the second picker must
            // start from the original colour, not from the one without red.
            picked = D::Part<ZColorDialog>("colorDialog") && D::Part<ZColorDialog>("colorDialog")->GetOriginalColor() == start;
            ZHRangeBar* red = D::Part<ZHRangeBar>("red");
            const ZRectF thumb = red->GetThumb()->GetWorldRect();
            // The middle of the thumb, so that the press takes hold of it and does not land on the
            // bar beside it.
            const vec2 at = thumb.mPosition + thumb.mSize * 0.5f;
            ztest::RouteMouse(ZMouseEventType::MouseMove, ZMouseButton::None, at.x, at.y);
            ztest::RouteMouse(ZMouseEventType::MouseDown, ZMouseButton::Left, at.x, at.y);
            // The pointer goes 30 past the bar's left end. The value has to stop at exactly 0, as
            // the colour check after the dialog allows no remainder.
            ztest::RouteMouse(ZMouseEventType::MouseMove, ZMouseButton::None, red->GetWorldRect().mPosition.x - 30.0f, at.y);
            ztest::RouteMouse(ZMouseEventType::MouseUp, ZMouseButton::Left, red->GetWorldRect().mPosition.x - 30.0f, at.y);
        },
        [] { D::ClickButton("ok"); },
    };
    button->mOnClick(button);
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_TRUE(picked) << "the picker starts from the sprite's colour";
    EXPECT_EQ(star->GetColor(), ZColor(0.0f, start.g, start.b, start.a));
    EXPECT_GT(RedTakenAway(before, Frame()), 20) << "the star's pixels lost their red";

}

TEST_F(EditorDialogs, CreateNewAnimationOnTheCoinWritesTheNamedFileAndOpensItsTimeLine)
{
    ZNode2D* coin = mEditor->GetRoot()->FindNode("root/coin");
    ASSERT_NE(coin, nullptr);
    // The view's menu is asked for next and has to offer entries for the coin, so the selection
    // must be set first.
    mEditor->GetSelection()->Set(coin);
    ptr<ZContextMenu> menu(new ZContextMenu());
    mEditor->GetEditorView()->OnContextMenu(menu.get());
    const std::vector<std::wstring> labels = ztest::MenuLabels(menu.get());
    const size_t animation = std::find(labels.begin(), labels.end(), L"Animation") - labels.begin();
    ASSERT_LT(animation, labels.size());
    ptr<ZContextMenu> submenu(new ZContextMenu());
    // The submenu starts empty and gets its entries only from this call, so it has to come before
    // Choose looks for one.
    menu->GetItems()[animation]->mFillSubmenu(submenu.get());
    mDriver.script = { [] { D::TypeText(L"anims/spin"); }, [] { D::KeyPress(KEY_RETURN); } };
    Choose(submenu.get(), L"Create new");
    EXPECT_TRUE(mDriver.Finished());
    EXPECT_TRUE(mWritableFolder.Exists("anims/spin.zan"));
    auto* timeLine = dynamic_cast<ZTimeLine*>(mEditor->GetTimeLine());
    ASSERT_NE(timeLine, nullptr);
    EXPECT_EQ(timeLine->GetFilePath(), "anims/spin.zan");
    // Closes the time line that the command opened, so the editor is not torn down with the
    // animation still showing.
    mEditor->CloseAnimationPanel();
}

TEST_F(EditorDialogs, SaveNodeAsWritesTheSubtreeAndImportSceneAddsItsNodes)
{
    ZNode2D* root = mEditor->GetRoot()->FindNode("root");
    ZNode2D* star = mEditor->GetRoot()->FindNode("root/star");
    ASSERT_NE(star, nullptr);
    mDriver.script = { [] { D::TypeText(L"prefabs/lonestar"); }, [] { D::KeyPress(KEY_RETURN); } };
    // The menu returned by TreeMenu is a temporary that lives to the end of this statement. That
    // is long enough, because Choose returns only once the dialog is done.
    Choose(TreeMenu(star).get(), L"Save Node As");
    EXPECT_TRUE(mDriver.Finished());
    ASSERT_TRUE(mWritableFolder.Exists("prefabs/lonestar.zsc"));
    const std::string saved = mWritableFolder.Get("prefabs/lonestar.zsc");
    EXPECT_NE(saved.find("\"star\""), std::string::npos);
    EXPECT_EQ(saved.find("\"coin\""), std::string::npos) << "the star's subtree only";
    EXPECT_EQ(mEditor->GetScenePath(), "scenes/demo.zsc") << "the level keeps its file";

    // The writable folder's "prefabs" is listed with the content's, its scene among the files.
    const int children = root->GetChildsCount();
    std::vector<std::string> prefabs;
    mDriver.script = {
        [] { D::ClickRow(L"prefabs/"); },
        [&] { prefabs = D::Listed(); },
        [] { D::ClickRow(L"lonestar.zsc"); },
        [] { D::KeyPress(KEY_RETURN); },
    };
    Choose(TreeMenu(root).get(), L"Import scene");
    EXPECT_TRUE(mDriver.Finished());
    // The exact list shows that the folder holds nothing but the file just written, after the
    // entry for going up.
    EXPECT_EQ(prefabs, (std::vector<std::string>{ "..", "lonestar.zsc" }));
    ASSERT_EQ(root->GetChildsCount(), children + 1);
    // The imported node is expected as the last child of the node whose menu was used.
    ZNode2D* imported = root->GetChilds().back();
    EXPECT_NE(imported, star);
    // Only the beginning of the name is compared, since a "star" is already there. A name with
    // something added, such as "star2", passes as well.
    EXPECT_EQ(imported->GetName().rfind("star", 0), 0u) << imported->GetName();
}

// The engine's message box over the editor: a line wider than the widest box wraps between words; a
// text taller than the box scrolls, and the wheel brings its last line into sight.
TEST_F(EditorDialogs, ALongMessageWrapsAndATallOneScrollsToItsLastLine)
{
    // One line of eighty words, "word0 word1 ... word79", with single spaces and no break, so any
    // break inside it must come from the wrapping.
    std::wstring wide;
    for (int i = 0; i < 80; ++i)
        wide += (i ? L" word" : L"word") + std::to_wstring(i);
    std::wstring text = wide;
    // With the wide line, these sixty and the closing one, the text has 62 lines before wrapping.
    for (int i = 0; i < 60; ++i)
        text += L"\nline " + std::to_wstring(i);
    text += L"\nthe end";

    // The steps write these while the dialog is open and the checks read them after it has closed,
    // when its widgets can no longer be asked.
    std::vector<std::wstring> lines;
    ZRectF box;
    float widest = 0.0f;
    bool scrolls = false;
    bool endHidden = false;
    bool endShown = false;
    auto lastLineInSight = [] {
        auto* dialog = dynamic_cast<ZMessageDialog*>(D::Dialog());
        if (!dialog || !dialog->GetScrollBox())
            return false;
        const ZRectF view = dialog->GetScrollBox()->GetContent()->GetWorldRect();
        ZNode2D* last = nullptr;
        // The last match is kept, which relies on the labels being found from top to bottom.
        for (ZNode2D* line : dialog->FindNodes([](ZNode2D* n) { return n->GetName() == "line"; }))
            last = line;
        if (!last)
            return false;
        const ZRectF rect = last->GetWorldRect();
        // The line must lie fully between the upper and lower edge of the view; one that is cut
        // off does not count as in sight.
        return rect.mPosition.y >= view.mPosition.y &&
               rect.mPosition.y + rect.mSize.y <= view.mPosition.y + view.mSize.y;
    };
    // The first step measures everything before any scrolling, so endHidden describes the box as
    // it opens.
    std::deque<D::Action> steps = { [&] {
        auto* dialog = dynamic_cast<ZMessageDialog*>(D::Dialog());
        ASSERT_NE(dialog, nullptr);
        lines = dialog->GetLines();
        box = dialog->GetWorldRect();
        scrolls = dialog->GetScrollBox() != nullptr;
        for (ZNode2D* line : dialog->FindNodes([](ZNode2D* n) { return n->GetName() == "line"; }))
            widest = std::max(widest, static_cast<ZLabel*>(line)->GetSize().x);
        endHidden = !lastLineInSight();
    } };
    // The wheel turns are spread over twelve steps instead of one large one, so frames are drawn
    // between them and the box can follow each turn.
    for (int i = 0; i < 12; ++i)
    {
        steps.push_back([&] {
            if (auto* dialog = dynamic_cast<ZMessageDialog*>(D::Dialog()); dialog && dialog->GetScrollBox())
            {
                const ZRectF view = dialog->GetScrollBox()->GetWorldRect();
                const vec2 at = view.mPosition + view.mSize * 0.5f;
                // The pointer is moved over the middle of the scroll box first, so that the wheel
                // reaches it and not the editor underneath.
                ztest::RouteMouse(ZMouseEventType::MouseMove, ZMouseButton::None, at.x, at.y);
                ztest::RouteMouse(ZMouseEventType::WheelMove, ZMouseButton::None, at.x, at.y, -1000.0f);
            }
        });
    }
    steps.push_back([&] {
        endShown = lastLineInSight();
        D::KeyPress(KEY_RETURN);
    });
    mDriver.script = steps;
    // Returns only after the return key in the last step has closed the box, so all the captured
    // values are filled in by the next line.
    mDriver.dialogs->ShowMessage("Zorvane", WideToUTF8(text));

    ASSERT_GT(lines.size(), 62u) << "the wide line is wrapped";
    std::wstring rejoined;
    size_t k = 0;
    // Joins the pieces of the wide line up to the first numbered one and leaves their count in k.
    // The test on the prefix "line " cannot stop too early, as the pieces hold only words of the
    // form "word0".
    for (; k < lines.size() && lines[k].rfind(L"line ", 0) != 0; ++k)
        rejoined += (k ? L" " : L"") + lines[k];
    EXPECT_GT(k, 1u);
    EXPECT_EQ(rejoined, wide) << "wrapping breaks between words and loses none";
    EXPECT_EQ(lines.back(), L"the end");
    // After the k pieces come the sixty numbered lines and the closing one. A wide line broken
    // into 5 pieces gives 5 + 61 = 66 lines.
    EXPECT_EQ(lines.size(), k + 61);
    EXPECT_LE(box.mSize.x, 900.0f);
    EXPECT_LE(widest, box.mSize.x - 40.0f) << "a line is wider than the box";
    // The limit comes to 100 + 540 = 640, so the height has to stop growing with the text, and the
    // rest is reached by scrolling.
    EXPECT_LE(box.mSize.y, 100.0f + 30.0f * 18.0f);
    EXPECT_TRUE(scrolls);
    EXPECT_TRUE(endHidden) << "the last line is in sight before scrolling";
    EXPECT_TRUE(endShown) << "the wheel never brought the last line into sight";
}
