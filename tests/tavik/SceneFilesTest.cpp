/*
 * Saves and loads scenes through the editor scene and checks the files written, the window title,
 * the message boxes and whether play goes on. Queued dialog answers take the user's place and are
 * used up in order; with none queued a dialog counts as cancelled. LoadScene only queues its work
 * until the task manager is updated, while LoadLevel and the open dialog act at once. Journal and
 * TakePosted hand out what was recorded since they were last read, so tests also call them to drop
 * earlier entries.
 */
#include "EditorSceneFixture.h"

#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/ZFileUtils.h"
#include "editor/ZSelection.h"
#include "resources/ZResource.h"
#include "resources/ZSpriteAtlasData.h"
#include "resources/ZTextureManager.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"

using ztest::EditorSceneFixture;

namespace
{
// The hero's unique name matters to the loading test: once this level is in, asking the name
// generator for "hero" has to give "hero_1".
const char* const kLevel = R"({
    "Type": "ZNode2D",
    "mChilds": {
        "Type": "vector<ZNode2D*>",
        "Elements": [
            { "Type": "ZNode2D", "Name": "hero", "UniqueName": "hero" },
            { "Type": "ZNode2D", "Name": "temporary", "Tag": 1000 }
        ]
    },
    "Name": "level"
})";

std::string Title()
{
    return WideToUTF8(gPlatform->GetWindowTitle());
}
} // namespace

TEST_F(EditorSceneFixture, SavingANeverSavedSceneAsksAndCancellingWritesNothing)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    EXPECT_EQ(Title(), "Zorvane :: unsaved");
    mScene->SaveScene(false, nullptr);
    EXPECT_EQ(Title(), "Zorvane :: unsaved");
    EXPECT_EQ(mScene->GetScenePath(), "");
    EXPECT_TRUE(mPlatform->GetShownBoxes().empty());
    // A cancelled save is still journalled, with an empty name. Reading it here empties the
    // journal, so the last check of this test sees the second save alone.
    EXPECT_EQ(Journal(), "Saved '';");

    // Answered, the whole scene is written and becomes the scene's file.
    mPlatform->QueueSaveDialogAnswer("scenes/first.zsc");
    mScene->GetRoot()->AttachChild(new ZNode2D());
    mScene->SaveScene(false, nullptr);
    EXPECT_EQ(mScene->GetScenePath(), "scenes/first.zsc");
    EXPECT_EQ(Title(), "Zorvane :: scenes/first.zsc");
    ASSERT_TRUE(mRoots.writable.Exists("scenes/first.zsc"));
    const Any saved = DeserializeFromJson(mRoots.writable.Get("scenes/first.zsc"));
    ASSERT_NE(AnyCast<ZNode2D*>(saved), nullptr);
    EXPECT_EQ(AnyCast<ZNode2D*>(saved)->GetChildsCount(), 1);
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0],
              (std::pair<std::string, std::string>("Zorvane", "Saved files list:\n - scenes/first.zsc ('Scene')\n")));
    EXPECT_EQ(Journal(), "Saved 'first';");
}

TEST_F(EditorSceneFixture, ASubtreeSaveLeavesTitleAndPathAlone)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    mPlatform->QueueSaveDialogAnswer("scenes/level.zsc");
    mScene->SaveScene(false, nullptr);
    mPlatform->ClearShownBoxes();

    ZNode2D* part = new ZNode2D();
    part->SetName("part");
    mScene->GetRoot()->AttachChild(part);
    mPlatform->QueueSaveDialogAnswer("prefabs/part.zsc");
    // Given a node, the save writes that node's tree alone: the file read back below has the part
    // as its root.
    mScene->SaveScene(true, part);
    EXPECT_EQ(mScene->GetScenePath(), "scenes/level.zsc");
    EXPECT_EQ(Title(), "Zorvane :: scenes/level.zsc");
    EXPECT_TRUE(mPlatform->GetShownBoxes().empty());
    EXPECT_EQ(AnyCast<ZNode2D*>(DeserializeFromJson(mRoots.writable.Get("prefabs/part.zsc")))->GetName(), "part");

    // The next plain save writes the whole scene to its own file without asking.
    mScene->SaveScene(false, nullptr);
    // No answer is queued, so a dialog would count as cancelled and leave the first file, which
    // was written before the part was attached. One child in the file means it was written anew.
    EXPECT_EQ(AnyCast<ZNode2D*>(DeserializeFromJson(mRoots.writable.Get("scenes/level.zsc")))->GetChildsCount(), 1);
}

TEST_F(EditorSceneFixture, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    mRoots.writable.Put("scenes/kept.zsc", "old contents");
    // The path climbs out of the writable folder, so the write is refused. The scene path stays
    // empty, which means that a later plain save asks again.
    mPlatform->QueueSaveDialogAnswer("../outside.zsc");
    ztest::CaptureStdout capture;
    mScene->SaveScene(true, nullptr);
    capture.Finish();
    EXPECT_EQ(mScene->GetScenePath(), "");
    ASSERT_FALSE(mPlatform->GetShownBoxes().empty());
    EXPECT_EQ(mPlatform->GetShownBoxes()[0],
              (std::pair<std::string, std::string>("Warning!", "Unable save scene to '../outside.zsc'!")));
    EXPECT_EQ(mRoots.writable.Get("scenes/kept.zsc"), "old contents");
}

TEST_F(EditorSceneFixture, LoadingWhilePlayingStopsAndStartsAgain)
{
    Start();
    mRoots.content.Put("scenes/level.zsc", kLevel);
    mScene->StartScene();
    // Both lists are emptied so that what Start and StartScene left there is not mixed with the
    // entries of the load.
    TakePosted();
    Journal();
    mScene->LoadScene("scenes/level.zsc");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root"); // queued until the task list runs
    ZTaskManager::Instance().Update(0.0f);
    EXPECT_EQ(TakePosted(), (std::vector<std::string>{ "SceneStop", "SceneStart" }));
    // The order is the rule here: the old tree is stopped before the scene is cleared, and the new
    // one is started last, once it is in place.
    EXPECT_EQ(Journal(), "Stop root;Clear;Start level;");
    EXPECT_EQ(mScene->GetRoot()->GetName(), "level");
    EXPECT_TRUE(mScene->GetRoot()->IsStarted());
    EXPECT_EQ(mScene->GetScenePath(), "scenes/level.zsc");
    EXPECT_EQ(Title(), "Zorvane :: scenes/level.zsc");
    EXPECT_EQ(mScene->GetSelection()->GetCount(), 0);
    // The loaded names are known to the generator.
    EXPECT_EQ(mScene->GetNameGenerator().GetUniqueName("hero"), "hero_1");

    // Stopped, a load leaves play stopped.
    mScene->StopScene();
    TakePosted();
    mScene->LoadScene("scenes/level.zsc");
    ZTaskManager::Instance().Update(0.0f);
    // With play stopped there is nothing to stop or restart, so the load posts neither message.
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_FALSE(mScene->IsSceneStarted());
}

TEST_F(EditorSceneFixture, FilesWithoutANodeTreeLeaveTheCurrentScene)
{
    Start();
    // This file breaks off in the middle, while the next one is complete but names a type that is
    // not a node.
    mRoots.content.Put("scenes/broken.zsc", "{ \"Type\": \"ZNode2D\", ");
    mRoots.content.Put("scenes/notanode.zsc", "{ \"Type\": \"ZComponent\" }");
    ZNode2D* before = mScene->GetRoot();
    ztest::CaptureStdout capture;
    mRoots.content.Put("scenes/level.zsc", kLevel);
    const std::string outside = mRoots.content.Path() + "../level.zsc";
    // Two unusable files, one that is missing, and three paths that climb with ".." or are
    // absolute.
    for (const std::string& path : { std::string("scenes/broken.zsc"), std::string("scenes/notanode.zsc"),
                                     std::string("scenes/missing.zsc"), std::string("../content/scenes/level.zsc"),
                                     std::string("/etc/hostname"), outside })
    {
        // Started again on each turn, because the failed load before it left play stopped;
        // otherwise the check that play ends would pass without the load doing anything.
        mScene->StartScene();
        mScene->LoadScene(path);
        ZTaskManager::Instance().Update(0.0f);
        EXPECT_EQ(mScene->GetRoot(), before) << path;
        EXPECT_FALSE(mScene->IsSceneStarted()) << "a failed load stops play and does not restart it: " << path;
        EXPECT_EQ(mScene->LoadLevel(path), nullptr) << path;
    }
    const std::string out = capture.Finish();
    // Text that is not JSON has no reader's line of its own; the load names the file it refused.
    EXPECT_EQ(out.find("[ERR] Deserializer: "), std::string::npos) << out;
    EXPECT_NE(out.find("'scenes/broken.zsc'"), std::string::npos) << out;
    EXPECT_NE(out.find("does not hold a node tree"), std::string::npos);
    EXPECT_EQ(out.find("the current scene stays"), std::string::npos) << "the load reports nothing of its own";
    EXPECT_NE(out.find("LoadScene: refused '/etc/hostname': it lies outside the content and writable folders"),
              std::string::npos) << out;
    EXPECT_EQ(mScene->GetScenePath(), "");
}

TEST_F(EditorSceneFixture, LevelsLoadWithoutTouchingTheScene)
{
    Start();
    mRoots.content.Put("scenes/level.zsc", kLevel);
    // LoadLevel hands over one reference and ptr takes another, so the count is 2 until the
    // Dereference below brings it to 1. Without that call the level would outlive the ptr.
    ptr<ZNode2D> level(mScene->LoadLevel("scenes/level.zsc"));
    ASSERT_NE(level, nullptr);
    level->Dereference(); // the reference LoadLevel handed over
    EXPECT_EQ(level->GetReferencesCount(), 1);
    EXPECT_EQ(level->GetParent(), nullptr);
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root");

    // Nothing to wait for: the callback runs inside the call.
    ZNode2D* received = nullptr;
    ztest::CaptureStdout capture;
    mScene->LoadLevelAsync("scenes/level.zsc", [&](ZNode2D* node) { received = node; });
    EXPECT_EQ(capture.Finish(), "Loading finished: 'scenes/level.zsc'!\n");
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetName(), "level");
    // The callback's receiver owns a reference too and gives it back here; the node must not be
    // used afterwards.
    received->Dereference();
}

TEST_F(EditorSceneFixture, AtlasesPreloadUpToTheFirstMissingOne)
{
    Start();
    auto atlas = [](const char* frame) {
        ZSpriteAtlasData data;
        data.mAtlasImageSize = vec2i(64, 64);
        data.mSpriteFrames[frame] = ZSpriteFrameInfo();
        return SerializeToJson(MakeValue(data));
    };
    mRoots.content.Put("atlases/atlas_forest_0.json", atlas("leaf"));
    mRoots.content.Put("atlases/atlas_forest_1.json", atlas("bark"));
    // Number 2 is left out. The preload counts up from 0 and stops at the gap, so this file is not
    // read and its frame does not become a texture.
    mRoots.content.Put("atlases/atlas_forest_3.json", atlas("never"));
    ztest::CaptureStdout capture;
    mScene->PreloadSceneAtlases("scenes/deep/forest.zsc");
    // Both paths end in forest.zsc and the folder plays no part in the atlas names, so this call
    // loads the same atlases again and causes the warning that 'leaf' is replaced.
    mScene->PreloadSceneAtlases("scenes/forest.zsc");
    const std::string out = capture.Finish();
    SCOPED_TRACE(out);
    EXPECT_NE(out.find("Auto-preloading atlas: 'atlases/atlas_forest_0.json'\n"), std::string::npos);
    EXPECT_NE(out.find("Auto-preloading atlas: 'atlases/atlas_forest_1.json'\n"), std::string::npos);
    EXPECT_EQ(out.find("atlas_forest_3"), std::string::npos);
    EXPECT_NE(out.find("WARNING: Atlas frame will be replaced: 'leaf'\n"), std::string::npos);
    EXPECT_NE(ZTextureManager::Instance().FindTexture("bark"), nullptr);
    EXPECT_EQ(ZTextureManager::Instance().FindTexture("never"), nullptr);
    // The texture manager is global, so the frames are taken out again to keep them from later
    // tests.
    ZTextureManager::Instance().RemoveTextureByName("leaf");
    ZTextureManager::Instance().RemoveTextureByName("bark");
}

namespace
{
// A resource that can be saved, like an animation descriptor an open time line has changed.
class SavedDescriptor : public ZResource
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<SavedDescriptor>(); }
    bool CanBeSaved() const override { return true; }
    std::string GetTypeName() const override { return "SavedDescriptor"; }
    static void Reflect(ZMetaData& meta)
    {
        meta.AddBase<ZResource, SavedDescriptor>().AddConstructor<SavedDescriptor>().AddField("mLength", &SavedDescriptor::mLength);
    }
    float mLength = 2.5f;
};

const bool sSavedDescriptorRegistered = [] {
    RegisterType<SavedDescriptor>("SavedDescriptor", &SavedDescriptor::Reflect);
    return true;
}();
} // namespace

TEST_F(EditorSceneFixture, ModifiedResourcesAreSavedFirstAndListedWithTheScene)
{
    ASSERT_NE(mPlatform, nullptr);
    ZTypeManager::Instance().ReflectAllTypes();
    Start();
    // None of the three is handed to the scene: the save finds the changed ones itself and leaves
    // out the one whose dirty flag is off.
    ptr<SavedDescriptor> walk(new SavedDescriptor());
    walk->SetSourcePath("anims/walk.zan");
    walk->SetDirty(true);
    ptr<SavedDescriptor> jump(new SavedDescriptor());
    jump->SetSourcePath("../jump.zan"); // refused: asked again
    jump->SetDirty(true);
    ptr<SavedDescriptor> clean(new SavedDescriptor());
    clean->SetSourcePath("anims/clean.zan");
    clean->SetDirty(false);

    // The order matters: resources are saved before the scene, so the first answer goes to the
    // jump descriptor and the second to the scene. The walk descriptor has a usable path and does
    // not ask.
    mPlatform->QueueSaveDialogAnswer("anims/jump.zan");
    mPlatform->QueueSaveDialogAnswer("scenes/level.zsc");
    ztest::CaptureStdout capture;
    mScene->SaveScene(false, nullptr);
    const std::string out = capture.Finish();
    EXPECT_NE(out.find("Saved 'SavedDescriptor' to: 'anims/walk.zan'\n"), std::string::npos) << out;
    EXPECT_TRUE(mRoots.writable.Exists("anims/walk.zan"));
    EXPECT_TRUE(mRoots.writable.Exists("anims/jump.zan"));
    EXPECT_FALSE(mRoots.writable.Exists("anims/clean.zan"));
    EXPECT_EQ(jump->GetSourcePath(), "anims/jump.zan");
    EXPECT_FALSE(walk->IsDirty());
    EXPECT_FALSE(jump->IsDirty());
    const auto& boxes = mPlatform->GetShownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>("Warning!", "Unable save 'SavedDescriptor' to '../jump.zan'!")));
    // A single list closes the save, in the order the files were written; jump appears with the
    // path that worked, not the refused one.
    EXPECT_EQ(boxes[1].second, "Saved files list:\n - anims/walk.zan ('SavedDescriptor')\n"
                               " - anims/jump.zan ('SavedDescriptor')\n - scenes/level.zsc ('Scene')\n");
}

TEST_F(EditorSceneFixture, TheOpenDialogLoadsAtOnceWithTheEditorCamera)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    mRoots.content.Put("scenes/level.zsc", kLevel);
    mScene->GetSelection()->Clear(true);
    mScene->LoadSceneFromDialog(); // nothing queued: nothing happens
    EXPECT_EQ(mScene->GetRoot()->GetName(), "root");
    // A time line open on the previous scene's animation closes with it.
    mScene->OpenAnimationPanel(new ZWidget());
    ASSERT_NE(mScene->GetTimeLine(), nullptr);
    mPlatform->QueueOpenDialogAnswer("scenes/level.zsc");
    // Unlike LoadScene, which waits for the task list, this load is complete when the call
    // returns, so no task update comes before the checks.
    mScene->LoadSceneFromDialog();
    EXPECT_EQ(mScene->GetTimeLine(), nullptr);
    EXPECT_EQ(mScene->GetRoot()->GetName(), "level");
    EXPECT_EQ(mScene->GetScenePath(), "scenes/level.zsc");
    EXPECT_EQ(mScene->GetActiveCamera(), mScene->GetEditorCamera());
    EXPECT_FALSE(mScene->IsSceneStarted());
}

TEST_F(EditorSceneFixture, ScriptsDriveTheSceneThroughItsGlobals)
{
    Start();
    mRoots.content.Put("scenes/level.zsc", kLevel);
    ztest::CaptureStdout capture;
    // LoadScene only queues the load and StopScene runs right after it, so play is already stopped
    // when the load is carried out and is not started again. The report is a Lua global so that
    // the next chunk and the test can reach it.
    ZLua::Instance().RunString(R"(
        StartScene()
        report = tostring(IsSceneStarted())
        report = report .. "," .. ZUtils_GetUniqueName("Sprite") .. "," .. ZUtils_GetUniqueName("Sprite")
        local level = ZLevelUtils_LoadLevel("scenes/level.zsc")
        report = report .. "," .. level:GetName() .. "," .. tostring(ZLevelUtils_LoadLevel("scenes/none.zsc") == nil)
        ZLevelUtils_LoadLevelAsync("scenes/level.zsc", function(node) report = report .. ",async " .. node:GetName() end)
        SetActiveCamera("")
        LoadScene("scenes/level.zsc")
        StopScene()
        report = report .. "," .. tostring(IsSceneStarted())
    )", nullptr);
    ZTaskManager::Instance().Update(0.0f);
    ZLua::Instance().RunString("report = report .. ',' .. GetCurrentPath() .. ',' .. GetCurrentSceneName()", nullptr);
    const std::string out = capture.Finish();
    ZLuaState* state = ZLua::Instance().GetState();
    lua_getglobal(*state, "report");
    // Copied into a string before the pop, because Lua vouches for the pointer just while the
    // value is on the stack. A value that is not a string becomes empty text and fails the
    // comparison.
    const std::string report = lua_isstring(*state, -1) ? lua_tostring(*state, -1) : "";
    lua_pop(*state, 1);
    // The generator gives the first "Sprite" unchanged and the second as "Sprite_1"; the "true"
    // after "level" says that a missing level arrives in Lua as nil.
    EXPECT_EQ(report, "true,Sprite,Sprite_1,level,true,async level,false,scenes/level.zsc,level") << out;
    EXPECT_NE(out.find("Camera changed to default\n"), std::string::npos);
    EXPECT_EQ(out.find("LUA ERROR"), std::string::npos) << out;
    // The levels handed to the script are released at the next update unless attached somewhere.
    mScene->Update(0.0f);
}
