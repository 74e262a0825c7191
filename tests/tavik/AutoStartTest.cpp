/*
 * Boots the editor scene from small JSON configurations and checks when a configured level starts
 * by itself, which camera and textures it then uses, and when the editor stays in edit mode. Start
 * only queues the level load; the ZTaskManager update that follows runs it, so checks before that
 * update describe the boot scene and checks after it describe the level. Files a boot depends on
 * are put in place before Start. The managers are singletons that outlive a scene, so tests that
 * boot several times take down the scene and its widgets after each round. The last tests cover
 * touch input on a mobile platform and choosing a tool by notification.
 */
#include "EditorSceneFixture.h"

#include "editor/ZEditorView.h"
#include "editor/tools/ZToolManager.h"
#include "linux/ZPlatformSetup.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZEventListeners.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZTouchEvent.h"
#include "resources/ZSpriteAtlasData.h"
#include "resources/ZSpriteAtlasFiles.h"
#include "resources/ZTextureAtlasFrame.h"
#include "resources/ZTextureManager.h"
#include "scene/ZCameraNode.h"
#include "scene/ZNode2D.h"
#include "scene/ZSprite2D.h"
#include "support/CaptureOutput.h"

using ztest::EditorSceneFixture;

namespace
{
// The root is called "level" while the boot scene's is "root", so the root's name tells which of
// the two is current.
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
    // Capturing begins before Start because the camera message is printed while the scene boots.
    ztest::CaptureStdout capture;
    Start(R"({ "AutoStart": true, "AutoStartScene": "scenes/level.zsc", "CameraName": "view",
        "UseDesignResolution": true, "DesignResolutionMode": "FixedWidthAndHeight",
        "DesignResolutionX": 1280, "DesignResolutionY": 720 })");
    EXPECT_TRUE(mScene->IsSceneStarted());
    EXPECT_FALSE(mScene->IsEditorMode());
    // The single widget left in the manager is how the test sees that the editor's interface is
    // hidden.
    EXPECT_EQ(ZUIManager::Instance()->GetWidgets().size(), 1u);
    EXPECT_EQ(mScene->GetEditorView()->GetDesignResolution(), vec2(1280, 720));
    EXPECT_EQ(mScene->GetEditorView()->GetResizeModeName(), "FixedWidthAndHeight");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root");
    // The camera is chosen at once, before the queued load, among the cameras of the scene current at
    // boot: the level's "view" is not one of them yet.
    EXPECT_NE(capture.Finish().find("Camera not found view\n"), std::string::npos);
    // Kept only to compare identity after the load; it is not dereferenced.
    ZCameraNode* const before = mScene->GetActiveCamera();

    // A second capture, so that the missing "Camera changed" below is judged on the load's output
    // alone.
    ztest::CaptureStdout load;
    ZTaskManager::Instance().Update(0.0f);
    // The first SceneStart belongs to the boot scene, whose play began in Start; the load then
    // stops it and starts the level. The journal shows the same order, with the clearing between
    // the stop and the second start.
    EXPECT_EQ(TakePosted(), (std::vector<std::string>{ "SceneStart", "SceneStop", "SceneStart" }));
    EXPECT_EQ(Journal(), "Start root;Stop root;Clear;Start level;");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "level");
    // The loaded level plays with the camera that was active.
    EXPECT_EQ(mScene->GetActiveCamera(), before);
    EXPECT_EQ(load.Finish().find("Camera changed"), std::string::npos);
}

TEST_F(EditorSceneFixture, AutomaticStartWithoutACameraNameSelectsTheEditorsAndTheGameChoosesAfterTheLoad)
{
    mRoots.content.Put("scenes/level.zsc", kLevelWithCamera);
    // One capture spans both the boot and the load, because the order of their two camera messages
    // is checked at the end.
    ztest::CaptureStdout capture;
    Start(R"({ "AutoStart": true, "AutoStartScene": "scenes/level.zsc" })");
    // The game manager turns to the level's camera as play starts on the level (the load is queued;
    // defined after the start, which runs root.lua in a fresh process).
    ZLua::Instance().RunString(R"(
        function StartGameManager(root)
            if root:GetName() == "level" then SetActiveCamera("view") end
        end)",
                               nullptr);
    // Play starts on the level here and calls StartGameManager with its root. The name check in
    // the Lua function limits the camera choice to that root.
    ZTaskManager::Instance().Update(0.0f);
    const std::string out = capture.Finish();
    ASSERT_EQ(mScene->GetRoot()->GetName(), "level");
    ASSERT_NE(mScene->GetActiveCamera(), nullptr);
    EXPECT_EQ(mScene->GetActiveCamera()->GetUniqueName(), "view") << out;
    // The empty name selected the editor's camera at boot; the game's choice came after the load.
    const size_t editors = out.find("Camera changed to default\n");
    ASSERT_NE(editors, std::string::npos) << out;
    // The search begins at the editor camera's message, so a match proves that the level's camera
    // was chosen later.
    EXPECT_NE(out.find("Camera changed to view\n", editors), std::string::npos) << out;
}

// The automatic start loads the level as it is; opening it for editing registers its generated
// atlas first, so that its sprites draw from the atlas page.
TEST_F(EditorSceneFixture, OnlyOpeningTheConfiguredLevelForEditingRegistersItsAtlasFrames)
{
    ZSpriteAtlasData page;
    ZSpriteFrameInfo frame;
    frame.mFrame = ZRectI(2, 2, 4, 4);
    frame.mSourceColorRect = ZRectI(0, 0, 4, 4);
    frame.mSourceSize = vec2i(4, 4);
    // The key is the same path that the level's sprite gives as its texture, which is what ties
    // the sprite to this frame.
    page.mSpriteFrames["sprites/packed.png"] = frame;
    page.mAtlasImageSize = vec2i(8, 8);
    page.mAtlasImage = new ZImageData(8, 8, 4);
    // Saved once for both cases, so the atlas is available to each and only the open-in-editor
    // flag decides whether it is used.
    ASSERT_TRUE(ZSpriteAtlasFiles::Save("scenes/level.zsc", {page}));
    mRoots.content.Put("scenes/level.zsc", R"({
        "Type": "ZNode2D",
        "mChilds": { "Type": "vector<ZNode2D*>",
                     "Elements": [ { "Type": "ZSprite2D", "Name": "packed", "Texture": "sprites/packed.png" } ] },
        "Name": "level"
    })");
    struct Case
    {
        const char* name;
        bool openInEditor;
        bool usesAtlas;
    };
    const Case cases[] = {
        { "automatic start", false, false },
        { "opened for editing", true, true },
    };
    ZTextureManager& textures = ZTextureManager::Instance();
    for (const Case& c : cases)
    {
        ZGameEditorScene::SetOpenInEditor(c.openInEditor);
        ztest::CaptureStdout capture;
        Start(R"({ "AutoStart": true, "AutoStartScene": "scenes/level.zsc" })");
        // The flag is static, so it is cleared right after the boot, before an ASSERT below can
        // leave the test and carry it into another one.
        ZGameEditorScene::SetOpenInEditor(false);
        // Null when nothing is registered under the name; the cast below then gives null too,
        // which is what the automatic start expects.
        ptr<ZTexture> registered = textures.FindTexture("sprites/packed.png");
        EXPECT_EQ(dynamic_cast<ZTextureAtlasFrame*>(registered.get()) != nullptr, c.usesAtlas)
            << c.name << ": registered before the queued load";
        ZTaskManager::Instance().Update(0.0f);
        const std::string out = capture.Finish();
        EXPECT_EQ(out.find("Auto-preloading atlas: 'atlases/atlas_level_0.json'\n") != std::string::npos, c.usesAtlas)
            << c.name << ":\n" << out;
        ASSERT_EQ(mScene->GetRoot()->GetName(), "level") << c.name;
        auto* sprite = dynamic_cast<ZSprite2D*>(mScene->GetRoot()->GetChildNode(0));
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<ZTextureAtlasFrame*>(sprite->GetTexture()) != nullptr, c.usesAtlas) << c.name;
        if (c.usesAtlas)
        {
            EXPECT_EQ(sprite->GetTexture(), registered.get()) << "the level's sprite draws from the atlas page";
            // The size is the frame's 4 by 4 source size, not the 8 by 8 of the page.
            EXPECT_EQ(sprite->GetSize(), vec2(4, 4));
        }
        // The test's own reference goes first, then the scene and widgets, and the texture's name
        // last, so that FindTexture in the next round sees only what that round's boot registered.
        registered.reset();
        mScene->Deinitialize();
        mScene.reset();
        ZUIManager::Instance()->Clear();
        ZResourceManager::Instance().WaitUntilIdle();
        ZResourceManager::Instance().Update();
        textures.RemoveTextureByName("sprites/packed.png");
    }
}

TEST_F(EditorSceneFixture, WithoutASceneOrOffMobileNothingStarts)
{
    struct Case
    {
        const char* config;
    };
    // Each configuration has its own reason to stay idle: an empty scene name, "AutoStart" left
    // out on a desktop platform, and the number 1 where a boolean is expected. The last two also
    // carry design resolutions, which must leave the view at 1920 by 1080.
    const Case cases[] = {
        { R"({ "AutoStart": true, "AutoStartScene": "" })" },
        { R"({ "AutoStartScene": "scenes/level.zsc", "DesignResolutionX": 640, "DesignResolutionY": 480 })" },
        { R"({ "AutoStart": 1, "AutoStartScene": "scenes/level.zsc", "DesignResolutionX": 640.5 })" },
    };
    for (const Case& c : cases)
    {
        Start(c.config);
        // Gives a load queued by mistake the chance to run, so that the checks below would notice
        // it.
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

namespace
{
// Only the reported type changes; everything else still behaves as the Linux platform.
struct AndroidPlatform : ZPlatformLinux
{
    ZPlatformType GetPlatformType() const override { return ZPlatformType::Android; }
};
} // namespace

TEST_F(EditorSceneFixture, OnAndroidEmulatedMouseInputTurnsTapsIntoClicksFromTheBottom)
{
    AndroidPlatform android;
    // The height matters for the expected positions: a touch at y 150 becomes a mouse y of 600 -
    // 150 = 450.
    android.SetWindowSize(800, 600);
    // The replacement lives on this test's stack, so the previous platform has to be put back
    // before the test returns.
    ZPlatform* previous = ReplacePlatform(&android);
    mRoots.content.Put("editorConfig.json", R"({ "EmulateMouseInput": true })");
    Start("{}");
    // Mobile: "AutoStart" is on by default, but without a scene nothing starts.
    EXPECT_FALSE(mScene->IsSceneStarted());
    EXPECT_TRUE(mScene->IsEditorMode());

    std::vector<std::string> seen;
    ptr<ZEventListenerBase> recorder(new ZEventListenerMouse([&](ZMouseEvent* event) {
        seen.push_back(std::to_string(static_cast<int>(event->mType)) + "@" + std::to_string(static_cast<int>(event->mPosition.x)) +
                       "," + std::to_string(static_cast<int>(event->mPosition.y)));
    }));
    ZEventDispatcher::Instance()->AddListener(recorder);
    ptr<ZTouchInfo> info(new ZTouchInfo());
    info->mLocation = vec2(100, 150);
    for (ZTouchEventType type : { ZTouchEventType::Begin, ZTouchEventType::Move, ZTouchEventType::End })
    {
        ZTouchEvent touch(type);
        touch.SetInfo(info.get());
        ZEventDispatcher::Instance()->Dispatch(&touch);
        // Emulation adds mouse events without consuming the touch, which stays available to other
        // listeners.
        EXPECT_FALSE(touch.IsHandled());
    }
    // The recorder writes to the local `seen` by reference, while the dispatcher outlives this
    // test.
    ZEventDispatcher::Instance()->RemoveListener(recorder);
    ReplacePlatform(previous);
    // MouseMove (2) and MouseDown (0) for the touch's start, MouseMove for its move, MouseUp (1) at its end.
    EXPECT_EQ(seen, (std::vector<std::string>{ "2@100,450", "0@100,450", "2@100,450", "1@100,450" }));
}

TEST_F(EditorSceneFixture, SetActiveToolActivatesARegisteredName)
{
    Start();
    NotificationManager::Instance().Notify("SetActiveTool", Any(std::string("Translation")));
    EXPECT_EQ(mScene->GetToolManager()->GetActiveToolName(), "Translation");
    // An unknown name clears the active tool instead of leaving "Translation" selected.
    NotificationManager::Instance().Notify("SetActiveTool", Any(std::string("Nothing")));
    EXPECT_EQ(mScene->GetToolManager()->GetActiveTool(), nullptr);
}
