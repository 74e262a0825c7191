// The desktop dialogs made of widgets, driven as a person would: clicks, typing, Return and Escape
// arrive between the frames that the dialog draws while its caller waits for the answer.
#include "core/ZFileSystem.h"
#include "platform/ZKey.h"
#include "platform/ZPlatformLinux.h"
#include "support/DialogScript.h"
#include "support/TempFolder.h"
#include "support/UITest.h"
#include "widgets/ZButton.h"
#include "widgets/ZColorDialog.h"
#include "widgets/ZFileDialog.h"
#include "widgets/ZHRangeBar.h"
#include "widgets/ZLabel.h"
#include "widgets/ZMessageDialog.h"
#include "widgets/ZTextBox.h"
#include "widgets/ZTreeView.h"
#include "widgets/ZTreeViewItem.h"
#include "widgets/ZUIManager.h"
#include "widgets/ZWidgetDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Action = ztest::DialogScript::Action;
using D = ztest::DialogScript;

// Each test fills `script` first and then makes a blocking dialog call. The actions work the open
// dialog while the call waits, and the call's return value is the answer under test. Values that
// can be seen only while the dialog is open are copied out by an action and checked afterwards.
class DesktopDialogs : public ztest::UITest
{
protected:
    void SetUp() override
    {
        ztest::UITest::SetUp();
        if (IsSkipped())
            return;
        // The roots go back as they were: later tests find the content's fonts and shaders there.
        ZFileSystem* files = ZFileSystem::Instance();
        // Both values are read before the temporary roots are mounted, since after that the file
        // system no longer describes the original set-up.
        savedPaths = files->GetSearchPaths();
        savedWritable = files->GetWritablePath();
        roots = std::make_unique<ztest::MountedRoots>();
        // The set covers what the lists must show or hide: two scenes that match the filter, a
        // text file in the same folder that does not, a second folder, and a scene that exists
        // only in the writable root.
        roots->content.Put("scenes/demo.zsc", "{}");
        roots->content.Put("scenes/other.zsc", "{}");
        roots->content.Put("scenes/notes.txt", "");
        roots->content.Put("textures/a.png", "");
        roots->writable.Put("mine.zsc", "{}");
    }
    void TearDown() override
    {
        // Null when SetUp left early on a skipped test. Nothing was saved then, so there is
        // nothing to put back.
        if (roots)
        {
            roots.reset();
            ZFileSystem* files = ZFileSystem::Instance();
            for (const ZSearchPath& path : savedPaths)
            {
                // A saved entry without a path is not added again.
                if (!path.path.empty())
                    files->AddSearchPath(path.name, path.path, path.priority);
            }
            files->SetWritablePath(savedWritable);
        }
        ztest::UITest::TearDown();
    }

    // Each filter pairs a label with an extension written without a dot. The default serves the
    // tests that work with scenes.
    static ZFileDialogRequest Request(ZFileDialogRequest::Mode mode,
                                      std::vector<std::pair<std::string, std::string>> filters = { { "Scene", "zsc" } })
    {
        ZFileDialogRequest request;
        request.mMode = mode;
        request.mFilters = std::move(filters);
        return request;
    }

    std::vector<ZSearchPath> savedPaths;
    std::string savedWritable;
    std::unique_ptr<ztest::MountedRoots> roots;
    // Must stay declared above `dialogs` and `script`: those are references into it, and members
    // are initialised in the order of declaration.
    ztest::DialogScript driver;
    std::shared_ptr<ZWidgetDialogs>& dialogs = driver.dialogs;
    std::deque<Action>& script = driver.script;
};
} // namespace

TEST_F(DesktopDialogs, OpenListsBothRootsByFilterAndAnswersTheClickedFile)
{
    // Filled by the actions while the dialog is open: one list at the root, one after entering
    // "scenes/".
    std::vector<std::string> top;
    std::vector<std::string> inScenes;
    script = {
        [&] { top = D::Listed(); },
        [&] { D::ClickRow(L"scenes/"); },
        [&] { inScenes = D::Listed(); },
        [&] { D::ClickRow(L"demo.zsc"); },
        [&] { D::ClickButton("ok"); },
    };
    // The answer is relative to the root and includes the folder walked into.
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Open)), "scenes/demo.zsc");
    // Folders come before files, and "mine.zsc" from the writable root stands in the same list as
    // the content's entries.
    EXPECT_EQ(top, (std::vector<std::string>{ "scenes/", "textures/", "mine.zsc" }));
    // Inside a folder ".." comes first, and "notes.txt" is missing because the filter asks for
    // zsc.
    EXPECT_EQ(inScenes, (std::vector<std::string>{ "..", "demo.zsc", "other.zsc" }));
    EXPECT_EQ(ZUIManager::Instance()->GetModalWidget(), nullptr);
    EXPECT_TRUE(ZUIManager::Instance()->GetWidgets().empty()) << "the dialog is gone";
}

TEST_F(DesktopDialogs, TheArrowsAndReturnWalkTheList)
{
    // Down selects "scenes/", Return goes in; Down walks "..", "demo.zsc", "other.zsc", Up comes back
    // to "demo.zsc", and Return opens it.
    script = {
        [] { D::KeyPress(KEY_DOWN); }, [] { D::KeyPress(KEY_RETURN); }, [] { D::KeyPress(KEY_DOWN); },
        [] { D::KeyPress(KEY_DOWN); }, [] { D::KeyPress(KEY_DOWN); },  [] { D::KeyPress(KEY_UP); },
        [] { D::KeyPress(KEY_RETURN); },
    };
    // Nothing is selected when a list appears, so the first Down takes row 0. In "scenes/" three
    // Downs reach row 2 and the Up leaves row 1, "demo.zsc".
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Open)), "scenes/demo.zsc");
}

TEST_F(DesktopDialogs, CancelEscapeAndTheCloseButtonAnswerNothing)
{
    for (const Action& cancel : std::vector<Action>{ [] { D::ClickButton("cancel"); }, [] { D::KeyPress(KEY_ESCAPE); },
                                                     [] { D::ClickButton("close"); } })
    {
        // A file is selected before each cancel, so the empty answer shows that the selection was
        // dropped and not that there was none.
        script = { [] { D::ClickRow(L"mine.zsc"); }, cancel };
        EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Open)), "");
    }
}

TEST_F(DesktopDialogs, SaveTakesTheTypedNameWithTheFiltersExtension)
{
    script = { [] { D::TypeText(L"levels/new"); }, [] { D::KeyPress(KEY_RETURN); } };
    // The typed name has no extension, so the filter's is added. The folder "levels" is not among
    // the files set up, and saving accepts it all the same.
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Save)), "levels/new.zsc");
    // Inside a folder the name is joined to it; a name with its own extension keeps it.
    script = { [] { D::ClickRow(L"scenes/"); }, [] { D::TypeText(L"copy.json"); }, [] { D::KeyPress(KEY_RETURN); } };
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Save)), "scenes/copy.json");
    // A click on a file takes its name.
    script = { [] { D::ClickRow(L"mine.zsc"); }, [] { D::ClickButton("ok"); } };
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Save)), "mine.zsc");
}

TEST_F(DesktopDialogs, NamesThatLeaveTheRootsAreRefusedWithAReason)
{
    struct Case
    {
        std::wstring typed;
        std::wstring reason;
    };
    // In the second case the first ".." only undoes "scenes/" and the second one climbs above the
    // root, so the path has to be judged as a whole and not by how it begins. In the last case
    // nothing is typed, which leaves the box empty.
    const Case cases[] = {
        { L"../outside", L"Refused: \"..\" leaves the content and writable folders" },
        { L"scenes/../../outside", L"Refused: \"..\" leaves the content and writable folders" },
        { L"/tmp/outside", L"Refused: an absolute path leaves the content and writable folders" },
        { L"~/outside", L"Refused: an absolute path leaves the content and writable folders" },
        { L"", L"Type a file name" },
    };
    // A refused name keeps the dialog open with the reason in its message. The third action reads
    // both while they exist, and the closing Escape is needed because the call would otherwise go
    // on waiting.
    for (const Case& c : cases)
    {
        std::wstring message;
        bool stillOpen = false;
        script = {
            [&] { D::TypeText(c.typed); },
            [] { D::KeyPress(KEY_RETURN); },
            [&] {
                stillOpen = D::Dialog() != nullptr;
                message = static_cast<ZDialogWindow*>(D::Dialog())->GetMessage();
            },
            [] { D::KeyPress(KEY_ESCAPE); },
        };
        // Empty because of the Escape: the refused name must not come through as the answer.
        EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Save)), "");
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(message, c.reason);
    }
}

TEST_F(DesktopDialogs, OpenRefusesATypedFileThatDoesNotExist)
{
    // Taken after the first Return, while the dialog shows the refusal. The box is then emptied
    // before the second name is typed, since typing adds to the text already there.
    std::wstring message;
    script = {
        [] { D::TypeText(L"scenes/missing.zsc"); }, [] { D::KeyPress(KEY_RETURN); },
        [&] { message = static_cast<ZDialogWindow*>(D::Dialog())->GetMessage(); },
        [] { D::Part<ZTextBox>("name")->SetText(L""); }, [] { D::TypeText(L"scenes/other.zsc"); },
        [] { D::KeyPress(KEY_RETURN); },
    };
    // A refusal does not end the dialog: the same call goes on to answer the corrected name.
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Open)), "scenes/other.zsc");
    EXPECT_EQ(message, L"No such file: scenes/missing.zsc");
}

TEST_F(DesktopDialogs, TheSuggestedNameFillsTheBoxAndOpensItsFolder)
{
    ZFileDialogRequest request = Request(ZFileDialogRequest::Mode::Save, { { "png", "png" } });
    // The name carries a folder, and the file already exists in the content root.
    request.mSuggestedName = "textures/a.png";
    std::string folder;
    // The folder is read before any input, so it comes from the suggestion alone. A single Return
    // then accepts the name as it stands.
    script = { [&] { folder = static_cast<ZFileDialog*>(D::Dialog())->GetFolder(); }, [] { D::KeyPress(KEY_RETURN); } };
    EXPECT_EQ(dialogs->ChooseFile(request), "textures/a.png");
    EXPECT_EQ(folder, "textures/");
}

TEST_F(DesktopDialogs, OnlyTheDialogTakesInputWhileItIsOpen)
{
    int clicks = 0;
    ptr<ZButton> below(new ZButton("below", L"below", [&clicks](ZButton*) { ++clicks; }));
    below->SetSize(vec2(40, 20));
    // The button covers (0, 0) to (40, 20) and the box starts at y = 50, so neither lies under the
    // dialog once that has moved to (100, 100).
    below->SetPosition(vec3(0, 0, 0));
    ZUIManager::Instance()->AddWidget(below.get());
    ptr<ZTextBox> box(new ZTextBox());
    box->SetPosition(vec3(0, 50, 0));
    ZUIManager::Instance()->AddWidget(box.get());
    // The box has the focus before the dialog opens, so it would receive the typed "x" if the
    // dialog did not take the keys over.
    ZUIManager::Instance()->SetFocus(box.get());
    size_t shown = 0;
    bool dialogOnTop = false;
    script = {
        [&] {
            // Moved off the button, which stays in sight and under the pointer.
            D::Dialog()->SetPosition(vec3(100, 100, 0));
            shown = ZUIManager::Instance()->GetWidgets().size();
            // The manager's last widget is the one drawn on top.
            dialogOnTop = ZUIManager::Instance()->GetWidgets().back().get() == D::Dialog();
        },
        [&] { D::ClickOn(below.get()); },
        [] { D::TypeText(L"x"); },
        [] { D::KeyPress(KEY_ESCAPE); },
    };
    EXPECT_EQ(dialogs->ChooseFile(Request(ZFileDialogRequest::Mode::Save)), "");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box->GetText(), L"") << "the focused box below got no key";
    // The button, the text box and the dialog.
    EXPECT_EQ(shown, 3u);
    EXPECT_TRUE(dialogOnTop) << "drawn over the others";
    // The same click as in the script, made after the call has returned. It counts now, so the
    // earlier one was held back by the open dialog and did not simply miss.
    D::ClickOn(below.get());
    EXPECT_EQ(clicks, 1) << "the input is back once the dialog is gone";
}

TEST_F(DesktopDialogs, ThePickerEditsTheChannelsByBarAndNumber)
{
    // Four different values, so that a mix-up between channels would show.
    const ZColor start(0.2f, 0.4f, 0.6f, 0.8f);
    ZColor color = start;
    ZColor shownNew;
    script = {
        [] {
            // The red thumb dragged to the bar's right end.
            ZHRangeBar* red = D::Part<ZHRangeBar>("red");
            // The press has to land on the thumb itself, so its centre is worked out from its
            // place in the window.
            const ZRectF rect = red->GetThumb()->GetWorldRect();
            const vec2 thumb = rect.mPosition + rect.mSize * 0.5f;
            const ZRectF bar = red->GetWorldRect();
            Move(thumb.x, thumb.y);
            Down(thumb.x, thumb.y);
            // The drag goes 20 pixels past the bar's end. The channel must stop at its maximum,
            // which is why red is expected to be exactly 1.
            Move(bar.mPosition.x + bar.mSize.x + 20.0f, thumb.y);
            Up(bar.mPosition.x + bar.mSize.x + 20.0f, thumb.y);
        },
        [] {
            ZTextBox* blue = D::Part<ZTextBox>("blueNumber");
            D::ClickOn(blue);
            // The box already shows the old number, so it is emptied first. Otherwise "51" would
            // join those digits.
            blue->SetText(L"");
            D::TypeText(L"51");
        },
        [&] { shownNew = D::Part("newColor")->GetColor(); },
        [] { D::ClickButton("ok"); },
    };
    EXPECT_TRUE(dialogs->ChooseColor(color));
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, start.g) << "an untouched channel keeps its exact value";
    // Numbers in the boxes run from 0 to 255 while the colour holds 0 to 1, so 51 becomes 51 / 255
    // = 0.2.
    EXPECT_FLOAT_EQ(color.b, 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.a, start.a);
    EXPECT_EQ(shownNew, color) << "the new swatch follows";
}

TEST_F(DesktopDialogs, ThePickerShowsTheOldColourAndCancelLeavesIt)
{
    const ZColor start(0.2f, 0.4f, 0.6f, 1.0f);
    // A key of 0 stands for clicking the cancel button, so both ways out go through the same
    // checks.
    for (int key : { int(KEY_ESCAPE), 0 })
    {
        ZColor color = start;
        ZColor old;
        std::wstring green;
        script = {
            [&] {
                old = D::Part("oldColor")->GetColor();
                green = D::Part<ZTextBox>("greenNumber")->GetText();
                // Red goes from 0.2 to 0 before the cancel, so there is a change for it to
                // discard. The old swatch and the green number are read before that.
                D::Part<ZColorDialog>("colorDialog")->SetChannel(0, 0.0f);
            },
            [key] {
                if (key)
                    D::KeyPress(key);
                else
                    D::ClickButton("cancel");
            },
        };
        EXPECT_FALSE(dialogs->ChooseColor(color));
        EXPECT_EQ(color, start);
        EXPECT_EQ(old, start);
        // Green starts at 0.4, shown as 0.4 * 255 = 102.
        EXPECT_EQ(green, L"102");
    }
}

TEST_F(DesktopDialogs, TheMessageBoxShowsItsTextAndAConfirmationAnswersByItsButtons)
{
    std::vector<std::wstring> lines;
    // Starts as true, so the false expected below can only come from the action having run.
    bool cancelShown = true;
    script = {
        [&] {
            lines = dynamic_cast<ZMessageDialog*>(D::Dialog())->GetLines();
            cancelShown = D::Part("cancel")->IsVisible();
        },
        [] { D::ClickButton("ok"); },
    };
    dialogs->ShowMessage("Zorvane", "Saved files list:\n - windowsaved.zsc ('Scene')");
    // The text is split at the line break, and the leading space of the second line is kept.
    EXPECT_EQ(lines, (std::vector<std::wstring>{ L"Saved files list:", L" - windowsaved.zsc ('Scene')" }));
    EXPECT_FALSE(cancelShown) << "a message has only OK";
    EXPECT_EQ(ZUIManager::Instance()->GetModalWidget(), nullptr);

    struct Case
    {
        Action answer;
        bool confirmed;
    };
    // Return must answer like the OK button and Escape like cancel.
    for (const Case& c : { Case{ [] { D::ClickButton("ok"); }, true }, Case{ [] { D::KeyPress(KEY_RETURN); }, true },
                           Case{ [] { D::ClickButton("cancel"); }, false },
                           Case{ [] { D::KeyPress(KEY_ESCAPE); }, false } })
    {
        // The flag is still false from the message above, so the first pass has to find the cancel
        // button visible. It is read before the answer closes the dialog.
        script = { [&] { cancelShown = D::Part("cancel")->IsVisible(); }, c.answer };
        EXPECT_EQ(dialogs->Confirm("Zorvane", "Generate atlas for 'demo'?"), c.confirmed);
        EXPECT_TRUE(cancelShown);
        EXPECT_TRUE(driver.Finished());
    }
}

TEST_F(DesktopDialogs, TheDesktopPlatformAsksTheDialogsWhenNoAnswerIsQueued)
{
    auto* platform = dynamic_cast<ZPlatformLinux*>(gPlatform);
    ASSERT_NE(platform, nullptr);
    // The platform object is global, so answers queued before this test would otherwise be used
    // first.
    platform->ClearDialogAnswers();
    platform->SetDesktopDialogs(dialogs);
    platform->QueueSaveDialogAnswer("queued.zsc");
    EXPECT_EQ(platform->ShowSaveDialog(1, "Scene (*.zsc)"), "queued.zsc") << "a queued answer comes first";
    // No frame was drawn, so the queued answer came back without a dialog being opened.
    EXPECT_EQ(driver.frames, 0);

    script = { [] { D::TypeText(L"typed"); }, [] { D::KeyPress(KEY_RETURN); } };
    // The queued answer was used up by the first call, so this one opens a dialog. The added
    // extension comes from the "*.zsc" inside the filter text.
    EXPECT_EQ(platform->ShowSaveDialog(1, "Scene (*.zsc)"), "typed.zsc");
    std::vector<std::string> opened;
    script = { [] { D::ClickRow(L"mine.zsc"); }, [] { D::KeyPress(KEY_RETURN); } };
    // The callback has run by the time the call returns, which is why `opened` can be checked
    // without waiting.
    platform->ShowOpenDialog(0, { "Scene", "zsc" }, [&opened](const std::string& path) { opened.push_back(path); });
    script = { [] { D::KeyPress(KEY_ESCAPE); } };
    platform->ShowOpenDialog(0, { "Scene", "zsc" }, [&opened](const std::string& path) { opened.push_back(path); });
    EXPECT_EQ(opened, std::vector<std::string>{ "mine.zsc" }) << "a cancelled open never calls back";
    ZColor color(0, 0, 0, 1);
    // Channel 1 is green and takes values from 0 to 255, so black becomes (0, 1, 0, 1).
    script = { [] { D::Part<ZColorDialog>("colorDialog")->SetChannel(1, 255.0f); }, [] { D::KeyPress(KEY_RETURN); } };
    platform->PickColor(color);
    EXPECT_EQ(color, ZColor(0, 1, 0, 1));

    // D::Dialogs that are gone leave the empty answers.
    dialogs.reset();
    EXPECT_EQ(platform->ShowSaveDialog(1, "Scene (*.zsc)"), "");
    // The platform outlives the test, so it is left with no dialogs attached.
    platform->SetDesktopDialogs({});
}
