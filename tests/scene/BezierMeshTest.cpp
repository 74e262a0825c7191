// Bezier meshes: the grid for its rows and columns, the corners and straight edges of a reset, bending
// by the control points and its fall-off, refused counts, resets on size, rows, columns and texture, the
// point map, the textured draw in pixels, premultiplied colours and the object JSON.
#include "scene/DrawableTestFixture.h"

#include "scene/ZBezierMesh.h"

namespace
{
class BezierMeshTest : public DrawableTest
{
protected:
    // The vertex at column j (left to right) and row i (top to bottom).
    static vec3 At(const ZBezierMesh& mesh, int j, int i)
    {
        return mesh.GetMesh().GetVertex(size_t(j) * size_t(mesh.GetCols()) + size_t(mesh.GetCols() - 1 - i))->mPosition;
    }
};
} // namespace

TEST_F(BezierMeshTest, NewMeshIsAFiveByFiveGridWithStraightEdges)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    EXPECT_EQ(mesh->GetRows(), 5);
    EXPECT_EQ(mesh->GetCols(), 5);
    EXPECT_EQ(mesh->GetMesh().GetVertexCount(), 25u);
    EXPECT_EQ(mesh->GetMesh().GetTriangleCount(), 32u);
    EXPECT_EQ(mesh->GetTopLeft(), vec2(0.0f, 0.0f));
    EXPECT_EQ(mesh->GetTopRight(), vec2(1.0f, 0.0f));
    EXPECT_EQ(mesh->GetBottomLeft(), vec2(0.0f, -1.0f));
    EXPECT_EQ(mesh->GetBottomRight(), vec2(1.0f, -1.0f));
    EXPECT_EQ(mesh->GetCPLeft1(), vec2(0.0f, -0.75f));
    EXPECT_TRUE(mesh->IsDirty());
    mesh->UpdateMesh(false);
    EXPECT_FALSE(mesh->IsDirty());
    // Straight edges with their inner points at a quarter and three quarters: the edges follow
    // f(t) = 0.75 (1 - t)^2 t + 2.25 (1 - t) t^2 + t^3 (0.2265625 at t = 0.25, 0.5 at 0.5), and inside, a
    // row's inner points move linearly from the top edge's to the bottom edge's.
    auto f = [](float t) { return 0.75f * (1 - t) * (1 - t) * t + 2.25f * (1 - t) * t * t + t * t * t; };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(At(*mesh, k, 0).x, f(k * 0.25f), 1e-6f) << "top " << k;
        EXPECT_NEAR(At(*mesh, k, 0).y, 0.0f, 1e-6f) << "top " << k;
        EXPECT_NEAR(At(*mesh, 0, k).y, -f(k * 0.25f), 1e-6f) << "left " << k;
        EXPECT_NEAR(At(*mesh, 4, k).x, 1.0f, 1e-6f) << "right " << k;
        EXPECT_NEAR(At(*mesh, k, 4).y, -1.0f, 1e-6f) << "bottom " << k;
    }
    EXPECT_NEAR(At(*mesh, 2, 1).y, 0.25f * -f(0.25f) + 0.75f * -0.25f, 1e-6f);
    EXPECT_NEAR(At(*mesh, 1, 0).x, 0.2265625f, 1e-7f);
    // Texture v runs from 1 at the top to 0 at the bottom.
    EXPECT_EQ(mesh->GetMesh().GetVertex(4)->mTexCoord, vec2(0.0f, 1.0f));
    EXPECT_EQ(mesh->mBoundingBox.mMin, vec2(0.0f, -1.0f));
    EXPECT_EQ(mesh->mBoundingBox.mMax, vec2(1.0f, 0.0f));
    EXPECT_EQ(mesh->GetTexturePath(), "");
}

TEST_F(BezierMeshTest, TwoByTwoGridIsItsCornersWhateverTheControlPoints)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    mesh->SetSize(vec2(100.0f, 50.0f));
    mesh->SetRows(2);
    mesh->SetCols(2);
    EXPECT_EQ(mesh->GetMesh().GetVertexCount(), 4u);
    EXPECT_EQ(mesh->GetMesh().GetTriangleCount(), 2u);
    mesh->SetCPTop0(vec2(20.0f, 80.0f));
    mesh->SetCPLeft1(vec2(-60.0f, -30.0f));
    mesh->SetTopRight(vec2(110.0f, 5.0f));
    mesh->UpdateMesh(false);
    EXPECT_EQ(At(*mesh, 0, 0), vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(At(*mesh, 1, 0), vec3(110.0f, 5.0f, 0.0f));
    EXPECT_EQ(At(*mesh, 0, 1), vec3(0.0f, -50.0f, 0.0f));
    EXPECT_EQ(At(*mesh, 1, 1), vec3(100.0f, -50.0f, 0.0f));
}

TEST_F(BezierMeshTest, TopControlPointsBendTheTopRowAndFadeDownwards)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    mesh->SetSize(vec2(100.0f, 100.0f));
    mesh->UpdateMesh(false);
    const float straightMiddle = At(*mesh, 2, 1).y;
    mesh->SetCPTop0(vec2(25.0f, 40.0f));
    mesh->SetCPTop1(vec2(75.0f, 40.0f));
    EXPECT_TRUE(mesh->IsDirty());
    mesh->UpdateMesh(false);
    // The middle of a cubic with both inner points raised by 40 rises by 0.75 x 40.
    EXPECT_NEAR(At(*mesh, 2, 0).y, 30.0f, 1e-4f);
    EXPECT_NEAR(At(*mesh, 2, 1).y - straightMiddle, 0.75f * 0.75f * 40.0f, 1e-4f) << "falls linearly with c";
    EXPECT_NEAR(At(*mesh, 2, 4).y, -100.0f, 1e-4f) << "the bottom row stays on the bottom edge";
    EXPECT_NEAR(At(*mesh, 0, 0).y, 0.0f, 1e-6f) << "corners stay";
    EXPECT_NEAR(mesh->mBoundingBox.mMax.y, 30.0f, 1e-4f);

    // Writers through the pointers force the update.
    *mesh->GetControlPoint("TL") = vec2(-10.0f, 0.0f);
    EXPECT_FALSE(mesh->IsDirty());
    mesh->UpdateMesh(true);
    EXPECT_EQ(At(*mesh, 0, 0), vec3(-10.0f, 0.0f, 0.0f));
}

TEST_F(BezierMeshTest, CountsBelowOneAreIgnoredAndResetsStraightenTheEdges)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    mesh->SetSize(vec2(40.0f, 20.0f));
    mesh->SetCPTop0(vec2(5.0f, 30.0f));
    for (int rows : { 0, -3 })
    {
        mesh->SetRows(rows);
        EXPECT_EQ(mesh->GetRows(), 5);
        EXPECT_EQ(mesh->GetCPTop0(), vec2(5.0f, 30.0f)) << "nothing reset";
    }
    mesh->SetRows(7);
    EXPECT_EQ(mesh->GetMesh().GetVertexCount(), 35u);
    EXPECT_EQ(mesh->GetCPTop0(), vec2(10.0f, 0.0f));

    mesh->SetCPBottom1(vec2(0.0f, 0.0f));
    mesh->SetSize(vec2(80.0f, 40.0f));
    EXPECT_EQ(mesh->GetCPBottom1(), vec2(60.0f, -40.0f));
    mesh->SetCols(1);
    EXPECT_EQ(mesh->GetMesh().GetVertexCount(), 0u) << "a single row has no triangles";
    mesh->UpdateMesh(true);
    EXPECT_TRUE(mesh->IsDirty());
}

TEST_F(BezierMeshTest, PointMapAndEdges)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    EXPECT_EQ(mesh->GetControlPoint("TL"), mesh->GetTopCurve()[0]);
    EXPECT_EQ(*mesh->GetControlPoint("TL"), mesh->GetTopLeft());
    EXPECT_EQ(mesh->GetControlPoint("TopLeft"), nullptr);
    std::vector<std::string> keys;
    for (const auto& entry : mesh->GetControlPoints())
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{ "BL", "BR", "CpB0", "CpB1", "CpL0", "CpL1", "CpR0", "CpR1", "CpT0",
                                               "CpT1", "TL", "TR" }));
    EXPECT_EQ(mesh->GetEdgePoints().size(), 12u);
    EXPECT_EQ(mesh->GetLeftCurve()[3], mesh->GetBottomCurve()[0]) << "edges share their corners";
}

TEST_F(BezierMeshTest, TexturedMeshIsDrawnAndBent)
{
    const std::string path =
        PutImage("bezier/sheet.png", 4, 2, [](int, int row) { return row == 0 ? RGBA(255, 0, 0) : RGBA(0, 0, 255); });
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    mesh->SetSize(vec2(64.0f, 32.0f));
    mesh->SetPosition(vec3(64.0f, 192.0f, 0.0f));
    mesh->SetTexture(path);
    mesh->Update(0.0f);
    mesh->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(96, 184), kBlack) << "nothing while the texture loads";
    FinishLoads();
    mesh->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(96, 188), kRed);
    EXPECT_EQ(Pixel(96, 164), kBlue);
    EXPECT_EQ(Pixel(96, 200), kBlack);

    // Raise the top edge's inner points: the middle of the top rises above the node.
    mesh->SetCPTop0(vec2(16.0f, 24.0f));
    mesh->SetCPTop1(vec2(48.0f, 24.0f));
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    mesh->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(96, 206), kRed);
    EXPECT_EQ(Pixel(66, 206), kBlack) << "the corners stay";

    // Premultiplied textures under "Auto" give premultiplied vertex colours.
    EXPECT_EQ(mesh->GetBlendMode(), ZBlendMode::Premultiplied);
    mesh->SetOpacity(0.5f);
    mesh->Update(0.0f);
    const vec4 c = mesh->GetMesh().GetVertex(0)->mColor;
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.w, 0.5f);
}

TEST_F(BezierMeshTest, ObjectJsonKeepsTheEditedPoints)
{
    ptr<ZBezierMesh> mesh(new ZBezierMesh());
    mesh->SetSize(vec2(60.0f, 30.0f));
    mesh->SetRows(3);
    mesh->SetTexture(PutImage("bezier/json.png", 2, 2, [](int, int) { return RGBA(255, 255, 255); }));
    mesh->SetCPRight0(vec2(80.0f, -10.0f));
    std::vector<std::string> expected = { "Rows", "Cols", "Texture", "TopLeft", "TopRight", "BottomLeft",
                                          "BottomRight", "CPTop0", "CPTop1", "CPBottom0", "CPBottom1", "CPLeft0",
                                          "CPLeft1", "CPRight0", "CPRight1" };
    EXPECT_EQ(OwnJsonMembers(mesh.get()), expected);
    const ZClassMember* point = mesh->GetMetaData()->FindMember("CPRight0");
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->HasAttribute("Hidden"));

    Any back = DeserializeFromJson(SerializeToJson(MakeObjectValue(mesh.get())));
    auto* read = AnyCast<ZBezierMesh*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRows(), 3);
    EXPECT_EQ(read->GetTexturePath(), "bezier/json.png");
    EXPECT_EQ(read->GetCPRight0(), vec2(80.0f, -10.0f)) << "points are applied after the resets";
    EXPECT_EQ(read->GetBottomRight(), vec2(60.0f, -30.0f));
    EXPECT_TRUE(read->IsDirty());
}
