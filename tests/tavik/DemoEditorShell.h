// The real editor in the headless shell on the demo content, 800 x 600, a frame lasting 1/60 s: the
// ground of the hunts that take the demo level apart while it runs.
#pragma once

#include "editor/ZGameEditorScene.h"
#include "resources/ZResourceManager.h"
#include "scene/ZSceneManager.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessShellFixture.h"

#include <memory>
#include <string>

namespace ztest
{
class DemoEditorShellTest : public HeadlessShellTest
{
protected:
    void SetUp() override
    {
        HeadlessShellTest::SetUp();
        SetFrameStep(1.0 / 60.0);
        ZGameEditorScene::SetOpenInEditor(true);
    }

    void TearDown() override
    {
        ZGameEditorScene::SetOpenInEditor(false);
        HeadlessShellTest::TearDown();
    }

    // Starts the shell and lets two frames pass; what it prints goes to mPrinted.
    void StartEditor()
    {
        ZShellSettings settings;
        settings.mContentDir = ZORVANE_CONTENT_BUILD_DIR "/";
        settings.mWritableDir = mWritable;
        settings.mProfile = SmallProfile();
        settings.mProfile.mPointsWidth = 800;
        settings.mProfile.mPointsHeight = 600;
        CaptureStdout quiet;
        mShell = std::make_unique<ZHeadlessShell>(settings);
        mShell->Start();
        Frames(2);
        mEditor = dynamic_cast<ZGameEditorScene*>(ZSceneManager::Instance()->GetCurrentScene());
        mPrinted += quiet.Finish();
    }

    // The level again as its file has it, with play stopped.
    void ReloadDemo()
    {
        mEditor->StopScene();
        mEditor->LoadScene("scenes/demo.zsc");
        Frames(1);
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
    }

public:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            mShell->DrawFrame();
    }

    ZGameEditorScene* mEditor = nullptr;
    std::string mPrinted;
};
} // namespace ztest
