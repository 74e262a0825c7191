/*
 * Drives a tool manager with recording tools and checks the exact order of calls that switches,
 * updates, pushes, pops, camera changes and selection changes produce. The tools and the
 * tool-changed callback write to one journal owned by the fixture, so a single list shows how
 * their calls interleave. Tests read it through Take, which also empties it; without a Take after
 * the preparation steps, their calls would show up in the next expectation. The fixture registers
 * three tools and activates none.
 */
#include "core/NotificationManager.h"
#include "core/ZTypeManager.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "scene/ZCameraNode.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes every call it receives into a shared journal, prefixed with its name.
class JournalTool : public ZToolEx
{
public:
    JournalTool(std::vector<std::string>& journal, std::string tag) : mJournal(journal), mTag(std::move(tag)) {}
    void Reset() override { mJournal.push_back(mTag + ".Reset"); }
    void OnActivate() override { mJournal.push_back(mTag + ".OnActivate"); }
    void OnDeactivate() override { mJournal.push_back(mTag + ".OnDeactivate"); }
    void Update(float) override { mJournal.push_back(mTag + ".Update"); }

private:
    // A reference, not a copy: the tools and the fixture's callback append to the same vector,
    // which keeps their relative order.
    std::vector<std::string>& mJournal;
    std::string mTag;
};

class ToolManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        mRoot = new ZNode2D();
        mSelection = new ZSelection();
        mManager = std::make_unique<ZToolManager>(mRoot.get(), mSelection.get());
        mManager->mOnToolChanged = [this](ZToolManager*, ZToolEx* previous, ZToolEx* next) {
            // A null previous means no tool was active and is written as a dash, as in "changed -
            // > Selection". next is used without a check, which relies on the callback staying
            // silent when the active tool is cleared.
            mJournal.push_back(std::string("changed ") + (previous ? previous->GetName() : "-") + " > " + next->GetName());
        };
        for (const char* name : { "Selection", "Translation", "NodePicker" })
            mManager->AddTool(name, new JournalTool(mJournal, name));
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> journal;
        // Swapping empties the fixture's vector but keeps the object itself, so the references
        // held by the tools stay valid and the next Take returns only newer calls.
        journal.swap(mJournal);
        return journal;
    }

    ptr<ZNode2D> mRoot;
    ptr<ZSelection> mSelection;
    std::unique_ptr<ZToolManager> mManager;
    std::vector<std::string> mJournal;
};
} // namespace

TEST_F(ToolManager, SwitchingFollowsTheProtocol)
{
    EXPECT_TRUE(mManager->SetActiveTool("Selection"));
    EXPECT_EQ(Take(), (std::vector<std::string>{ "Selection.OnActivate", "changed - > Selection" }));
    EXPECT_TRUE(mManager->SetActiveTool("Translation"));
    // The old tool is deactivated and then reset before the new one is activated; the callback
    // comes last.
    EXPECT_EQ(Take(), (std::vector<std::string>{ "Selection.OnDeactivate", "Selection.Reset",
                                                 "Translation.OnActivate", "changed Selection > Translation" }));

    // The active tool's own name calls nothing.
    EXPECT_TRUE(mManager->SetActiveTool("Translation"));
    EXPECT_TRUE(Take().empty());

    // An unknown name leaves no tool active without telling the old one.
    EXPECT_FALSE(mManager->SetActiveTool("Nothing"));
    EXPECT_EQ(mManager->GetActiveTool(), nullptr);
    EXPECT_EQ(mManager->GetActiveToolName(), "");
    EXPECT_TRUE(Take().empty());

    // An empty name clears the active tool silently.
    mManager->SetActiveTool("Selection");
    Take();
    EXPECT_TRUE(mManager->SetActiveTool(""));
    EXPECT_EQ(mManager->GetActiveTool(), nullptr);
    EXPECT_TRUE(Take().empty());

    // Updates reach only an active tool.
    mManager->Update(0.1f);
    mManager->SetActiveTool("Selection");
    Take();
    mManager->Update(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{ "Selection.Update" }));
}

TEST_F(ToolManager, ATakenNameKeepsItsToolAndUnknownNamesGiveNull)
{
    ZToolEx* first = mManager->GetTool("Selection");
    ptr<ZToolEx> second(new ZToolEx());
    // The second tool stays held by the test's own ptr. Its null manager below shows that the
    // refused AddTool did not attach it.
    mManager->AddTool("Selection", second.get());
    EXPECT_EQ(mManager->GetTool("Selection"), first);
    EXPECT_EQ(second->GetToolManager(), nullptr);
    EXPECT_EQ(first->GetToolManager(), mManager.get());
    EXPECT_EQ(first->GetName(), "Selection");
    EXPECT_EQ(mManager->GetTool("Rotation"), nullptr);
}

TEST_F(ToolManager, ThePickerIsUsedForAMomentThroughTheStack)
{
    mManager->SetActiveTool("Translation");
    Take();
    // The push leaves no tool active, which is why the switch to NodePicker is journalled with a
    // dash as its previous tool.
    mManager->PushTool();
    mManager->PushTool(); // nothing active: nothing pushed
    ASSERT_TRUE(mManager->SetActiveTool("NodePicker"));
    ZToolEx* picker = mManager->GetActiveTool();
    int picks = 0;
    picker->SetPickCallback([&](Any tool, Any) {
        ++picks;
        EXPECT_EQ(AnyCast<ZToolEx*>(tool), picker);
        // Popping inside the callback brings Translation back while the pick is still being
        // delivered. The first pick uses the callback up, so the second invoke leaves picks at 1.
        picker->GetToolManager()->PopTool();
    });
    picker->InvokePickCallback(Any(mRoot.get()));
    picker->InvokePickCallback(Any(mRoot.get()));
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(mManager->GetActiveToolName(), "Translation");
    // No Translation entry appears: push and pop change the active tool without calling its
    // methods or the change callback.
    EXPECT_EQ(Take(), (std::vector<std::string>{ "NodePicker.OnActivate", "changed - > NodePicker" }));
    mManager->PopTool(); // the stack is empty
    EXPECT_EQ(mManager->GetActiveToolName(), "Translation");
}

TEST_F(ToolManager, CameraAndSelectionChangesReachTheTools)
{
    mManager->SetActiveTool("Translation");
    Take();
    ptr<ZCameraNode> camera(new ZCameraNode());
    mSelection->Set(camera.get());
    // A selection change restarts the active tool with this pair alone, without Reset and without
    // the change callback.
    EXPECT_EQ(Take(), (std::vector<std::string>{ "Translation.OnDeactivate", "Translation.OnActivate" }));

    // The selected camera leaves the selection; the tool is not re-activated for it.
    NotificationManager::Instance().Notify("OnCameraChanged", Any(camera.get()));
    EXPECT_EQ(mManager->GetCamera(), camera.get());
    EXPECT_EQ(mSelection->GetCount(), 0);
    EXPECT_TRUE(Take().empty());
    // The camera is no longer selected, so the same notification now restarts the tool.
    NotificationManager::Instance().Notify("OnCameraChanged", Any(camera.get()));
    EXPECT_EQ(Take(), (std::vector<std::string>{ "Translation.OnDeactivate", "Translation.OnActivate" }));

    // Other selections and payloads of the wrong type are ignored.
    ptr<ZSelection> preview(new ZSelection());
    preview->Add(mRoot.get());
    ztest::CaptureStdout capture;
    NotificationManager::Instance().Notify("OnCameraChanged", Any(mRoot.get()));
    // The payload holds a ZNode2D pointer instead of a ZCameraNode pointer, so the cast fails with
    // this message and the tool is not restarted.
    EXPECT_EQ(capture.Finish(), "Bad cast!\n");
    EXPECT_TRUE(Take().empty());
}
