// The demo level's sprite atlas, which the build packs from the generated sprite images: one page
// holding the level's world sprites with their polygon meshes, the page pixels copied from the
// sources, and a description that reads back into the record the generator makes.
#include "core/ObjectJson.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "resources/ZImageData.h"
#include "resources/ZSpriteAtlas.h"
#include "resources/ZSpriteAtlasData.h"
#include "resources/ZSpriteAtlasFiles.h"
#include "support/CaptureOutput.h"
#include "support/HeadlessGL.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
void ExpectSameAtlas(const ZSpriteAtlasData& a, const ZSpriteAtlasData& b, float tolerance)
{
    EXPECT_EQ(a.mAtlasImageSize, b.mAtlasImageSize);
    ASSERT_EQ(a.mSpriteFrames.size(), b.mSpriteFrames.size());
    for (const auto& [name, frame] : b.mSpriteFrames)
    {
        ASSERT_EQ(a.mSpriteFrames.count(name), 1u) << name;
        const ZSpriteFrameInfo& other = a.mSpriteFrames.at(name);
        EXPECT_EQ(other.mFrame, frame.mFrame) << name;
        EXPECT_EQ(other.mOffset, frame.mOffset) << name;
        EXPECT_EQ(other.mRotated, frame.mRotated) << name;
        EXPECT_EQ(other.mSourceColorRect, frame.mSourceColorRect) << name;
        EXPECT_EQ(other.mSourceSize, frame.mSourceSize) << name;
        EXPECT_EQ(other.mTriangles.mIndices, frame.mTriangles.mIndices) << name;
        ASSERT_EQ(other.mTriangles.mVertices.size(), frame.mTriangles.mVertices.size()) << name;
        for (size_t i = 0; i < frame.mTriangles.mVertices.size(); ++i)
        {
            EXPECT_NEAR(other.mTriangles.mVertices[i].x, frame.mTriangles.mVertices[i].x, tolerance) << name;
            EXPECT_NEAR(other.mTriangles.mVertices[i].y, frame.mTriangles.mVertices[i].y, tolerance) << name;
        }
    }
}

class DemoAtlas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ztest::HeadlessGL::MountContent();
        ZTypeManager::Instance().ReflectAllTypes();
    }
};
} // namespace

TEST_F(DemoAtlas, DescriptionRoundTripsThroughItsJsonAndMatchesAFreshRun)
{
    // The series is one page, as the atlas preloader reads it.
    const std::vector<ZSpriteAtlasData> pages = ZSpriteAtlasFiles::Load("scenes/demo.zsc");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(FileExists("atlases/atlas_demo_1.json"));
    const ZSpriteAtlasData& stored = pages[0];

    // Written and read again: the same record (floats keep five decimals in the text).
    const ZSpriteAtlasData again = AnyCast<ZSpriteAtlasData>(DeserializeFromJson(SerializeToJson(Any(stored))));
    ExpectSameAtlas(again, stored, 1e-4f);

    // The generator run on the same images with the same settings gives that record and that page.
    std::vector<std::string> paths;
    for (const auto& [name, frame] : stored.mSpriteFrames)
        paths.push_back(name);
    ZSpriteAtlasSettings settings;
    settings.BleedColorToTransparency = false;
    ztest::CaptureStdout quiet;
    const std::vector<ZSpriteAtlasData> fresh = ZSpriteAtlas::GenerateAtlases(settings, paths);
    quiet.Finish();
    ASSERT_EQ(fresh.size(), 1u);
    ExpectSameAtlas(fresh[0], stored, 1e-4f);
    ptr<ZImageData> page(new ZImageData("atlases/atlas_demo_0.png", 0));
    ASSERT_TRUE(page->IsLoaded());
    ASSERT_EQ(page->GetSize(), fresh[0].mAtlasImage->GetSize());
    EXPECT_EQ(std::memcmp(page->GetPixels(), fresh[0].mAtlasImage->GetPixels(),
                          size_t(page->GetWidth()) * page->GetHeight() * 4),
              0);
}

TEST_F(DemoAtlas, PageHoldsTheWorldSpritesWithTheirPixelsAndPolygonMeshes)
{
    const std::vector<ZSpriteAtlasData> pages = ZSpriteAtlasFiles::Load("scenes/demo.zsc");
    ASSERT_EQ(pages.size(), 1u);
    const ZSpriteAtlasData& data = pages[0];

    // The plain sprites and the emitter outside the HUD canvas; the animated coin, the cloth's mesh
    // sprite and the canvas's sprites keep their own textures.
    std::vector<std::string> names;
    for (const auto& [name, frame] : data.mSpriteFrames)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"sprites/crate.png", "sprites/ground.png", "sprites/pole.png",
                                               "sprites/reed.png", "sprites/spark.png", "sprites/star.png"}));

    ptr<ZImageData> atlas(new ZImageData("atlases/atlas_demo_0.png", 0));
    ASSERT_TRUE(atlas->IsLoaded());
    EXPECT_EQ(atlas->GetSize(), data.mAtlasImageSize);
    EXPECT_EQ(data.mAtlasImageSize.x & (data.mAtlasImageSize.x - 1), 0) << "power-of-two width";
    EXPECT_EQ(data.mAtlasImageSize.y & (data.mAtlasImageSize.y - 1), 0) << "power-of-two height";

    for (const auto& [name, frame] : data.mSpriteFrames)
    {
        ptr<ZImageData> source(new ZImageData(name, 0));
        ASSERT_TRUE(source->IsLoaded()) << name;
        EXPECT_EQ(frame.mSourceSize, source->GetSize()) << name;
        EXPECT_EQ(frame.mFrame.mSize, source->GetSize()) << name;
        EXPECT_GE(frame.mFrame.GetX(), 2) << name;
        EXPECT_GE(frame.mFrame.GetY(), 2) << name;
        EXPECT_LE(frame.mFrame.GetX() + frame.mFrame.GetWidth(), data.mAtlasImageSize.x - 2) << name;
        EXPECT_LE(frame.mFrame.GetY() + frame.mFrame.GetHeight(), data.mAtlasImageSize.y - 2) << name;
        int differing = 0;
        for (int y = 0; y < source->GetHeight(); ++y)
            for (int x = 0; x < source->GetWidth(); ++x)
            {
                const uint32_t want = source->GetPixel(x, y);
                const uint32_t got = atlas->GetPixel(frame.mFrame.GetX() + x, frame.mFrame.GetY() + y);
                // Without bleeding every pixel is copied as it is, transparent ones included.
                if (got != want)
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << name;

        // The mesh covers the opaque area in source pixels.
        const ZTriangleMesh2D& mesh = frame.mTriangles;
        ASSERT_GE(mesh.mVertices.size(), 3u) << name;
        ASSERT_FALSE(mesh.mIndices.empty()) << name;
        EXPECT_EQ(mesh.mIndices.size() % 3, 0u) << name;
        for (uint16_t index : mesh.mIndices)
            EXPECT_LT(index, mesh.mVertices.size()) << name;
        for (const vec2& v : mesh.mVertices)
        {
            EXPECT_TRUE(v.x >= 0 && v.x <= float(source->GetWidth())) << name << " " << v;
            EXPECT_TRUE(v.y >= 0 && v.y <= float(source->GetHeight())) << name << " " << v;
        }
    }
}
