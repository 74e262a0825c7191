// The texture manager's handling of atlas frames: pages kept while a frame is in use, pages and frames
// removed together, and reloads that leave frames alone.
#include "resources/ZImageData.h"
#include "resources/ZTextureAtlasFrame.h"
#include "resources/ZTextureManager.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks how the texture manager treats an atlas page and the frames cut from it, which sit in one
// cache under separate keys. The fixture saves a single 8 × 8 image; AddAtlas mounts it as a page,
// loads it at once and registers 2 × 4 frames over it. The tests then hold or drop references,
// call RemoveUnused or ReloadAll, and judge the outcome from the captured log and from cache
// lookups. The manager is a single instance that outlives each test, so every key added is
// recorded and removed again in teardown.
ZSpriteFrameInfo Frame(int x, int y, int w, int h)
{
    ZSpriteFrameInfo info;
    info.mFrame = ZRectI(x, y, w, h);
    info.mSourceColorRect = ZRectI(0, 0, w, h);
    info.mSourceSize = vec2i(w, h);
    return info;
}

class TextureManagerAtlas : public ztest::HeadlessGLTest
{
protected:
    void SetUp() override
    {
        ztest::HeadlessGLTest::SetUp();
        ptr<ZImageData> image = new ZImageData(8, 8, 4);
        ASSERT_TRUE(image->Save("page.png"));
        // The encoded bytes are kept so that AddAtlas can put the same image under any page path.
        mPng = mRoots.writable.Get("page.png");
    }

    void TearDown() override
    {
        // Whatever a failed check left behind must not leak into the next test.
        for (const std::string& key : mKeys)
            ZTextureManager::Instance().RemoveTextureByName(key);
    }

    // A page loaded at once through the manager, with one frame per name registered like the atlas
    // loader does; the test holds no reference to any of them.
    void AddAtlas(const std::string& pagePath, const std::vector<std::string>& frames)
    {
        // The file must be mounted before GetTexture, because load mode 0 reads it within that
        // call.
        mRoots.content.Put(pagePath, mPng);
        ZTextureManager& manager = ZTextureManager::Instance();
        ptr<ZTexture> page = manager.GetTexture(pagePath, 0, 0);
        ASSERT_TRUE(page->IsLoaded()) << pagePath;
        mKeys.push_back(pagePath);
        for (size_t i = 0; i < frames.size(); ++i)
        {
            // Frame i starts at x = 2i, so three frames cover x 0..2, 2..4 and 4..6 of the 8-pixel
            // page, and four are the most that fit.
            manager.AddTexture(frames[i], ptr<ZTexture>(new ZTextureAtlasFrame(
                                              frames[i], Frame(static_cast<int>(i) * 2, 0, 2, 4), vec2i(8, 8), page)));
            mKeys.push_back(frames[i]);
        }
    }

    std::string RemoveUnused()
    {
        ztest::CaptureStdout capture;
        ZTextureManager::Instance().RemoveUnused();
        return capture.Finish();
    }

    // The reference FindTexture returns ends with the expression, so a lookup does not keep the
    // texture in use for a later RemoveUnused.
    static bool Cached(const std::string& path) { return ZTextureManager::Instance().FindTexture(path).get() != nullptr; }

    // Stays mounted for the whole test, so ReloadAll can read the page files again.
    ztest::MountedRoots mRoots;
    std::string mPng;
    // Some of these keys may already have left the cache when teardown runs; it ignores the result
    // of each removal.
    std::vector<std::string> mKeys;
};
} // namespace

TEST_F(TextureManagerAtlas, AHeldFrameKeepsItsPageAndEveryFrame)
{
    AddAtlas("atlases/atlas_k_0.png", {"k/c.png", "k/a.png", "k/b.png"});
    // Only b and c are held. The unheld a must survive as well, because a page in use keeps its
    // whole set of frames.
    ptr<ZTexture> heldB = ZTextureManager::Instance().FindTexture("k/b.png");
    ptr<ZTexture> heldC = ZTextureManager::Instance().FindTexture("k/c.png");
    const std::string out = RemoveUnused();
    // Frames are listed in key order, whatever order they were registered in.
    EXPECT_NE(out.find("Skipping atlas 'atlases/atlas_k_0.png', referenced by:\n - 'k/b.png'\n - 'k/c.png'\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("'k/a.png'"), std::string::npos) << "an unused frame is not listed: " << out;
    EXPECT_EQ(out.find("Texture unloaded"), std::string::npos) << out;
    for (const char* path : {"atlases/atlas_k_0.png", "k/a.png", "k/b.png", "k/c.png"})
        EXPECT_TRUE(Cached(path)) << path;

    // Once nothing holds a frame, the page and all its frames leave together.
    heldB.reset();
    heldC.reset();
    const std::string second = RemoveUnused();
    EXPECT_EQ(second.find("Skipping atlas"), std::string::npos) << second;
    EXPECT_NE(second.find("Texture unloaded: 'atlases/atlas_k_0.png'\n"), std::string::npos) << second;
    for (const char* path : {"atlases/atlas_k_0.png", "k/a.png", "k/b.png", "k/c.png"})
        EXPECT_FALSE(Cached(path)) << path;
}

TEST_F(TextureManagerAtlas, OnlyTheUnusedAtlasGoes)
{
    AddAtlas("atlases/atlas_two_1.png", {"two/x.png"});
    AddAtlas("atlases/atlas_two_0.png", {"two/p.png", "two/q.png"});
    mRoots.content.Put("two/plain.png", mPng);
    // The returned reference is dropped at once, so this texture without an atlas is held by the
    // cache alone and must go in the same pass.
    ZTextureManager::Instance().GetTexture("two/plain.png", 0, 0);
    mKeys.push_back("two/plain.png");
    ptr<ZTexture> held = ZTextureManager::Instance().FindTexture("two/x.png");

    const std::string out = RemoveUnused();
    EXPECT_NE(out.find("Skipping atlas 'atlases/atlas_two_1.png', referenced by:\n - 'two/x.png'\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Skipping atlas 'atlases/atlas_two_0.png'"), std::string::npos) << out;
    EXPECT_NE(out.find("Texture unloaded: 'atlases/atlas_two_0.png'\n"), std::string::npos) << out;
    EXPECT_TRUE(Cached("atlases/atlas_two_1.png"));
    EXPECT_TRUE(Cached("two/x.png"));
    for (const char* path : {"atlases/atlas_two_0.png", "two/p.png", "two/q.png", "two/plain.png"})
        EXPECT_FALSE(Cached(path)) << path;
}

TEST_F(TextureManagerAtlas, AFrameUnderAnotherKeyLeavesWithItsPage)
{
    AddAtlas("atlases/atlas_alias_0.png", {});
    ptr<ZTexture> page = ZTextureManager::Instance().FindTexture("atlases/atlas_alias_0.png");
    // The cache key differs from the frame's own name, so the frame can only be removed by the key
    // it is stored under, not by the name it carries.
    ZTextureManager::Instance().AddTexture(
        "alias/key.png", ptr<ZTexture>(new ZTextureAtlasFrame("alias/own-name.png", Frame(0, 0, 4, 4), vec2i(8, 8), page)));
    mKeys.push_back("alias/key.png");
    // Without this the test itself would still be holding the page when RemoveUnused runs.
    page.reset();
    const std::string out = RemoveUnused();
    EXPECT_FALSE(Cached("alias/key.png"));
    EXPECT_FALSE(Cached("atlases/atlas_alias_0.png"));
    EXPECT_NE(out.find("Texture unloaded: 'atlases/atlas_alias_0.png'\n"), std::string::npos) << out;
}

TEST_F(TextureManagerAtlas, ReloadAllLeavesFramesDrawingFromTheirPage)
{
    AddAtlas("atlases/atlas_r_0.png", {"r/f.png"});
    ptr<ZTexture> frame = ZTextureManager::Instance().FindTexture("r/f.png");
    ptr<ZTexture> page = ZTextureManager::Instance().FindTexture("atlases/atlas_r_0.png");
    // Copied before the reload, so that the frame's rectangle afterwards can be compared with it.
    const ZRectF uv = frame->GetUVRect();

    ztest::CaptureStdout capture;
    ZTextureManager::Instance().ReloadAll();
    const std::string out = capture.Finish();
    // rfind with position 0 can match only at the start, so the heading has to be the first thing
    // logged.
    EXPECT_EQ(out.rfind("Reloading all textures...\n", 0), 0u) << out;
    EXPECT_NE(out.find("Loaded texture from: 'atlases/atlas_r_0.png'\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("r/f.png"), std::string::npos) << "the frame's name is never loaded as a file: " << out;

    EXPECT_TRUE(frame->IsLoaded());
    EXPECT_FALSE(frame->IsFailed());
    EXPECT_EQ(frame->GetUVRect().mPosition, uv.mPosition);
    EXPECT_EQ(frame->GetUVRect().mSize, uv.mSize);
    // The frame is 2 pixels wide on an 8-pixel page: 2 / 8 = 0.25.
    EXPECT_FLOAT_EQ(frame->GetUVRect().mSize.x, 0.25f);
    ASSERT_TRUE(page->IsLoaded());
    EXPECT_NE(frame->GetId(), 0u);
    // The frame must report whatever GL name the page has after its reload, not one remembered
    // from before.
    EXPECT_EQ(frame->GetId(), page->GetId());
}
