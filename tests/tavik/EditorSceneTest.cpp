/*
 * Drives the editor scene through start-up, play and stop, zoom, debug keys, property refresh and
 * statistics, and checks what each leaves behind. A test calls Start() before it touches mScene,
 * then calls the scene's methods directly instead of running a frame loop. Results are read from
 * the scene, from shared singletons such as the physics and UI managers, and from two records of
 * the fixture: TakePosted() for notifications and Journal() for the steps of starting and
 * stopping. Reading either record empties it, so a later check sees just what happened since the
 * previous one.
 */
#include "EditorSceneFixture.h"

#include "core/StringConversions.h"
#include "core/ZMetaData.h"
#include "core/ZWeak.h"
#include "editor/ZEditorView.h"
#include "editor/ZSelection.h"
#include "physics/ZPhysicsManager.h"
#include "platform/ZKeyboardEvent.h"
#include "scene/ZCameraNode.h"
#include "script/ZComponentScript.h"
#include "script/ZLuaBind.h"
#include "support/CaptureOutput.h"
#include "widgets/ZLabel.h"

#include <cmath>

using ztest::EditorSceneFixture;

namespace
{
// A node with a child, a tagged subtree and a tagged grandchild, under a root named "level".
ptr<ZNode2D> TaggedTree()
{
    ptr<ZNode2D> root(new ZNode2D());
    root->SetName("level");
    const char* names[] = { "a", "runtime", "b" };
    for (const char* name : names)
    {
        ZNode2D* child = new ZNode2D();
        child->SetName(name);
        root->AttachChild(child);
    }
    // A path given to FindNode begins with the name of the node it is called on, hence "level/" in
    // front.
    root->FindNode("level/runtime")->SetTag(ZGameEditorScene::kRuntimeTag);
    // This child has no tag of its own, so it can leave the tree only together with its tagged
    // parent.
    root->FindNode("level/runtime")->AttachChild(new ZNode2D());
    ZNode2D* deep = new ZNode2D();
    deep->SetName("deep");
    deep->SetTag(ZGameEditorScene::kRuntimeTag);
    // The tagged node sits below an untagged one, so a search limited to the direct children of
    // "level" would miss it.
    root->FindNode("level/b")->AttachChild(deep);
    return root;
}
} // namespace

TEST_F(EditorSceneFixture, TheEditorCameraIsSelectedAndActiveFromTheStart)
{
    Start();
    ZCameraNode* camera = mScene->GetEditorCamera();
    EXPECT_EQ(camera->GetUniqueName(), "DefaultCamera");
    EXPECT_EQ(mScene->GetActiveCamera(), camera);
    EXPECT_EQ(mScene->GetSelection()->GetSelection(), (std::vector<ZNode2D*>{ camera }));
    EXPECT_TRUE(camera->IsSelected());
    EXPECT_EQ(camera->GetPosition(), vec3(0, 0, 50));
    EXPECT_TRUE(mScene->IsEditorMode());
    // The start-up steps turn the overlay and the optimized draw off.
    EXPECT_FALSE(mScene->mDrawFPS);
    EXPECT_FALSE(mScene->mUseOptimizedRender);

    // A second scene whose generator already knows the name numbers its camera.
    ptr<ZGameEditorScene> other(new ZGameEditorScene());
    EXPECT_EQ(other->GetEditorCamera()->GetUniqueName(), "DefaultCamera");
    // The first request already yields the suffix "_1", which shows that building the scene
    // registered the camera's name.
    EXPECT_EQ(other->GetNameGenerator().GetUniqueName("DefaultCamera"), "DefaultCamera_1");

    // The property names the scene's grid shows, spelled as they are.
    ZMetaData* meta = mScene->GetMetaData();
    for (const char* name : { "RefreshTreeView", "SaveScene", "mDrawOrigin", "mDrawFPS", "mDrawPhysicsDebug",
                              "mUseOptimizedRender", "mClearColor", "mSelectionEx", "mScrollStep",
                              "UseDesingResolution", "DesingResolutionMode", "DesingResolution" })
        EXPECT_NE(meta->FindMember(name), nullptr) << name;
}

TEST_F(EditorSceneFixture, PlayStartsOnceAndStopsOnlyWhenStarted)
{
    Start();
    ZNode2D* root = mScene->GetRoot();
    // A stop without a start must be a complete no-op: no notification and no journal entry.
    mScene->StopScene();
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(Journal(), "");

    mScene->StartScene();
    // The second start is ignored, so the checks below find one "SceneStart" and one "Start root;"
    // rather than two.
    mScene->StartScene();
    EXPECT_EQ(TakePosted(), (std::vector<std::string>{ "SceneStart" }));
    EXPECT_EQ(Journal(), "Start root;");
    EXPECT_TRUE(root->IsStarted());
    EXPECT_FALSE(ZPhysicsManager::Instance()->GetWorld()->IsPaused());
    // Play and the interface are separate switches.
    EXPECT_TRUE(mScene->IsEditorMode());

    mScene->StopScene();
    mScene->StopScene();
    EXPECT_EQ(TakePosted(), (std::vector<std::string>{ "SceneStop" }));
    EXPECT_EQ(Journal(), "Stop root;Clear;");
    EXPECT_FALSE(root->IsStarted());
    // The physics world runs only during play here, so stopping has to pause it again.
    EXPECT_TRUE(ZPhysicsManager::Instance()->GetWorld()->IsPaused());
}

TEST_F(EditorSceneFixture, StoppingDetachesTaggedSubtreesAndKeepsTheOrder)
{
    Start();
    ptr<ZNode2D> level = TaggedTree();
    mScene->GetRoot()->AttachChild(level.get());
    mScene->StartScene();
    mScene->StopScene();
    EXPECT_TRUE(level->FindNodes([](ZNode2D* n) { return n->GetTag() == ZGameEditorScene::kRuntimeTag; }).empty());
    // The children were "a", "runtime" and "b"; with the middle one gone, "b" moves from index 2
    // to 1. The assertion is fatal because the lines below index into the list.
    ASSERT_EQ(level->GetChildsCount(), 2);
    EXPECT_EQ(level->GetChildNode(0)->GetName(), "a");
    EXPECT_EQ(level->GetChildNode(1)->GetName(), "b");
    // "b" itself survives and loses just its tagged child "deep".
    EXPECT_EQ(level->GetChildNode(1)->GetChildsCount(), 0);
}

// The first tagged node's script, run as the node goes, detaches the next tagged one: both go, and
// neither is read once freed.
TEST_F(EditorSceneFixture, ATaggedNodeWhoseRemovalDetachesTheNextOneLeavesTheStopSound)
{
    Start();
    mRoots.content.Put("scripts/leaver.lua", "function OnRemove(self) later:GetParent():DetachChild(later) end");
    ZNode2D* root = mScene->GetRoot();
    // The root may have children already, so the later checks count from this number instead of
    // from zero.
    const int before = root->GetChildsCount();
    auto* first = new ZNode2D();
    auto* second = new ZNode2D();
    auto* stays = new ZNode2D();
    stays->SetName("stays");
    for (ZNode2D* node : { first, second, stays })
        root->AttachChild(node);
    first->SetTag(ZGameEditorScene::kRuntimeTag);
    second->SetTag(ZGameEditorScene::kRuntimeTag);
    ptr<ZComponentScript> leaver(new ZComponentScript());
    leaver->SetScript("scripts/leaver.lua");
    first->AddComponent(leaver.get());
    // With the local reference dropped, the script component depends on its node alone and goes
    // when the node goes.
    leaver.reset();
    // The script looks up "later" when OnRemove runs, so the global has to be set before the stop.
    // It does not keep the node alive, as the check that the second node is gone confirms.
    ZLuaSetGlobal(ZLua::Instance().GetState()->GetLuaState(), "later", second);
    const ZWeak<ZNode2D> watchedFirst(first), watchedSecond(second);
    mScene->StartScene();
    ztest::CaptureStdout capture;
    mScene->StopScene();
    // An error would also appear if the second node had left first: its parent would be nil and
    // the DetachChild call on it would fail.
    EXPECT_EQ(capture.Finish().find("LUA ERROR"), std::string::npos);
    EXPECT_TRUE(watchedFirst.IsGone());
    EXPECT_TRUE(watchedSecond.IsGone());
    // Three nodes were added and two are gone, which leaves one more than before, at index
    // "before".
    ASSERT_EQ(root->GetChildsCount(), before + 1);
    EXPECT_EQ(root->GetChildNode(before)->GetName(), "stays");
    // The Lua state is a shared instance, so the global is cleared rather than left pointing at a
    // freed node.
    ZLua::Instance().RunString("later = nil", nullptr);
}

TEST_F(EditorSceneFixture, AFailingScriptEntryPointIsReportedAndPlayStillStops)
{
    Start();
    // Replaces the global function that the stop calls with one that raises an error.
    ZLua::Instance().RunString("function StopGameManager() error('broken manager') end", nullptr);
    mScene->StartScene();
    ztest::CaptureStdout capture;
    mScene->StopScene();
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("LUA ERROR: "), std::string::npos);
    EXPECT_NE(out.find("broken manager"), std::string::npos);
    EXPECT_FALSE(mScene->IsSceneStarted());
    EXPECT_TRUE(ZPhysicsManager::Instance()->GetWorld()->IsPaused());
    // "Stop root;" is absent because the replaced function no longer records it, while "Clear;"
    // shows that the steps after the failed call still ran.
    EXPECT_EQ(Journal(), "Start root;Clear;");
}

TEST_F(EditorSceneFixture, ARunTimeCameraThatLeavesGivesTheViewBackToTheEditorCamera)
{
    Start();
    // The local reference keeps the camera alive after the stop detaches it from the root.
    ptr<ZCameraNode> camera(new ZCameraNode());
    camera->SetUniqueName("playCamera");
    camera->SetTag(ZGameEditorScene::kRuntimeTag);
    mScene->GetRoot()->AttachChild(camera.get());
    ztest::CaptureStdout capture;
    EXPECT_TRUE(mScene->SetActiveCameraByName("playCamera"));
    // A failed lookup prints its message and leaves "playCamera" active, as the checks below
    // confirm.
    EXPECT_FALSE(mScene->SetActiveCameraByName("nothing"));
    EXPECT_EQ(capture.Finish(), "Camera changed to playCamera\nCamera not found nothing\n");
    EXPECT_EQ(mScene->GetActiveCamera(), camera.get());
    // The list holds the camera in the tree and leaves out the editor camera.
    EXPECT_EQ(mScene->GetCameraNodes(), (std::vector<ZCameraNode*>{ camera.get() }));

    mScene->StartScene();
    mScene->StopScene();
    EXPECT_EQ(mScene->GetActiveCamera(), mScene->GetEditorCamera());
}

TEST_F(EditorSceneFixture, ZoomDecaysAndBouncesAtThePlane)
{
    Start();
    ZCameraNode* camera = mScene->GetEditorCamera();
    mScene->mScrollSpeed = 10.0f;
    mScene->Update(0.5f);
    // The camera starts at z = 50 and moves by speed times time: 50 - 10 * 0.5 = 45. The speed
    // then drops to 5 * 0.999 = 4.995.
    EXPECT_NEAR(camera->GetPosition().z, 45.0f, 1e-4f);
    EXPECT_NEAR(mScene->mScrollSpeed, 5.0f * 0.999f, 1e-4f);

    // Hard towards the plane: the camera crosses z = 0 once and the speed turns round.
    mScene->mScrollSpeed = 200.0f;
    // A step of 200 * 0.5 = 100 from about 45 ends well below zero. The speed has to change sign
    // there, since a positive speed lowers z and would carry the camera further away.
    mScene->Update(0.5f);
    EXPECT_LT(camera->GetPosition().z, 0.0f);
    EXPECT_LT(mScene->mScrollSpeed, 0.0f);
    const float crossedAt = camera->GetPosition().z;
    mScene->Update(0.1f);
    EXPECT_GT(camera->GetPosition().z, crossedAt);
}

TEST_F(EditorSceneFixture, DebugKeysActOnReleaseAndTheInterfaceComesBackWhole)
{
    Start();
    ZUIManager* ui = ZUIManager::Instance();
    // The copy holds references to the widgets, so the list can be compared by identity and order
    // after the interface returns.
    const std::vector<ptr<ZWidget>> before = ui->GetWidgets();
    ZKeyboardEvent press(ZKeyboardEventType::KeyDown, ZGameEditorScene::kKeyToggleEditor);
    ZKeyboardEvent release(ZKeyboardEventType::KeyUp, ZGameEditorScene::kKeyToggleEditor);
    mScene->OnKeyboardEvent(&press);
    EXPECT_TRUE(mScene->IsEditorMode());

    mScene->OnKeyboardEvent(&release);
    EXPECT_FALSE(mScene->IsEditorMode());
    ASSERT_EQ(ui->GetWidgets().size(), 1u);
    EXPECT_EQ(ui->GetWidgets()[0].get(), mScene->GetEditorView());
    EXPECT_EQ(ui->GetFocus(), mScene->GetEditorView());
    // The scene acts on the key but leaves the event unhandled, which also lets the same object be
    // sent again below.
    EXPECT_FALSE(release.IsHandled());
    mScene->HideEditor(); // hiding twice changes nothing
    // One saved list is expected: a second one, stored by the repeated hide, would contain only
    // the view, and showing the editor would bring that back instead.
    EXPECT_EQ(ui->GetSavedListCount(), 1u);

    mScene->OnKeyboardEvent(&release);
    EXPECT_TRUE(mScene->IsEditorMode());
    EXPECT_EQ(ui->GetWidgets(), before);
    EXPECT_EQ(ui->GetSavedListCount(), 0u);
    // While hidden, the view stood directly in the manager's list; now it is back inside its
    // parent.
    EXPECT_NE(mScene->GetEditorView()->GetParent(), nullptr);

    // 168 pauses and resumes.
    ZKeyboardEvent pause(ZKeyboardEventType::KeyUp, ZGameEditorScene::kKeyPause);
    mScene->OnKeyboardEvent(&pause);
    EXPECT_TRUE(mScene->IsPaused());
    mScene->OnKeyboardEvent(&pause);
    EXPECT_FALSE(mScene->IsPaused());
}

TEST_F(EditorSceneFixture, TheRefreshIsPostedOnlyWhileTheViewHasTheFocus)
{
    Start();
    int refreshes = 0;
    NotificationManager::Instance().Subscribe("RefreshPropertyGrid", this, [&](const Any&) { ++refreshes; });
    // The time passes on the global clock and Update gets zero, so the refresh timer is shown to
    // follow the clock and not the frame time.
    auto runQuarter = [&] {
        ZClock::GetGlobal().Advance(0.3f);
        mScene->Update(0.0f);
    };
    runQuarter();
    EXPECT_EQ(refreshes, 0);
    ZUIManager::Instance()->SetFocus(mScene->GetEditorView());
    runQuarter();
    EXPECT_EQ(refreshes, 1);
    mScene->Update(0.0f); // the timer was restarted
    EXPECT_EQ(refreshes, 1);
    // The UI manager is shared, so the focus is taken off this scene's view before the test ends.
    ZUIManager::Instance()->SetFocus(nullptr);
}

TEST_F(EditorSceneFixture, TheStatisticsAppearFromTheSixteenthFrame)
{
    Start();
    ZLabel* label = mScene->GetStatsLabel();
    mScene->mDrawFPS = false;
    // This call must not count as a frame: with it, the fifteen calls below would make sixteen and
    // the label would already be filled.
    mScene->ShowStatistics(0.1f);
    EXPECT_FALSE(mScene->GetStatsPanel()->IsVisible());
    mScene->mDrawFPS = true;
    for (int frame = 1; frame <= 15; ++frame)
        mScene->ShowStatistics(0.1f);
    EXPECT_TRUE(label->GetText().empty());
    mScene->ShowStatistics(0.1f);
    const std::string text = WideToUTF8(label->GetText());
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("FPS: ", 0), 0u) << text;
    // The leading line breaks require each item to begin a line of its own.
    for (const char* item : { "\nTDIP: ", "\nDIP: ", "\nBATCH: ", "\nVERTS: ", "\nTB: ", "\nVRAM: ", "\nLua: " })
        EXPECT_NE(text.find(item), std::string::npos) << item;
    EXPECT_EQ(text.substr(text.size() - 3), " mb");
    EXPECT_TRUE(mScene->GetStatsPanel()->IsVisible());
}
