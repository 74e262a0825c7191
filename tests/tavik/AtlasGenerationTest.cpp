// The editor's atlas command: which textures of the scene are packed, the questions it asks, the files
// it writes for the scene's base name and what it prints.
#include "EditorSceneFixture.h"

#include "core/ObjectJson.h"
#include "resources/ZImageData.h"
#include "resources/ZResourceManager.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZEmitter.h"
#include "scene/ZSprite2D.h"
#include "scene/ZUICanvas.h"
#include "resources/ZSpriteAtlasFiles.h"
#include "resources/ZTextureManager.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

using ztest::EditorSceneFixture;

namespace
{
// Writes a small opaque test image and returns its path, so the call can stand directly where a
// texture name is wanted.
std::string PutImage(const std::string& path, int w, int h)
{
    ZImageData image(w, h, 4);
    // Gives each pixel its own colour: x * 7 fills the lowest byte and y * 5 the next, so (7, 7)
    // becomes 0xff002331. This holds up to 37 x 52 pixels; beyond that the products outgrow their
    // bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, 0xff000000u | uint32_t(x * 7) | uint32_t(y * 5) << 8);
    // A failed save is reported but does not stop the test, and the path is returned all the same.
    EXPECT_TRUE(image.Save(path));
    return path;
}

template <typename T>
T* Add(ZNode2D* parent, const std::string& texture = std::string())
{
    T* node = new T();
    // Decided at compile time, so node types without SetTexture can use this helper too; for them
    // the texture argument is ignored.
    if constexpr (requires { node->SetTexture(texture); })
    {
        // An empty name leaves the new node as it was constructed, which is how a sprite without a
        // texture is made.
        if (!texture.empty())
            node->SetTexture(texture);
    }
    parent->AttachChild(node);
    return node;
}

class AtlasGeneration : public EditorSceneFixture
{
protected:
    // Saves the (so far empty) scene as `path`, which makes it the scene's file.
    void SaveAs(const std::string& path)
    {
        // The answer has to be waiting before SaveScene asks for a path.
        mPlatform->QueueSaveDialogAnswer(path);
        mScene->SaveScene(false, nullptr);
        // Forgets the boxes shown so far, so a test that expects exactly one box counts only what
        // the atlas command shows.
        mPlatform->ClearShownBoxes();
        Journal();
    }
    std::string Generate()
    {
        // The sprites' own texture loads run in the background on the same files: done first.
        ZResourceManager::Instance().WaitUntilIdle();
        // Finishes the loads before the capture begins, so that anything they print stays out of
        // the returned text, which some tests compare with an empty string.
        ZResourceManager::Instance().Update();
        ztest::CaptureStdout capture;
        mScene->GenerateAtlasForScene();
        return capture.Finish();
    }
};
} // namespace

TEST_F(AtlasGeneration, OnlyExactSourceTypesOutsideCanvasesEachTextureOnce)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    const std::string a = PutImage("a.png", 8, 8), b = PutImage("b.png", 4, 4), c = PutImage("c.png", 4, 4),
                      d = PutImage("d.png", 4, 4), e = PutImage("e.png", 4, 4);
    ZNode2D* root = mScene->GetRoot();
    Add<ZSprite2D>(root, a);
    ZNode2D* group = Add<ZNode2D>(root);
    Add<ZSprite2D>(group, a);           // the same texture again
    Add<ZSprite2D>(group);              // no texture
    Add<ZBezierMesh>(group, b);
    Add<ZEmitter>(root, c);
    Add<ZAnimatedSprite2D>(root, d);    // derives from the sprite: not packed
    ZUICanvas* canvas = Add<ZUICanvas>(root);
    Add<ZSprite2D>(Add<ZNode2D>(canvas), e); // under a canvas at depth 2
    // The order counts as well: a from the root's first child, b from inside the group, then c
    // from the root's next child. Texture a is used by two sprites but listed once.
    EXPECT_EQ(mScene->CollectAtlasTextures(), (std::vector<std::string>{ a, b, c }));
}

TEST_F(AtlasGeneration, AnUnsavedSceneOrARefusalGeneratesNothing)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    // No confirm answer is queued, because an unsaved scene gets a notice and never reaches the
    // question.
    EXPECT_EQ(Generate(), "");
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    EXPECT_EQ(mPlatform->GetShownBoxes()[0],
              (std::pair<std::string, std::string>("Zorvane", "Scene should be saved before generation start!")));

    SaveAs("levels/forest.zsc");
    Add<ZSprite2D>(mScene->GetRoot(), PutImage("a.png", 8, 8));
    // Answer 1 refuses; the tests that do generate queue 0.
    mPlatform->QueueConfirmAnswer(1);
    EXPECT_EQ(Generate(), "");
    ASSERT_EQ(mPlatform->GetShownBoxes().size(), 1u);
    // The question names the scene by its base name, without folder or extension:
    // levels/forest.zsc becomes 'forest'.
    EXPECT_EQ(mPlatform->GetShownBoxes()[0], (std::pair<std::string, std::string>("Zorvane", "Generate atlas for 'forest'?")));
    // Page 0 would be the first file written, so its absence shows that the refusal came in time.
    EXPECT_FALSE(mRoots.writable.Exists("atlases/atlas_forest_0.json"));
}

TEST_F(AtlasGeneration, ForestGetsItsNumberedPagesAndStalePagesGo)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    // The folders must not show up in the results: levels/deep/forest.zsc still gives
    // atlases/atlas_forest_0.json.
    SaveAs("levels/deep/forest.zsc");
    Add<ZSprite2D>(mScene->GetRoot(), PutImage("a.png", 8, 8));
    Add<ZSprite2D>(mScene->GetRoot(), PutImage("b.png", 6, 6));
    // A longer earlier run left pages 1 and 2.
    for (const char* stale : { "atlases/atlas_forest_1.json", "atlases/atlas_forest_1.png", "atlases/atlas_forest_2.json" })
        mRoots.writable.Put(stale, "old");
    // Page 3 is missing, so this page lies past a gap in the numbers. The test makes no claim
    // about what becomes of it.
    mRoots.writable.Put("atlases/atlas_forest_4.json", "not next in the series");
    // The content folder, which is never written, still holds a longer series of its own.
    ZSpriteAtlasData shipped;
    // A readable page with one frame. The frame's name is a marker: if it turns up as a texture
    // later, a page from the content folder was registered.
    shipped.mAtlasImageSize = vec2i(8, 8);
    shipped.mSpriteFrames["shipped.png"] = ZSpriteFrameInfo();
    for (const char* page : { "atlases/atlas_forest_0.json", "atlases/atlas_forest_1.json" })
        mRoots.content.Put(page, SerializeToJson(MakeValue(shipped)));
    // This name also begins with "atlas_forest", so a clean-up that matched on the prefix alone
    // would delete it.
    mRoots.writable.Put("atlases/atlas_forestry_1.json", "another scene's");

    mPlatform->QueueConfirmAnswer(0);
    const std::string out = Generate();
    EXPECT_NE(out.find("Generating atlas from current scene\nTextures found: 2\n"), std::string::npos) << out;
    // The text stops at the opening bracket, so the rest of that line is left unchecked.
    EXPECT_NE(out.find("Generation finished, saving results (1 atlases)\n"
                       "- [1] JSON saved to: 'atlases/atlas_forest_0.json'\n"
                       "- [1] image saved to: 'atlases/atlas_forest_0.png' ("),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Atlas successfully generated for current scene.\n"), std::string::npos) << out;
    EXPECT_TRUE(mRoots.writable.Exists("atlases/atlas_forest_0.json"));
    EXPECT_TRUE(mRoots.writable.Exists("atlases/atlas_forest_0.png"));
    for (const char* stale : { "atlases/atlas_forest_1.json", "atlases/atlas_forest_1.png", "atlases/atlas_forest_2.json" })
        EXPECT_FALSE(mRoots.writable.Exists(stale)) << stale;
    EXPECT_TRUE(mRoots.writable.Exists("atlases/atlas_forestry_1.json"));

    // What was written is what loading the scene registers.
    const std::vector<ZSpriteAtlasData> pages = ZSpriteAtlasFiles::Load("forest.zsc");
    ASSERT_EQ(pages.size(), 1u) << "the content folder's page 1 does not extend the new series";
    // Both images fit on the single page, one frame each.
    EXPECT_EQ(pages[0].mSpriteFrames.size(), 2u);
    ztest::CaptureStdout preload;
    mScene->PreloadSceneAtlases("forest.zsc");
    const std::string preloaded = preload.Finish();
    EXPECT_NE(preloaded.find("Auto-preloading atlas: 'atlases/atlas_forest_0.json'\n"), std::string::npos) << preloaded;
    // The content folder does have a page 1, so this checks that preloading ends with the newly
    // written page 0 and does not carry on into the older series.
    EXPECT_EQ(preloaded.find("atlas_forest_1"), std::string::npos) << preloaded;
    EXPECT_EQ(ZTextureManager::Instance().FindTexture("shipped.png"), nullptr);
    // The texture manager is global, so the frames registered by the preload are taken out again
    // for the tests that follow.
    for (const auto& [name, frame] : pages[0].mSpriteFrames)
        ZTextureManager::Instance().RemoveTextureByName(name);
}

TEST_F(AtlasGeneration, AnEmptySceneStillEndsWithTheClosingLine)
{
    ASSERT_NE(mPlatform, nullptr);
    Start();
    SaveAs("forest.zsc");
    // The question comes even when there is nothing to pack, so an answer is still needed.
    mPlatform->QueueConfirmAnswer(0);
    const std::string out = Generate();
    EXPECT_NE(out.find("Textures found: 0\n"), std::string::npos) << out;
    // With no textures there are no pages, so the saving part is left out of the output
    // altogether, not printed with a count of 0.
    EXPECT_EQ(out.find("saving results"), std::string::npos) << out;
    EXPECT_NE(out.find("Atlas successfully generated for current scene.\n"), std::string::npos) << out;
}
