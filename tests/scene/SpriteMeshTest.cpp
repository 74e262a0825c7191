// Sprite meshes: the grid's layout for its segment counts and size, refused counts, the rebuild callback,
// deformation drawn in pixels and discarded by a resize, the texture kept apart from size and grid,
// picking and the object JSON.
#include "scene/DrawableTestFixture.h"

#include "resources/ZTextureAtlasFrame.h"
#include "scene/ZSprite2DMesh.h"

namespace
{
// Adds a two-coloured picture and a shortcut for the mesh bounds to the drawing fixture. A mesh
// hangs down from its position: a size of w by h covers x from 0 to w and y from -h to 0, with y
// pointing up.
class SpriteMeshTest : public DrawableTest
{
protected:
    // 4 x 2: the top row red, the bottom row blue.
    std::string PutSheet(const std::string& path)
    {
        return PutImage(path, 4, 2, [](int, int row) { return row == 0 ? RGBA(255, 0, 0) : RGBA(0, 0, 255); });
    }

    static ZBoundingBox Extent(const ZMesh& mesh) { return mesh.GetBounds(); }
};
} // namespace

TEST_F(SpriteMeshTest, NewMeshIsASixBySixGridOverTheUnitSize)
{
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    EXPECT_EQ(mesh->GetHSegments(), 6);
    EXPECT_EQ(mesh->GetVSegments(), 6);
    // Segments count vertices along a side, not cells: 6 x 6 vertices span 5 x 5 cells of two
    // triangles, 25 x 6 = 150 indices.
    EXPECT_EQ(mesh->GetMesh().GetVertexCount(), 36u);
    EXPECT_EQ(mesh->GetMesh().GetIndexCount(), 150u);
    EXPECT_EQ(Extent(mesh->GetMesh()).mMin, vec2(0.0f, -1.0f));
    EXPECT_EQ(Extent(mesh->GetMesh()).mMax, vec2(1.0f, 0.0f));
    // Column by column: vertex 0 is the lower-left corner with uv (0, 0), vertex 35 the upper-right.
    EXPECT_EQ(mesh->GetMesh().GetVertex(0)->mTexCoord, vec2(0.0f, 0.0f));
    EXPECT_EQ(mesh->GetMesh().GetVertex(35)->mTexCoord, vec2(1.0f, 1.0f));
    // The index is column * vertical count + row from the bottom, so the last vertex is 5 * 6 + 5
    // = 35.
    EXPECT_EQ(mesh->GetMesh().GetVertex(35)->mPosition, vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh->GetTexturePath(), "");
}

TEST_F(SpriteMeshTest, SegmentCountsBelowOneAreIgnored)
{
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    int rebuilds = 0;
    // Set after construction, so the first grid is not counted. The cases below accept 1, 1, 2, 1,
    // 2 and 2 counts, nine in all; setting a count the mesh already has rebuilds as well.
    mesh->SetRebuildCallback([&rebuilds] { ++rebuilds; });
    // One mesh goes through all the cases, so a refused count leaves the value from before: { 3, 0
    // } keeps V at 2, giving 6 vertices and 2 x 1 cells, 12 indices. A side of one vertex makes no
    // cell and the mesh stays empty. 256 x 256 is the most 16-bit indices can address, the last
    // vertex being 65535.
    const struct
    {
        int h, v;
        int expectH, expectV;
        uint32_t vertices, indices;
    } cases[] = {
        { 0, 6, 6, 6, 36, 150 }, { -3, 6, 6, 6, 36, 150 }, { 2, 2, 2, 2, 4, 6 },
        { 3, 0, 3, 2, 6, 12 },   { 1, 2, 1, 2, 0, 0 },     { 256, 256, 256, 256, 65536, 6 * 255 * 255 },
    };
    for (const auto& c : cases)
    {
        mesh->SetHSegments(c.h);
        mesh->SetVSegments(c.v);
        EXPECT_EQ(mesh->GetHSegments(), c.expectH) << c.h << " x " << c.v;
        EXPECT_EQ(mesh->GetVSegments(), c.expectV) << c.h << " x " << c.v;
        EXPECT_EQ(mesh->GetMesh().GetVertexCount(), c.vertices) << c.h << " x " << c.v;
        EXPECT_EQ(mesh->GetMesh().GetIndexCount(), c.indices) << c.h << " x " << c.v;
    }
    // One rebuild for each accepted count.
    EXPECT_EQ(rebuilds, 9);

    // A grid too large for 16-bit indices is refused by the builder with a message, not wrapped.
    ztest::CaptureStdout output;
    // V is still 256, so this asks for 300 x 256 = 76800 vertices, past the 65536 limit.
    mesh->SetHSegments(300);
    EXPECT_EQ(mesh->GetMesh().GetIndexCount(), 0u);
}

TEST_F(SpriteMeshTest, ResizeRebuildsTheGridAndDiscardsDeformation)
{
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    mesh->SetSize(vec2(200.0f, 100.0f));
    EXPECT_EQ(Extent(mesh->GetMesh()).mMin, vec2(0.0f, -100.0f));
    EXPECT_EQ(Extent(mesh->GetMesh()).mMax, vec2(200.0f, 0.0f));
    EXPECT_EQ(mesh->GetMesh().GetVertex(35)->mTexCoord, vec2(1.0f, 1.0f));

    mesh->GetMesh().GetVertex(35)->mPosition = vec3(250.0f, 40.0f, 0.0f);
    EXPECT_EQ(Extent(mesh->GetMesh()).mMax, vec2(250.0f, 40.0f));
    mesh->SetSize(vec2(100.0f, 50.0f));
    // The moved vertex is back at the corner: a resize lays the grid out anew, so deformation has
    // to be applied after it.
    EXPECT_EQ(mesh->GetMesh().GetVertex(35)->mPosition, vec3(100.0f, 0.0f, 0.0f));
}

TEST_F(SpriteMeshTest, DeformedGridIsDrawnWithTheTexture)
{
    const std::string path = PutSheet("cloth/sheet.png");
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    mesh->SetSize(vec2(64.0f, 32.0f));
    // The top-left corner: the picture covers x 64 to 128 and y 160 to 192 of the frame.
    mesh->SetPosition(vec3(64.0f, 192.0f, 0.0f));
    mesh->SetTexture(path);
    EXPECT_EQ(mesh->GetTexturePath(), path);
    mesh->Update(0.0f);
    mesh->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(96, 184), kBlack) << "nothing while the texture loads";

    FinishLoads();
    EXPECT_EQ(mesh->GetSize(), vec2(64.0f, 32.0f)) << "the texture does not size the node";
    EXPECT_EQ(mesh->GetMesh().GetVertexCount(), 36u);
    mesh->Visit();
    gRender.Flush();
    // Each of the two picture rows is 16 high here: red from 176 to 192, blue from 160 to 176.
    EXPECT_EQ(Pixel(96, 188), kRed);
    EXPECT_EQ(Pixel(96, 164), kBlue);
    EXPECT_EQ(Pixel(96, 200), kBlack);
    EXPECT_EQ(Pixel(140, 180), kBlack);

    // Lift the top row of vertices by 16: the picture stretches upwards.
    for (ZVertex& v : mesh->GetMesh().GetVertices())
        if (v.mTexCoord.y == 1.0f)
            v.mPosition.y += 16.0f;
    // The earlier frame is wiped, or its pixels would still count. The top vertices now sit at 208
    // while the row below stays at 192 - 32 / 5 = 185.6, so only the top band of cells stretches.
    // The edit shows without an Update.
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    mesh->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(96, 204), kRed);
    EXPECT_EQ(Pixel(96, 164), kBlue);
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4()) << "the model matrix is restored";

    // A tint reaches every vertex at the next update.
    mesh->SetColor(ZColor(0.0f, 1.0f, 0.0f, 1.0f));
    mesh->Update(0.0f);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    mesh->Visit();
    gRender.Flush();
    // The tint multiplies the channels: (1, 0, 0) times (0, 1, 0) leaves nothing.
    EXPECT_EQ(Pixel(96, 204), kBlack) << "red tinted green";
    EXPECT_EQ(Pixel(96, 164), kBlack) << "blue tinted green";
}

TEST_F(SpriteMeshTest, TextureOfAnotherSizeLeavesSizeAndGrid)
{
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    mesh->SetSize(vec2(30.0f, 20.0f));
    // A marker outside the rectangle: a rebuild would put this vertex back at (0, -20).
    mesh->GetMesh().GetVertex(0)->mPosition = vec3(-5.0f, -25.0f, 0.0f);
    mesh->SetTexture(PutSheet("cloth/other.png"));
    FinishLoads();
    EXPECT_EQ(mesh->GetSize(), vec2(30.0f, 20.0f));
    EXPECT_EQ(mesh->GetMesh().GetVertex(0)->mPosition, vec3(-5.0f, -25.0f, 0.0f));
}

TEST_F(SpriteMeshTest, PicksByAlphaMaskOnceLoadedElseByRectangle)
{
    // Left half opaque, right half transparent.
    const std::string path =
        PutImage("cloth/half.png", 4, 2, [](int x, int) { return x < 2 ? RGBA(255, 255, 255) : RGBA(0, 0, 0, 0); });
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    // Same size as the picture, so one unit is one texel and x = 3.5 falls in column 3, in the
    // transparent half.
    mesh->SetSize(vec2(4.0f, 2.0f));
    mesh->Update(0.0f);
    EXPECT_EQ(mesh->PickNode(vec2(3.5f, -1.0f), false), mesh.get()) << "rectangle without a texture";
    EXPECT_EQ(mesh->PickNode(vec2(4.5f, -1.0f), false), nullptr);

    mesh->SetTexture(path);
    FinishLoads();
    EXPECT_EQ(mesh->PickNode(vec2(0.5f, -1.0f), false), mesh.get());
    EXPECT_EQ(mesh->PickNode(vec2(3.5f, -1.0f), false), nullptr) << "transparent texel";
}

TEST_F(SpriteMeshTest, ObjectJsonRebuildsTheGridForTheStoredSize)
{
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    mesh->SetSize(vec2(40.0f, 10.0f));
    mesh->SetHSegments(3);
    mesh->SetTexture(PutSheet("cloth/json.png"));
    // Neither size nor vertices are among these members. The size still comes through, as the
    // extent below shows, and the grid is made from it and the counts: 3 x 6 = 18 vertices.
    EXPECT_EQ(OwnJsonMembers(mesh.get()), (std::vector<std::string>{ "HSegments", "VSegments", "Texture" }));

    Any back = DeserializeFromJson(SerializeToJson(MakeObjectValue(mesh.get())));
    auto* read = AnyCast<ZSprite2DMesh*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHSegments(), 3);
    EXPECT_EQ(read->GetVSegments(), 6);
    EXPECT_EQ(read->GetTexturePath(), "cloth/json.png");
    EXPECT_EQ(read->GetMesh().GetVertexCount(), 18u);
    EXPECT_EQ(Extent(read->GetMesh()).mMin, vec2(0.0f, -10.0f));
    EXPECT_EQ(Extent(read->GetMesh()).mMax, vec2(40.0f, 0.0f));
}

TEST_F(SpriteMeshTest, AtlasFrameShowsOnlyItsPartOfThePage)
{
    // The page: left half red, right half blue; the frame is its left half.
    ptr<ZTexture> page = ZTextureManager::Instance().GetTexture(
        PutImage("cloth/page.png", 4, 2, [](int x, int) { return x < 2 ? RGBA(255, 0, 0) : RGBA(0, 0, 255); }), 0,
        0);
    ZSpriteFrameInfo info;
    info.mFrame = ZRectI(0, 0, 2, 2);
    info.mSourceSize = vec2i(2, 2);
    ZTextureManager::Instance().AddTexture("cloth/frame.png",
                                           ptr<ZTexture>(new ZTextureAtlasFrame("cloth/frame.png", info, vec2i(4, 2), page)));
    mPaths.push_back("cloth/frame.png");
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    mesh->SetSize(vec2(64.0f, 32.0f));
    mesh->SetPosition(vec3(64.0f, 192.0f, 0.0f));
    mesh->SetTexture("cloth/frame.png");
    mesh->Update(0.0f);
    mesh->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(70, 176), kRed);
    // x = 100 is (100 - 64) / 64 = 0.5625 across. On the whole page that is 2.25 of 4 columns,
    // blue; within the frame it is 1.125 of 2 columns, red.
    EXPECT_EQ(Pixel(100, 176), kRed) << "right of the middle the frame still shows, not the page's blue half";
    EXPECT_EQ(mesh->GetMesh().GetVertex(35)->mTexCoord, vec2(1.0f, 1.0f)) << "the grid keeps 0..1";
}

TEST_F(SpriteMeshTest, DebugDrawingShowsTheGridLines)
{
    ptr<ZSprite2DMesh> mesh(new ZSprite2DMesh());
    mesh->SetHSegments(3);
    mesh->SetVSegments(3);
    mesh->SetSize(vec2(64.0f, 64.0f));
    // Three vertices a side make cells 32 wide. The half pixel puts the inner lines at 96.5 and
    // 160.5, the centres of pixels 96 and 160.
    mesh->SetPosition(vec3(64.5f, 192.5f, 0.0f));
    gRender.SetBlendMode(ZBlendMode::NoBlend);
    mesh->DrawDebug();
    gRender.Flush();
    // The inner grid lines at x = 96 and y = 160 are drawn; the middle of a cell is not.
    auto reddish = [](uint32_t p) { return (p >> 24) > 0x40 && ((p >> 16) & 0xFF) == 0 && ((p >> 8) & 0xFF) == 0; };
    // Forty pixels are read along each line, y 140 to 179 and x 80 to 119, and more than half must
    // be red.
    int vertical = 0, horizontal = 0;
    for (int k = 140; k < 180; ++k)
    {
        vertical += reddish(Pixel(96, k)) ? 1 : 0;
        horizontal += reddish(Pixel(k - 60, 160)) ? 1 : 0;
    }
    EXPECT_GT(vertical, 20);
    EXPECT_GT(horizontal, 20);
    // 8 right and 10 up from the cell's lower-left corner, so a diagonal in either direction
    // misses it.
    EXPECT_EQ(Pixel(72, 170), kBlack) << "inside a cell, off its diagonal";
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), mat4x4());
}
