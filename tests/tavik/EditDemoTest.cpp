// The runner's --edit: the real start-up on the demo content opens the editor on the demo level,
// with the interface shown, play stopped and the editor camera looking down on the whole level.
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "egl/ZEGLContext.h"
#include "scene/ZCameraNode.h"
#include "scene/ZSceneManager.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessShellFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace
{
class EditDemoTest : public ztest::HeadlessShellTest
{
protected:
    void TearDown() override
    {
        ZGameEditorScene::SetOpenInEditor(false);
        ztest::HeadlessShellTest::TearDown();
    }

    // The runner's start-up with --edit, then a few frames.
    void StartEditor()
    {
        ZGameEditorScene::SetOpenInEditor(true);
        mShell = std::make_unique<ZHeadlessShell>(DemoSettings(EditorProfile()));
        mShell->Start();
        Frames(3);
    }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            mShell->DrawFrame();
    }

    // Pixels of the frame in the water's blue, well apart from the level's other colours.
    static int WaterPixels()
    {
        const std::vector<uint8_t> pixels =
            ZEGLContext::ReadPixels(0, 0, gPlatform->GetWindowWidth(), gPlatform->GetWindowHeight());
        int water = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            water += pixels[i + 2] > 150 && pixels[i + 2] > pixels[i] + 60 && pixels[i + 2] > pixels[i + 1] + 30;
        return water;
    }
};
} // namespace

TEST_F(EditDemoTest, TheDemoLevelOpensInTheEditorStopped)
{
    ztest::CaptureStdout capture;
    StartEditor();
    ASSERT_TRUE(mShell->HasContext());
    const std::string out = capture.Finish();

    auto* scene = dynamic_cast<ZGameEditorScene*>(ZSceneManager::Instance()->GetCurrentScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsEditorMode());
    EXPECT_FALSE(scene->IsSceneStarted());
    EXPECT_EQ(scene->GetScenePath(), "scenes/demo.zsc");
    ASSERT_NE(scene->GetRoot()->FindNode("root/star"), nullptr) << out;
    EXPECT_EQ(scene->GetActiveCamera(), scene->GetEditorCamera());
    EXPECT_EQ(gPlatform->GetWindowTitle(), L"Zorvane :: scenes/demo.zsc");
    // The level's black sky fills the upper middle of the view; the view's clear colour (pure blue
    // here, white by default) shows where the level ends.
    const int w = gPlatform->GetWindowWidth();
    const int h = gPlatform->GetWindowHeight();
    ZEditorView* view = scene->GetEditorView();
    ASSERT_NE(view, nullptr);
    const vec3 topLeft = view->LocalToWorld(vec3(0.0f, 0.0f, 0.0f));
    const vec2 size = view->GetSize();
    ASSERT_GT(size.x, 100.0f);
    const int skyX = static_cast<int>(topLeft.x + size.x / 4.0f);
    const int skyY = h - static_cast<int>(topLeft.y + size.y / 4.0f);
    EXPECT_EQ(ZEGLContext::ReadPixel(skyX, skyY) & 0xFFFFFF00u, 0u) << std::hex << ZEGLContext::ReadPixel(skyX, skyY);
    EXPECT_EQ(scene->mClearColor, ZColor(1, 1, 1, 1));
    scene->mClearColor = ZColor(0, 0, 1, 1);
    mShell->DrawFrame();
    const std::vector<uint8_t> pixels = ZEGLContext::ReadPixels(0, 0, w, h);
    int cleared = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        cleared += pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 255 ? 1 : 0;
    EXPECT_GT(cleared, 0);
}

// A level saved by the editor opens again whole and plays, its water included: the pond's script
// makes the water when play starts, and stopping play takes it away again.
TEST_F(EditDemoTest, TheLevelSavedFromTheEditorOpensAgainAndPlaysWithItsWater)
{
    ztest::CaptureStdout capture;
    StartEditor();
    auto* scene = dynamic_cast<ZGameEditorScene*>(ZSceneManager::Instance()->GetCurrentScene());
    ZNode2D* pond = scene ? scene->GetRoot()->FindNode("root/water") : nullptr;
    if (!mShell->HasContext() || !pond)
    {
        ADD_FAILURE() << "no editor on the demo level\n" << capture.Finish();
        return;
    }
    // A mark of the saved copy: the pond moved a little before the save.
    pond->SetPosition(pond->GetPosition() + vec3(10.0f, 0.0f, 0.0f));
    scene->SaveScene(false, nullptr);
    const bool saved = std::filesystem::exists(mWritable + "/scenes/demo.zsc");
    const int dry = WaterPixels();

    scene->LoadScene("scenes/demo.zsc");
    Frames(2);
    pond = scene->GetRoot()->FindNode("root/water");
    const float x = pond ? pond->GetPosition().x : 0.0f;
    const int before = pond ? pond->GetChildsCount() : -1;
    scene->StartScene();
    Frames(10);
    const int wet = WaterPixels();
    const int during = pond ? pond->GetChildsCount() : -1;
    const int tag = during == 1 ? pond->GetChildNode(0)->GetTag() : 0;
    scene->StopScene();
    const int after = pond ? pond->GetChildsCount() : -1;
    const std::string out = capture.Finish();

    EXPECT_TRUE(saved);
    ASSERT_NE(pond, nullptr) << out;
    EXPECT_FLOAT_EQ(x, 1660.0f) << "the saved copy was read";
    EXPECT_EQ(before, 0) << "no water before play";
    EXPECT_EQ(during, 1) << out;
    EXPECT_EQ(tag, ZGameEditorScene::kRuntimeTag);
    EXPECT_GT(wet, dry + 100) << "the water is drawn";
    EXPECT_EQ(after, 0) << "stopping play takes the water away";
    EXPECT_EQ(out.find("[ERR]"), std::string::npos) << out;
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
}
