// Atlas records as object JSON, the numbered atlas files of a scene, and atlas frames as textures.
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "resources/ZResourceManager.h"
#include "resources/ZSpriteAtlasData.h"
#include "resources/ZSpriteAtlasFiles.h"
#include "resources/ZTextureAtlasFrame.h"
#include "resources/ZTextureManager.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Builds a record for an image placed whole: the source rectangle starts at (0, 0) and the source
// size equals the frame size. Offset, rotation flag and mesh stay as the record's constructor
// leaves them, so a case that needs them sets them afterwards.
ZSpriteFrameInfo Frame(int x, int y, int w, int h)
{
    ZSpriteFrameInfo info;
    info.mFrame = ZRectI(x, y, w, h);
    info.mSourceColorRect = ZRectI(0, 0, w, h);
    info.mSourceSize = vec2i(w, h);
    return info;
}

// Goes through Any in both directions, so the type's name travels in the JSON and the final cast
// throws if the document produced some other type. Pass text to look at the written form as well
// as the value read back.
ZSpriteAtlasData RoundTrip(const ZSpriteAtlasData& page, std::string* text = nullptr)
{
    const std::string json = SerializeToJson(Any(page));
    if (text)
        *text = json;
    return AnyCast<ZSpriteAtlasData>(DeserializeFromJson(json));
}
} // namespace

// Serves two suites: the alias after the class lets the file tests run under their own suite name
// with the same SetUp. The texture frame suite uses plain TEST because it neither writes nor reads
// JSON.
class SpriteAtlasRecords : public ::testing::Test
{
protected:
    // Runs before each test of both suites, so reflection is asked for many times in one process
    // and has to tolerate being repeated.
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};
using SpriteAtlasFiles = SpriteAtlasRecords;

TEST_F(SpriteAtlasRecords, RegisteredUnderTheirNamesInOrder)
{
    // The container names are matched as exact strings, including the space after the comma. The
    // same spelling appears in the JSON, so changing it would also affect documents already
    // written.
    const char* names[] = {"ZTriangleMesh2D", "ZSpriteFrameInfo", "map<string, ZSpriteFrameInfo>", "ZSpriteAtlasData",
                           "vector<ZSpriteAtlasData>"};
    for (const char* name : names)
    {
        ZMetaData* meta = ZTypeManager::Instance().FindByName(name);
        ASSERT_NE(meta, nullptr) << name;
        // Finding the metadata shows only that the name is known; this also shows that a value can
        // be made from the name alone.
        EXPECT_FALSE(Any::New(name).IsNull()) << name;
    }
}

TEST_F(SpriteAtlasRecords, PageWithFramesAndMeshRoundTripsExactly)
{
    ZSpriteAtlasData page;
    page.mAtlasImageSize = vec2i(128, 64);
    ZSpriteFrameInfo a = Frame(2, 2, 100, 50);
    a.mOffset = vec2i(3, 4);
    a.mRotated = true;
    // The fractions 0.5 and 49.25 have exact binary forms, so a difference after the round trip
    // comes from the writing or reading and not from the literals.
    a.mTriangles.mVertices = {vec2(0.0f, 0.0f), vec2(100.0f, 0.0f), vec2(100.0f, 50.0f), vec2(0.5f, 49.25f)};
    a.mTriangles.mIndices = {0, 1, 2, 0, 2, 3};
    // Contour points and part counts are filled here so that finding them empty after the round
    // trip proves they were left out of the document.
    a.mTriangles.mContourPoints = {vec2(1.0f, 1.0f)};
    a.mTriangles.mPartTriangleCounts = {2};
    page.mSpriteFrames["sprites/a.png"] = a;
    page.mSpriteFrames["sprites/b.png"] = Frame(104, 2, 10, 20);

    std::string text;
    const ZSpriteAtlasData back = RoundTrip(page, &text);
    // No image was set on the page, so this shows only that reading does not create one.
    EXPECT_EQ(back.mAtlasImage, nullptr);
    EXPECT_EQ(back.mAtlasImageSize, vec2i(128, 64));
    ASSERT_EQ(back.mSpriteFrames.size(), 2u);
    const ZSpriteFrameInfo& ra = back.mSpriteFrames.at("sprites/a.png");
    EXPECT_EQ(ra.mFrame, a.mFrame);
    EXPECT_EQ(ra.mOffset, a.mOffset);
    EXPECT_TRUE(ra.mRotated);
    EXPECT_EQ(ra.mSourceColorRect, a.mSourceColorRect);
    EXPECT_EQ(ra.mSourceSize, a.mSourceSize);
    ASSERT_EQ(ra.mTriangles.mVertices.size(), 4u);
    EXPECT_FLOAT_EQ(ra.mTriangles.mVertices[3].x, 0.5f);
    EXPECT_FLOAT_EQ(ra.mTriangles.mVertices[3].y, 49.25f);
    EXPECT_EQ(ra.mTriangles.mIndices, a.mTriangles.mIndices);
    // Only vertices and indices are stored.
    EXPECT_TRUE(ra.mTriangles.mContourPoints.empty());
    EXPECT_TRUE(ra.mTriangles.mPartTriangleCounts.empty());
    EXPECT_EQ(back.mSpriteFrames.at("sprites/b.png").mFrame, ZRectI(104, 2, 10, 20));

    // The document lays members out in registration order.
    const size_t type = text.find("\"ZSpriteAtlasData\"");
    const size_t size = text.find("\"mAtlasImageSize\"");
    const size_t frames = text.find("\"mSpriteFrames\"");
    EXPECT_LT(type, size);
    EXPECT_LT(size, frames);
    // find returns the first match, and frames are written in name order, so these searches land
    // in the record of sprites/a.png.
    EXPECT_LT(text.find("\"mFrame\""), text.find("\"mOffset\""));
    EXPECT_LT(text.find("\"mSourceSize\""), text.find("\"mTriangles\""));
    // Mesh indices are written with their 16-bit element type, so one mesh cannot address a vertex
    // beyond index 65535.
    EXPECT_NE(text.find("\"vector<uint16_t>\""), std::string::npos);
}

TEST_F(SpriteAtlasRecords, EmptyContainersWriteOnlyTheirType)
{
    ZSpriteAtlasData empty;
    std::string text;
    EXPECT_TRUE(RoundTrip(empty, &text).mSpriteFrames.empty());
    EXPECT_NE(text.find("map<string, ZSpriteFrameInfo>"), std::string::npos);
    // An empty map still names its type but has no "Elements" entry, and the reader must accept
    // that absence as an empty container.
    EXPECT_EQ(text.find("Elements"), std::string::npos);

    ZSpriteAtlasData page;
    page.mSpriteFrames["plain.png"] = Frame(0, 0, 4, 4);
    const ZSpriteAtlasData back = RoundTrip(page, &text);
    // One "Elements" for the frame map, none for the empty mesh lists.
    EXPECT_EQ(text.find("Elements"), text.rfind("Elements"));
    EXPECT_NE(text.find("vector<vec2>"), std::string::npos);
    ASSERT_EQ(back.mSpriteFrames.count("plain.png"), 1u);
    EXPECT_TRUE(back.mSpriteFrames.at("plain.png").mTriangles.mVertices.empty());
    EXPECT_TRUE(back.mSpriteFrames.at("plain.png").mTriangles.mIndices.empty());
}

TEST_F(SpriteAtlasRecords, FrameNamesAreOrderedByBytes)
{
    ZSpriteAtlasData page;
    // Inserted out of order on purpose. By byte value 'A' (65) and 'B' (66) come before 'a' (97)
    // and 'b' (98), whereas an order that ignored case would put the two a names together.
    for (const char* name : {"b.png", "a.png", "B.png", "A.png"})
        page.mSpriteFrames[name] = Frame(0, 0, 1, 1);
    std::string text;
    RoundTrip(page, &text);
    EXPECT_LT(text.find("\"A.png\""), text.find("\"B.png\""));
    EXPECT_LT(text.find("\"B.png\""), text.find("\"a.png\""));
    EXPECT_LT(text.find("\"a.png\""), text.find("\"b.png\""));

    Any map(page.mSpriteFrames);
    // Range gives the map's keys, each wrapped in its own Any, in the same byte order as the
    // document.
    const std::vector<Any> keys = AnyCast<std::vector<Any>>(map.GetMember("Range").Invoke());
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(AnyCast<std::string>(keys[0]), "A.png");
    EXPECT_EQ(AnyCast<std::string>(keys[3]), "b.png");
    EXPECT_EQ(AnyCast<int>(map.GetMember("Size").Invoke()), 4);
    // At inserts a default record for a new key.
    ZSpriteFrameInfo fresh = AnyCast<ZSpriteFrameInfo>(map.GetMember("At").InvokeWithArgs({Any(std::string("new.png"))}));
    EXPECT_EQ(fresh.mSourceSize, vec2i(0, 0));
    // The count rises from 4 to 5 because At changed the map held by this Any. Asking for an
    // unknown name is therefore not a read-only lookup.
    EXPECT_EQ(AnyCast<int>(map.GetMember("Size").Invoke()), 5);
}

TEST_F(SpriteAtlasRecords, AnotherTypeIsNotAnAtlasPage)
{
    // The cast compares types at run time and throws instead of converting. When a page file holds
    // the wrong type, Load is expected to log an error and stop instead, as checked further down.
    EXPECT_THROW(AnyCast<ZSpriteAtlasData>(Any(vec2i(1, 2))), std::exception);
}

TEST_F(SpriteAtlasRecords, AppendTriangleMeshMovesIndicesPastTheTarget)
{
    ZTriangleMesh2D target;
    // Ten vertices already in the target make the shift visible: the part's index 0 must become 10
    // and its index 3 must become 13.
    target.mVertices.assign(10, vec2(1.0f, 1.0f));
    target.mContourPoints = {vec2(7.0f, 7.0f)};
    ZTriangleMesh2D part;
    part.mVertices = {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)};
    part.mIndices = {0, 1, 2, 0, 2, 3};
    AppendTriangleMesh(target, part);
    EXPECT_EQ(target.mVertices.size(), 14u);
    EXPECT_EQ(target.mVertices[12], vec2(1, 1));
    EXPECT_EQ(target.mIndices, (std::vector<uint16_t>{10, 11, 12, 10, 12, 13}));
    // The count is in triangles, not indices: six indices give 2. The target had no counts before,
    // so its earlier vertices get no entry.
    EXPECT_EQ(target.mPartTriangleCounts, std::vector<int32_t>{2});
    EXPECT_EQ(target.mContourPoints.size(), 1u);

    AppendTriangleMesh(target, ZTriangleMesh2D());
    // An empty part still adds an entry, a zero, so positions in the list keep matching the order
    // of the append calls.
    EXPECT_EQ(target.mPartTriangleCounts, (std::vector<int32_t>{2, 0}));
}

TEST_F(SpriteAtlasFiles, PagePathsFollowTheSceneBaseName)
{
    // Both the folder and the extension of the scene are dropped. Scenes with the same base name
    // in different folders therefore share one set of atlas files.
    EXPECT_EQ(ZSpriteAtlasFiles::GetPagePath("scenes/level1.zsc", 0, ".json"), "atlases/atlas_level1_0.json");
    EXPECT_EQ(ZSpriteAtlasFiles::GetPagePath("level1.zsc", 12, ".png"), "atlases/atlas_level1_12.png");
}

TEST_F(SpriteAtlasFiles, SeriesEndsAtTheFirstMissingPage)
{
    ztest::MountedRoots roots;
    std::vector<ZSpriteAtlasData> pages(4);
    for (int n = 0; n < 4; ++n)
    {
        // The widths 16, 32, 48 and 64 identify the pages, so the check for 32 below proves that
        // the second one read is page 1.
        pages[n].mAtlasImageSize = vec2i(16 * (n + 1), 16);
        pages[n].mSpriteFrames["f" + std::to_string(n) + ".png"] = Frame(0, 0, 8, 8);
    }
    ASSERT_TRUE(ZSpriteAtlasFiles::Save("scenes/demo.zsc", pages));
    EXPECT_TRUE(roots.writable.Exists("atlases/atlas_demo_3.json"));
    // std::remove knows nothing of the mounted roots, so it needs the real path. Page 3 stays on
    // disk behind the gap.
    ASSERT_TRUE(std::remove((roots.writable.Path() + "atlases/atlas_demo_2.json").c_str()) == 0);

    // Saved as scenes/demo.zsc but loaded without the folder, which works because only the base
    // name counts. Pages 0 and 1 are returned; page 3 is not reached.
    const std::vector<ZSpriteAtlasData> read = ZSpriteAtlasFiles::Load("demo.zsc");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].mAtlasImageSize, vec2i(32, 16));
    EXPECT_EQ(read[1].mSpriteFrames.count("f1.png"), 1u);
}

TEST_F(SpriteAtlasFiles, AWritableSeriesIsNotExtendedByTheContentFolders)
{
    ztest::MountedRoots roots;
    for (const char* page : { "atlases/atlas_woods_0.json", "atlases/atlas_woods_1.json", "atlases/atlas_woods_2.json" })
        roots.content.Put(page, SerializeToJson(Any(ZSpriteAtlasData())));
    EXPECT_EQ(ZSpriteAtlasFiles::Load("woods.zsc").size(), 3u) << "the shipped series alone";
    // A regeneration wrote one page under the writable folder: the shipped pages 1 and 2 are not its.
    ASSERT_TRUE(ZSpriteAtlasFiles::Save("woods.zsc", std::vector<ZSpriteAtlasData>(1)));
    // Looking up each page separately would give 3 here, mixing a new page 0 with shipped pages 1
    // and 2 from another packing. The folder that supplies page 0 has to supply the whole series.
    EXPECT_EQ(ZSpriteAtlasFiles::Load("woods.zsc").size(), 1u);
    EXPECT_TRUE(ZSpriteAtlasFiles::HasPage("woods.zsc", 0));
    // HasPage must follow the same rule as Load: the shipped page 1 still exists, yet it does not
    // belong to the writable series.
    EXPECT_FALSE(ZSpriteAtlasFiles::HasPage("woods.zsc", 1));
}

TEST_F(SpriteAtlasFiles, PageOfAnotherTypeEndsTheSeriesWithAnError)
{
    ztest::MountedRoots roots;
    std::vector<ZSpriteAtlasData> pages(1);
    ASSERT_TRUE(ZSpriteAtlasFiles::Save("broken.zsc", pages));
    roots.writable.Put("atlases/atlas_broken_1.json", SerializeToJson(Any(vec2i(1, 2))));
    // A valid page placed after the wrong one shows that Load stops at the error instead of
    // skipping over it.
    roots.writable.Put("atlases/atlas_broken_2.json", SerializeToJson(Any(ZSpriteAtlasData())));
    ztest::CaptureStdout capture;
    const std::vector<ZSpriteAtlasData> read = ZSpriteAtlasFiles::Load("broken.zsc");
    const std::string output = capture.Finish();
    EXPECT_EQ(read.size(), 1u);
    EXPECT_NE(output.find("[ERR] "), std::string::npos);
    EXPECT_NE(output.find("atlases/atlas_broken_1.json"), std::string::npos);
}

TEST(TextureAtlasFrame, UvRectangleSizeAndQuad)
{
    struct Case
    {
        ZRectI frame;
        vec2i atlas;
        vec2 lower, upper;
    };
    // Frames count y down from the top of the page, while v grows upwards, so v is flipped. In the
    // last case the frame covers rows 2 to 52 of 64, giving v from 1 - 52/64 = 0.1875 to 1 - 2/64
    // = 0.96875.
    const Case cases[] = {
        {ZRectI(0, 0, 128, 64), vec2i(128, 64), vec2(0.0f, 0.0f), vec2(1.0f, 1.0f)},
        {ZRectI(0, 0, 32, 16), vec2i(128, 64), vec2(0.0f, 0.75f), vec2(0.25f, 1.0f)},
        {ZRectI(2, 2, 100, 50), vec2i(128, 64), vec2(2.0f / 128, 1.0f - 52.0f / 64), vec2(102.0f / 128, 1.0f - 2.0f / 64)},
    };
    for (const Case& c : cases)
    {
        ZSpriteFrameInfo info = Frame(c.frame.mPosition.x, c.frame.mPosition.y, c.frame.mSize.x, c.frame.mSize.y);
        info.mSourceSize = vec2i(40, 30); // reported whatever the frame's size on the page
        info.mRotated = true;             // never read
        ptr<ZTextureAtlasFrame> frame(new ZTextureAtlasFrame("a.png", info, c.atlas, ZTexture::Create()));
        const ZRectF& uv = frame->GetUVRect();
        EXPECT_FLOAT_EQ(uv.mPosition.x, c.lower.x);
        EXPECT_FLOAT_EQ(uv.mPosition.y, c.lower.y);
        // Despite its name, mSize of the uv rectangle holds the upper corner and not an extent.
        // For the second case it is (0.25, 1), while the extent would be (0.25, 0.25).
        EXPECT_FLOAT_EQ(uv.mSize.x, c.upper.x);
        EXPECT_FLOAT_EQ(uv.mSize.y, c.upper.y);
        EXPECT_EQ(frame->GetWidth(), 40);
        EXPECT_EQ(frame->GetHeight(), 30);
        EXPECT_TRUE(frame->IsLoaded());
        EXPECT_FALSE(frame->IsFailed());
        EXPECT_TRUE(frame->IsPremultiplied());

        // Mesh 1 is the polygon when a record has a usable one. This record has none, so the plain
        // quad is returned. It spans the source size, with its top left corner at the origin and y
        // running down to -30.
        const ZMesh& quad = frame->GetMesh(1);
        const ZBoundingBox box = quad.GetBounds();
        EXPECT_EQ(box.mMin, vec2(0.0f, -30.0f));
        EXPECT_EQ(box.mMax, vec2(40.0f, 0.0f));
        // The starting values lie outside the 0 to 1 range of texture coordinates, so the first
        // vertex replaces them all and the check does not depend on vertex order.
        float umin = 2, umax = -1, vmin = 2, vmax = -1;
        for (const ZVertex& v : quad.GetVertices())
        {
            umin = std::min(umin, v.mTexCoord.x);
            umax = std::max(umax, v.mTexCoord.x);
            vmin = std::min(vmin, v.mTexCoord.y);
            vmax = std::max(vmax, v.mTexCoord.y);
            // The top edge of the quad samples the top of the frame (the larger v).
            if (v.mPosition.y == 0.0f)
            {
                // The minimum and maximum alone would also accept a quad textured upside down;
                // tying v to the edge at y = 0 rules that out.
                EXPECT_FLOAT_EQ(v.mTexCoord.y, c.upper.y);
            }
        }
        EXPECT_FLOAT_EQ(umin, c.lower.x);
        EXPECT_FLOAT_EQ(umax, c.upper.x);
        EXPECT_FLOAT_EQ(vmin, c.lower.y);
        EXPECT_FLOAT_EQ(vmax, c.upper.y);
    }
}

// A description whose page has no pixels gives failed frames with one line each, and texture
// coordinates that are numbers.
TEST(TextureAtlasFrame, APageWithoutPixelsGivesAFailedFrame)
{
    // One side without pixels is enough to fail the frame, whether it is zero or negative.
    for (const vec2i& atlas : { vec2i(0, 0), vec2i(0, 64), vec2i(128, -1) })
    {
        ztest::CaptureStdout capture;
        ptr<ZTextureAtlasFrame> frame(new ZTextureAtlasFrame("a.png", Frame(0, 0, 4, 4), atlas, ZTexture::Create()));
        // The whole captured text is compared, so a second line or any other output would fail the
        // check.
        EXPECT_EQ(capture.Finish(), "[ERR] Atlas frame 'a.png': its page size " + std::to_string(atlas.x) + " x " +
                                        std::to_string(atlas.y) + " holds no pixels\n");
        EXPECT_TRUE(frame->IsFailed());
        EXPECT_FALSE(frame->IsLoaded());
        for (const ZVertex& v : frame->GetMesh(1).GetVertices())
        {
            // A failed frame still hands out a mesh. Dividing by a zero page side would put
            // infinities or NaN into its coordinates.
            EXPECT_TRUE(std::isfinite(v.mTexCoord.x));
            EXPECT_TRUE(std::isfinite(v.mTexCoord.y));
        }
    }
}

TEST(TextureAtlasFrame, NameIsNormalisedAndThePageIsShared)
{
    ptr<ZTexture> page = ZTexture::Create();
    // The literal holds two backslashes and then two slashes; each run must become a single
    // forward slash, so differently written paths lead to one name.
    ptr<ZTextureAtlasFrame> frame(new ZTextureAtlasFrame("sprites\\\\ui//a.png", Frame(0, 0, 4, 4), vec2i(4, 4), page));
    EXPECT_EQ(frame->GetSourcePath(), "sprites/ui/a.png");
    EXPECT_EQ(frame->GetAtlasTexture().get(), page.get());
    // A frame reports the id of its page texture, so frames of one page cannot be told apart by
    // id.
    EXPECT_EQ(frame->GetId(), page->GetId());
}

TEST(TextureAtlasFrame, PolygonMeshOnlyFromThreeSoundVertices)
{
    struct Case
    {
        std::vector<vec2> vertices;
        std::vector<uint16_t> indices;
        vec2i sourceSize;
        bool polygon;
    };
    // The third case has three valid indices but only two vertices, so the vertex count decides on
    // its own.
    const std::vector<Case> cases = {
        {{}, {}, vec2i(10, 10), false},
        {{vec2(0, 0)}, {}, vec2i(10, 10), false},
        {{vec2(0, 0), vec2(10, 0)}, {0, 1, 1}, vec2i(10, 10), false},
        {{vec2(0, 0), vec2(10, 0), vec2(0, 10)}, {0, 1, 2}, vec2i(10, 10), true},
        // Damaged records keep the quad: an index past the vertices, a zero source size.
        {{vec2(0, 0), vec2(10, 0), vec2(0, 10)}, {0, 1, 3}, vec2i(10, 10), false},
        {{vec2(0, 0), vec2(10, 0), vec2(0, 10)}, {0, 1, 2}, vec2i(0, 10), false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        ZSpriteFrameInfo info = Frame(0, 0, 10, 10);
        info.mSourceSize = cases[i].sourceSize;
        info.mTriangles.mVertices = cases[i].vertices;
        info.mTriangles.mIndices = cases[i].indices;
        ptr<ZTextureAtlasFrame> frame(new ZTextureAtlasFrame("p.png", info, vec2i(20, 20), ZTexture::Create()));
        const ZMesh& mesh = frame->GetMesh(1);
        // Compares addresses: when the polygon is refused, both calls return the same quad object.
        EXPECT_EQ(&mesh != &frame->GetMesh(0), cases[i].polygon) << "case " << i;
        if (!cases[i].polygon)
            continue;
        ASSERT_EQ(mesh.GetVertexCount(), 3u);
        // (0, 10) in image pixels (y down) lies at y = -10; its uv is the frame's lower-left corner.
        EXPECT_EQ(mesh.GetVertex(2)->mPosition, vec3(0.0f, -10.0f, 0.0f));
        // The frame covers 10 of the page's 20 pixels each way. Vertex (0, 10) gets u = 0 and v =
        // 1 - 10/20 = 0.5, and vertex (10, 0) gets u = 10/20 = 0.5 and v = 1.
        EXPECT_FLOAT_EQ(mesh.GetVertex(2)->mTexCoord.x, 0.0f);
        EXPECT_FLOAT_EQ(mesh.GetVertex(2)->mTexCoord.y, 0.5f);
        EXPECT_FLOAT_EQ(mesh.GetVertex(1)->mTexCoord.x, 0.5f);
        EXPECT_FLOAT_EQ(mesh.GetVertex(1)->mTexCoord.y, 1.0f);
        EXPECT_EQ(mesh.GetIndices(), cases[i].indices);
    }
}

TEST_F(SpriteAtlasFiles, PreloadRegistersFramesWithTheTextureManager)
{
    ztest::MountedRoots roots;
    std::vector<ZSpriteAtlasData> pages(1);
    pages[0].mAtlasImageSize = vec2i(64, 32);
    pages[0].mSpriteFrames["preload/a.png"] = Frame(0, 0, 16, 16);
    pages[0].mSpriteFrames["preload/b.png"] = Frame(16, 0, 8, 8);
    ASSERT_TRUE(ZSpriteAtlasFiles::Save("pre.zsc", pages));
    ztest::CaptureStdout quiet;
    // The result counts pages, not frames: two frames on one page give 1.
    EXPECT_EQ(ZSpriteAtlasFiles::Preload("pre.zsc"), 1);
    // The page loads in the background; it must finish while the roots are mounted.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    quiet.Finish();
    ptr<ZTexture> b = ZTextureManager::Instance().FindTexture("preload/b.png");
    // The manager hands out the base texture type, so the cast proves that the name leads to a
    // frame on an atlas page and not to a separate texture.
    auto* frame = dynamic_cast<ZTextureAtlasFrame*>(b.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), 8);
    EXPECT_EQ(frame->GetAtlasTexture()->GetSourcePath(), "atlases/atlas_pre_0.png");
    // The texture manager is a singleton that outlives this test and its temporary folders. Both
    // frames and the page texture are removed so that later tests do not find them.
    ZTextureManager::Instance().RemoveTextureByName("preload/a.png");
    ZTextureManager::Instance().RemoveTextureByName("preload/b.png");
    ZTextureManager::Instance().RemoveTextureByName("atlases/atlas_pre_0.png");
}
