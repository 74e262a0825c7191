#include "EditorSceneFixture.h"

#include "editor/ZEditorView.h"
#include "scene/ZCameraNode.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"

using ztest::EditorSceneFixture;

namespace
{
const char* const kLevelWithCamera = R"({
    "Type": "ZNode2D",
    "mChilds": {
        "Type": "vector<ZNode2D*>",
        "Elements": [ { "Type": "ZCameraNode", "Name": "view", "UniqueName": "view" } ]
    },
    "Name": "level"
})";
} // namespace

TEST_F(EditorSceneFixture, AutomaticStartHidesTheEditorAndPlaysTheLevel)
{
    mRoots.content.Put("scenes/level.zsc", kLevelWithCamera);
    ztest::CaptureStdout capture;
    Start(R"({ "AutoStart": true, "AutoStartScene": "scenes/level.zsc", "CameraName": "view",
        "UseDesignResolution": true, "DesignResolutionMode": "FixedWidthAndHeight",
        "DesignResolutionX": 1280, "DesignResolutionY": 720 })");
    EXPECT_TRUE(mScene->IsSceneStarted());
    EXPECT_FALSE(mScene->IsEditorMode());
    EXPECT_EQ(ZUIManager::Instance()->GetWidgets().size(), 1u);
    EXPECT_EQ(mScene->GetEditorView()->GetDesignResolution(), vec2(1280, 720));
    EXPECT_EQ(mScene->GetEditorView()->GetResizeModeName(), "FixedWidthAndHeight");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root");

    ZTaskManager::Instance().Update(0.0f);
    EXPECT_EQ(TakePosted(), (std::vector<std::string>{ "SceneStart", "SceneStop", "SceneStart" }));
    EXPECT_EQ(Journal(), "Start root;Stop root;Clear;Start level;");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "level");
    // The camera of the loaded level is chosen once it exists.
    ASSERT_NE(mScene->GetActiveCamera(), nullptr);
    EXPECT_EQ(mScene->GetActiveCamera()->GetUniqueName(), "view");
    EXPECT_NE(capture.Finish().find("Camera changed to view\n"), std::string::npos);
}

TEST_F(EditorSceneFixture, WithoutASceneOrOffMobileNothingStarts)
{
    struct Case
    {
        const char* config;
    };
    const Case cases[] = {
        { R"({ "AutoStart": true, "AutoStartScene": "" })" },
        { R"({ "AutoStartScene": "scenes/level.zsc", "DesignResolutionX": 640, "DesignResolutionY": 480 })" },
        { R"({ "AutoStart": 1, "AutoStartScene": "scenes/level.zsc", "DesignResolutionX": 640.5 })" },
    };
    for (const Case& c : cases)
    {
        Start(c.config);
        ZTaskManager::Instance().Update(0.0f);
        EXPECT_FALSE(mScene->IsSceneStarted()) << c.config;
        EXPECT_TRUE(mScene->IsEditorMode()) << c.config;
        EXPECT_EQ(mScene->GetEditorView()->GetDesignResolution(), vec2(1920, 1080)) << c.config;
        EXPECT_FALSE(mScene->GetEditorView()->IsDesignResolutionUsed()) << c.config;
        EXPECT_TRUE(TakePosted().empty()) << c.config;
        mScene->Deinitialize();
        mScene.reset();
        ZUIManager::Instance()->Clear();
    }
}
