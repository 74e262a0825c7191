// Packing source images into atlas pages: page sizes, frame places, overflow, edge extrusion, bleeding
// and the inputs that must end with a logged line rather than a hang.
#include "resources/ZImageData.h"
#include "resources/ZSpriteAtlas.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
uint32_t RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Saves an opaque w × h image under the writable folder; pixel (x, y) is (10 + x, 20 + y, seed, 255).
std::string PutImage(const std::string& path, int w, int h, uint8_t seed = 7)
{
    ZImageData image(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, RGBA(uint8_t(10 + x), uint8_t(20 + y), seed, 255));
    EXPECT_TRUE(image.Save(path));
    return path;
}

ZSpriteAtlasSettings NoPolygons()
{
    ZSpriteAtlasSettings settings;
    settings.GeneratePolygons = false;
    return settings;
}

std::vector<ZSpriteAtlasData> Generate(const ZSpriteAtlasSettings& settings, const std::vector<std::string>& paths,
                                  std::string* output = nullptr)
{
    ztest::CaptureStdout capture;
    std::vector<ZSpriteAtlasData> pages = ZSpriteAtlas::GenerateAtlases(settings, paths);
    const std::string text = capture.Finish();
    if (output)
        *output = text;
    return pages;
}
} // namespace

TEST(SpriteAtlasGenerator, OneImageWithTheEditorDefaultsShrinksTo128x64)
{
    ztest::MountedRoots roots;
    std::string output;
    const auto pages = Generate(NoPolygons(), {PutImage("a.png", 100, 50)}, &output);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].mAtlasImageSize, vec2i(128, 64));
    ASSERT_TRUE(pages[0].mAtlasImage);
    EXPECT_EQ(pages[0].mAtlasImage->GetSize(), vec2i(128, 64));
    ASSERT_EQ(pages[0].mSpriteFrames.count("a.png"), 1u);
    const ZSpriteFrameInfo& frame = pages[0].mSpriteFrames.at("a.png");
    EXPECT_EQ(frame.mFrame, ZRectI(2, 2, 100, 50));
    EXPECT_EQ(frame.mOffset, vec2i(0, 0));
    EXPECT_FALSE(frame.mRotated);
    EXPECT_EQ(frame.mSourceColorRect, ZRectI(0, 0, 100, 50));
    EXPECT_EQ(frame.mSourceSize, vec2i(100, 50));
    EXPECT_NE(output.find("Processing images (1 total):\n"), std::string::npos);
    EXPECT_NE(output.find("Packing in rectangles mode"), std::string::npos);
    EXPECT_NE(output.find("Atlas image size will be: 128 x 64\n"), std::string::npos);
}

TEST(SpriteAtlasGenerator, PageSizesFollowThePowerOfTwoAndSquareRules)
{
    ztest::MountedRoots roots;
    const std::string path = PutImage("a.png", 100, 50);
    struct Case
    {
        bool pot, squared;
        vec2i page;
    } cases[] = {
        {true, false, {128, 64}},
        {true, true, {128, 128}},
        // Without powers of two the sides shrink by steps down to the packed size plus the borders.
        {false, false, {106, 56}},
        {false, true, {106, 106}},
    };
    for (const Case& c : cases)
    {
        ZSpriteAtlasSettings settings = NoPolygons();
        settings.ForcePOT = c.pot;
        settings.ForceSquared = c.squared;
        const auto pages = Generate(settings, {path});
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].mAtlasImageSize, c.page) << "pot " << c.pot << " squared " << c.squared;
        EXPECT_EQ(pages[0].mSpriteFrames.at(path).mFrame, ZRectI(2, 2, 100, 50));
    }
}

// With an odd MaxSize a side can grow to it; a halving that then fails leaves the side with its lowest
// bit cleared. One image of the size (62 x 42 packed) on pages of at most 99 pixels.
TEST(SpriteAtlasGenerator, AFailedHalvingClearsTheLowestBitOfTheSide)
{
    ztest::MountedRoots roots;
    struct Case
    {
        int w, h;
        bool squared;
        vec2i page;
    } cases[] = {
        // Grown to 99 wide; 49 is too narrow.
        {60, 40, false, {98, 64}},
        {60, 40, true, {98, 98}},
        // Grown to 99 both ways; the width halves once to 49, then 24 is too narrow and 49 too low.
        {40, 60, false, {48, 98}},
    };
    for (const Case& c : cases)
    {
        ZSpriteAtlasSettings settings = NoPolygons();
        settings.MaxSize = 99;
        settings.ForceSquared = c.squared;
        const std::string path = PutImage("odd" + std::to_string(c.w) + ".png", c.w, c.h);
        const auto pages = Generate(settings, {path});
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].mAtlasImageSize, c.page) << c.w << " x " << c.h << " squared " << c.squared;
        ASSERT_TRUE(pages[0].mAtlasImage);
        EXPECT_EQ(pages[0].mAtlasImage->GetSize(), c.page);
        EXPECT_EQ(pages[0].mSpriteFrames.at(path).mFrame, ZRectI(2, 2, c.w, c.h));
    }
}

TEST(SpriteAtlasGenerator, ImagesBeyondOnePageOverflowToFurtherPagesInOrder)
{
    ztest::MountedRoots roots;
    ZSpriteAtlasSettings settings = NoPolygons();
    settings.MaxSize = 64;
    // Each 40 × 40 image (42 × 42 packed) needs a page of its own in a 60 × 60 bin.
    const auto pages = Generate(settings, {PutImage("a.png", 40, 40), PutImage("b.png", 40, 40), PutImage("c.png", 40, 40)});
    ASSERT_EQ(pages.size(), 3u);
    const char* names[] = {"a.png", "b.png", "c.png"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pages[i].mAtlasImageSize, vec2i(64, 64));
        ASSERT_EQ(pages[i].mSpriteFrames.size(), 1u);
        EXPECT_EQ(pages[i].mSpriteFrames.begin()->first, names[i]) << "page " << i;
        EXPECT_EQ(pages[i].mSpriteFrames.begin()->second.mFrame, ZRectI(2, 2, 40, 40));
    }

    // Smaller images share a page: the largest first at the origin, the next beside it.
    const auto shared = Generate(NoPolygons(), {PutImage("s.png", 10, 10), PutImage("l.png", 20, 20)});
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].mSpriteFrames.at("l.png").mFrame, ZRectI(2, 2, 20, 20));
    EXPECT_EQ(shared[0].mSpriteFrames.at("s.png").mFrame, ZRectI(24, 2, 10, 10));
}

TEST(SpriteAtlasGenerator, FramesAreExtrudedByOnePixelAndColoursBleedIntoTransparency)
{
    ztest::MountedRoots roots;
    const std::string path = PutImage("a.png", 3, 2);
    for (bool bleed : {true, false})
    {
        ZSpriteAtlasSettings settings = NoPolygons();
        settings.TextureBorder = 3;
        settings.BleedColorToTransparency = bleed;
        const auto pages = Generate(settings, {path});
        ASSERT_EQ(pages.size(), 1u);
        const ZImageData& page = *pages[0].mAtlasImage;
        const int X = 3, Y = 3, w = 3, h = 2;
        ASSERT_EQ(pages[0].mSpriteFrames.at(path).mFrame, ZRectI(X, Y, w, h));
        struct Pixel
        {
            int x, y, fromX, fromY;
        } copies[] = {
            {X + 1, Y - 1, X + 1, Y},          {X + 1, Y + h, X + 1, Y + h - 1}, {X - 1, Y + 1, X, Y + 1},
            {X + w, Y, X + w - 1, Y},          {X - 1, Y - 1, X, Y},             {X + w, Y - 1, X + w - 1, Y},
            {X + w, Y + h, X + w - 1, Y + h - 1}, {X - 1, Y + h, X, Y + h - 1},
        };
        for (const Pixel& p : copies)
            EXPECT_EQ(page.GetPixel(p.x, p.y), page.GetPixel(p.fromX, p.fromY)) << p.x << "," << p.y;
        EXPECT_EQ(page.GetPixel(X, Y), RGBA(10, 20, 7, 255));
        EXPECT_EQ(page.GetPixel(X + w - 1, Y + h - 1), RGBA(12, 21, 7, 255));

        // Two pixels left of the frame: outside the extrusion, so transparent; with bleeding it takes
        // the colour of the extruded edge next to it.
        const uint32_t outside = page.GetPixel(X - 2, Y);
        EXPECT_EQ(outside >> 24, 0u);
        if (bleed)
            EXPECT_EQ(outside, RGBA(10, 20, 7, 0));
        else
            EXPECT_EQ(outside, 0u);
    }
}

TEST(SpriteAtlasGenerator, InputsThatCannotBePackedEndWithALineAndNoHang)
{
    ztest::MountedRoots roots;
    const std::string small = PutImage("small.png", 3, 3);
    const std::string big = PutImage("big.png", 70, 10);
    struct Case
    {
        const char* name;
        ZSpriteAtlasSettings settings;
        std::vector<std::string> paths;
        size_t frames;
    };
    ZSpriteAtlasSettings tooSmall = NoPolygons();
    tooSmall.MaxSize = 64;
    ZSpriteAtlasSettings tinyNonPot = NoPolygons();
    tinyNonPot.ForcePOT = false;
    tinyNonPot.MaxSize = 9;
    ZSpriteAtlasSettings noBorders = NoPolygons();
    noBorders.TextureBorder = 0;
    noBorders.SpriteBorder = 0;
    const Case cases[] = {
        {"image larger than the largest page", tooSmall, {big, small}, 1},
        {"tiny page without powers of two", tinyNonPot, {small}, 1},
        {"no borders", noBorders, {small, PutImage("other.png", 3, 3, 9)}, 2},
    };
    for (const Case& c : cases)
    {
        const auto pages = Generate(c.settings, c.paths);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        EXPECT_EQ(pages[0].mSpriteFrames.size(), c.frames) << c.name;
        EXPECT_EQ(pages[0].mSpriteFrames.count(small), 1u) << c.name;
        const ZRectI frame = pages[0].mSpriteFrames.at(small).mFrame;
        EXPECT_LE(frame.GetX() + frame.GetWidth(), pages[0].mAtlasImageSize.x) << c.name;
        EXPECT_LE(frame.GetY() + frame.GetHeight(), pages[0].mAtlasImageSize.y) << c.name;
    }
    EXPECT_EQ(Generate(noBorders, {small})[0].mSpriteFrames.at(small).mFrame, ZRectI(0, 0, 3, 3));
}

TEST(SpriteAtlasGenerator, NoFilesGivesNothingAndUnreadableFilesGiveAnEmptyPage)
{
    ztest::MountedRoots roots;
    std::string output;
    EXPECT_TRUE(Generate(NoPolygons(), {}, &output).empty());
    EXPECT_NE(output.find("No images to start generation!"), std::string::npos);

    roots.writable.Put("broken.png", "not an image");
    const auto pages = Generate(NoPolygons(), {"broken.png", "missing.png"});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].mAtlasImageSize, vec2i(0, 0));
    EXPECT_TRUE(pages[0].mSpriteFrames.empty());
}

TEST(SpriteAtlasGenerator, TwoImagesWithOneNameAreBothDrawnAndTheLaterRecordStays)
{
    ztest::MountedRoots roots;
    const std::string path = PutImage("a.png", 4, 4);
    const auto pages = Generate(NoPolygons(), {path, path});
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].mSpriteFrames.size(), 1u);
    // The second placed lies beside the first.
    EXPECT_EQ(pages[0].mSpriteFrames.at(path).mFrame, ZRectI(8, 2, 4, 4));
    EXPECT_EQ(pages[0].mAtlasImage->GetPixel(2, 2), RGBA(10, 20, 7, 255));
}

TEST(SpriteAtlasGenerator, PolygonMeshesFollowTheOpaqueAreaOfEachImage)
{
    ztest::MountedRoots roots;
    // A 40 × 30 image with an opaque 10 × 8 box at (12, 6); the rest transparent.
    ZImageData image(40, 30, 4);
    for (int y = 6; y < 14; ++y)
        for (int x = 12; x < 22; ++x)
            image.SetPixel(x, y, RGBA(200, 100, 50, 255));
    ASSERT_TRUE(image.Save("box.png"));

    ZSpriteAtlasSettings settings;
    settings.PolygonsEpsilon = 2.0f;
    std::string output;
    const auto pages = Generate(settings, {"box.png"}, &output);
    ASSERT_EQ(pages.size(), 1u);
    const ZSpriteFrameInfo& frame = pages[0].mSpriteFrames.at("box.png");
    // The box grown by two pixels: four corners, two triangles, all in source-image pixels.
    const ZTriangleMesh2D& mesh = frame.mTriangles;
    ASSERT_EQ(mesh.mVertices.size(), 4u);
    EXPECT_EQ(mesh.mIndices.size(), 6u);
    for (const vec2& v : mesh.mVertices)
    {
        EXPECT_TRUE(v.x == 10.0f || v.x == 24.0f) << v.x;
        EXPECT_TRUE(v.y == 4.0f || v.y == 16.0f) << v.y;
    }
    EXPECT_NE(output.find("- polygonal mesh generated for image: 'box.png', vertices: 4, indices: 6, triangles: 2\n"),
              std::string::npos)
        << output;
    // A meshed frame keeps the source rectangle's position as its offset: (0, 0).
    EXPECT_EQ(frame.mOffset, vec2i(0, 0));

    // Switched off: no mesh and no message.
    settings.GeneratePolygons = false;
    const auto plain = Generate(settings, {"box.png"}, &output);
    EXPECT_TRUE(plain[0].mSpriteFrames.at("box.png").mTriangles.mVertices.empty());
    EXPECT_EQ(output.find("polygonal mesh"), std::string::npos);
}
