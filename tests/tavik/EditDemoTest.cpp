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
};
} // namespace

TEST_F(EditDemoTest, TheDemoLevelOpensInTheEditorStopped)
{
    ZGameEditorScene::SetOpenInEditor(true);
    ZShellSettings settings;
    settings.mContentDir = ZORVANE_CONTENT_BUILD_DIR "/";
    settings.mWritableDir = mWritable;
    // Room for the interface around the view: the tool bar, the tree and the right panel.
    settings.mProfile = SmallProfile();
    settings.mProfile.mPointsWidth = 800;
    settings.mProfile.mPointsHeight = 600;
    ztest::CaptureStdout capture;
    mShell = std::make_unique<ZHeadlessShell>(settings);
    mShell->Start();
    ASSERT_TRUE(mShell->HasContext());
    for (int frame = 0; frame < 3; ++frame)
        mShell->DrawFrame();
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
