#include "core/NotificationManager.h"
#include "core/ZTaskManager.h"
#include "core/ZTypeManager.h"
#include "editor/ZEditorView.h"
#include "editor/ZGameEditorScene.h"
#include "physics/ZPhysicsManager.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"
#include "widgets/ZUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const kLevel = R"({
    "Type": "ZNode2D",
    "mChilds": {
        "Type": "vector<ZNode2D*>",
        "Elements": [
            { "Type": "ZNode2D", "Name": "hero", "Tag": 5 },
            { "Type": "ZNode2D", "Name": "temporary", "Tag": 1000 }
        ]
    },
    "Name": "level"
})";

class EditorScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTypeManager::Instance().ReflectAllTypes();
        NotificationManager::Instance().Subscribe("SceneStart", this, [this](const Any&) { mPosted.push_back("start"); });
        NotificationManager::Instance().Subscribe("SceneStop", this, [this](const Any&) { mPosted.push_back("stop"); });
    }
    void TearDown() override
    {
        NotificationManager::Instance().Unsubscribe("SceneStart", this);
        NotificationManager::Instance().Unsubscribe("SceneStop", this);
        if (mScene)
            mScene->Deinitialize();
        ZUIManager::Instance()->Clear();
    }

    ztest::MountedRoots mRoots;
    ptr<ZGameEditorScene> mScene;
    std::vector<std::string> mPosted;
};
} // namespace

TEST_F(EditorScene, AutoStartPlaysAndLoadsTheConfiguredScene)
{
    mRoots.content.Put("gameConfig.json", R"({ "AutoStart": true, "AutoStartScene": "scenes/level.json",
        "UseDesignResolution": true, "DesignResolutionMode": "FixedWidthAndHeight",
        "DesignResolutionX": 1280, "DesignResolutionY": 720 })");
    mRoots.content.Put("scenes/level.json", kLevel);
    mScene = new ZGameEditorScene();
    ASSERT_TRUE(mScene->Initialize());
    EXPECT_TRUE(mScene->IsPlaying());
    EXPECT_FALSE(mScene->IsEditorMode());
    EXPECT_EQ(mScene->GetEditorView()->GetDesignResolution(), vec2(1280, 720));
    EXPECT_EQ(mScene->GetEditorView()->GetResizeModeName(), "FixedWidthAndHeight");
    EXPECT_EQ(mScene->GetView(), mScene->GetEditorView());
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root"); // the load waits for the task list

    ZTaskManager::Instance().Update(0.0f);
    ZNode2D* root = mScene->GetRoot();
    EXPECT_EQ(root->GetName(), "level");
    EXPECT_TRUE(root->IsStarted());
    EXPECT_EQ(root->GetParentScene(), mScene.get());
    ASSERT_NE(root->FindNode("level/hero"), nullptr);
    EXPECT_TRUE(root->FindNode("level/hero")->IsStarted());
    EXPECT_EQ(mPosted, (std::vector<std::string>{ "start", "stop", "start" }));

    // Stopping play detaches the nodes tagged 1000 and pauses the physics world.
    mScene->StopScene();
    EXPECT_EQ(root->FindNode("level/temporary"), nullptr);
    EXPECT_NE(root->FindNode("level/hero"), nullptr);
    EXPECT_FALSE(root->IsStarted());
    EXPECT_EQ(ZPhysicsManager::Instance()->GetWorld()->GetTimeScale(), 0.0f);
}

TEST_F(EditorScene, WithoutAutoStartTheEditorStaysStoppedAtTheDefaultResolution)
{
    mRoots.content.Put("gameConfig.json", R"({ "AutoStartScene": "scenes/level.json",
        "DesignResolutionX": 640, "DesignResolutionY": 480 })");
    mScene = new ZGameEditorScene();
    ASSERT_TRUE(mScene->Initialize());
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_FALSE(mScene->IsPlaying());
    EXPECT_TRUE(mScene->IsEditorMode());
    EXPECT_EQ(mScene->GetEditorView()->GetDesignResolution(), vec2(1920, 1080));
    EXPECT_FALSE(mScene->GetEditorView()->IsDesignResolutionUsed());
    EXPECT_TRUE(mPosted.empty());
}

TEST_F(EditorScene, ABrokenSceneFileKeepsTheOldRoot)
{
    mRoots.content.Put("gameConfig.json", "{}");
    mRoots.content.Put("scenes/broken.json", "{ \"Type\": \"ZNode2D\", ");
    mRoots.content.Put("scenes/notanode.json", "{ \"Type\": \"ZComponent\" }");
    mScene = new ZGameEditorScene();
    ASSERT_TRUE(mScene->Initialize());
    ZNode2D* before = mScene->GetRoot();
    ztest::CaptureStdout capture;
    EXPECT_FALSE(mScene->LoadSceneNow("scenes/broken.json"));
    EXPECT_FALSE(mScene->LoadSceneNow("scenes/notanode.json"));
    EXPECT_FALSE(mScene->LoadSceneNow("scenes/missing.json"));
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("[ERR] Deserializer: "), std::string::npos);
    EXPECT_NE(out.find("does not hold a node tree"), std::string::npos);
    EXPECT_NE(out.find("File not found: 'scenes/missing.json'"), std::string::npos);
    EXPECT_EQ(mScene->GetRoot(), before);
}
