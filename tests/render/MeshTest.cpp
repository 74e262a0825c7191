/*
 * Checks how ZMesh builds, edits and submits geometry. Most cases need no GL: they build a mesh
 * with a factory such as CreateQuad, then compare its vertices and 16-bit index list with values
 * worked out by hand. Only the case at the end uses the headless GL fixture, because it calls Draw
 * and watches the engine's draw counter. Vertex and index orders are compared exactly, so
 * reordering the output of a factory breaks these cases even when the shape looks the same.
 */
#include "render/ZEngineStats.h"
#include "render/ZMesh.h"
#include "render/ZRender.h"
#include "render/ZRenderBatch.h"
#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
void ExpectPosition(const ZVertex& v, float x, float y, float z = 0.0f)
{
    EXPECT_NEAR(v.mPosition.x, x, 1e-4f);
    EXPECT_NEAR(v.mPosition.y, y, 1e-4f);
    EXPECT_NEAR(v.mPosition.z, z, 1e-4f);
}

std::vector<uint16_t> Indices(const ZMesh& mesh)
{
    return mesh.mIndices;
}
} // namespace

TEST(Mesh, NewMeshIsEmptyIndexed)
{
    ZMesh mesh;
    EXPECT_EQ(mesh.GetMode(), ZMesh::Indexed);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetIndexCount(), 0u);
    // With no vertices the box comes back inverted, its minimum 1 above its maximum -1, so it
    // can't be confused with a real box, not even one of zero size.
    ZBoundingBox box = mesh.GetBounds();
    EXPECT_EQ(box.mMin.x, 1.0f);
    EXPECT_EQ(box.mMin.y, 1.0f);
    EXPECT_EQ(box.mMax.x, -1.0f);
    EXPECT_EQ(box.mMax.y, -1.0f);
    mesh.ResizeVertices(2);
    EXPECT_EQ(mesh.GetVertex(1)->mColor.w, 1.0f) << "new vertices are white";
    EXPECT_EQ(mesh.GetVertex(1)->mColor.x, 1.0f);
}

TEST(Mesh, TriangleCountsAndVisitsFollowTheMode)
{
    ZMesh list;
    list.SetMode(ZMesh::Triangles);
    // Seven vertices make 7 / 3 = 2 whole triangles. The seventh belongs to neither, so its z must
    // still be 0 after the visit.
    list.ResizeVertices(7);
    EXPECT_EQ(list.GetTriangleCount(), 2u);
    int visits = 0;
    list.ForEachTriangle([&](ZVertex& a, ZVertex&, ZVertex&) {
        ++visits;
        a.mPosition.z = 5.0f;
    });
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(list.GetVertex(3)->mPosition.z, 5.0f) << "the callable may edit vertices";
    EXPECT_EQ(list.GetVertex(6)->mPosition.z, 0.0f);

    ZMesh indexed = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    visits = 0;
    indexed.ForEachTriangle([&](ZVertex&, ZVertex&, ZVertex&) { ++visits; });
    EXPECT_EQ(visits, 2);
    indexed.AddIndex(0); // seven indices: not a multiple of three, nothing is visited
    visits = 0;
    indexed.ForEachTriangle([&](ZVertex&, ZVertex&, ZVertex&) { ++visits; });
    EXPECT_EQ(visits, 0);
    // A null callable must be accepted. The seven indices leave nothing to visit here in any case.
    indexed.ForEachTriangle(nullptr);

    ZMesh other;
    // A mode value that is neither of the two layouts counts no triangles, although six vertices
    // would make two in Triangles mode.
    other.SetMode(7);
    other.ResizeVertices(6);
    EXPECT_EQ(other.GetTriangleCount(), 0u);
}

TEST(Mesh, AppendRebasesIndicesAndSkipsEmptyMeshes)
{
    ZMesh a = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    a.Append(ZMesh::CreateQuad(vec2(5, 5), vec2(1, 1), vec2(0, 0)));
    EXPECT_EQ(a.GetVertexCount(), 8u);
    // The second quad's own indices 0, 1, 2, 0, 2, 3 are each raised by 4, the number of vertices
    // already in the mesh.
    EXPECT_EQ(Indices(a), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    ZMesh onlyIndices;
    onlyIndices.AddIndex(3);
    a.Append(onlyIndices);
    EXPECT_EQ(a.GetIndexCount(), 12u) << "a mesh without vertices appends nothing, not even indices";
}

TEST(Mesh, MapUVUsesTheUpperCornerInTheSizeField)
{
    ZMesh quad = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    // The last two values are the far corner, not an extent: u = 1 maps to 0.5 + 1 * (1.0 - 0.5) =
    // 1.0. Read as a size they would give 1.5.
    quad.MapUV(ZRectF(0.5f, 0.0f, 1.0f, 0.5f));
    // Vertex 2 had uv (1, 1), vertex 0 had (0, 0).
    EXPECT_FLOAT_EQ(quad.GetVertex(2)->mTexCoord.x, 1.0f);
    EXPECT_FLOAT_EQ(quad.GetVertex(2)->mTexCoord.y, 0.5f);
    EXPECT_FLOAT_EQ(quad.GetVertex(0)->mTexCoord.x, 0.5f);
    EXPECT_FLOAT_EQ(quad.GetVertex(0)->mTexCoord.y, 0.0f);
}

TEST(Mesh, QuadCornersUvAndIndices)
{
    // The anchor is the fraction of the size that lies on the position, so the corner starts at
    // position - anchor * size: 0 - 0.5 * 10 = -5 in x and 0 - 0.5 * 20 = -10 in y.
    ZMesh quad = ZMesh::CreateQuad(vec2(0, 0), vec2(10, 20), vec2(0.5f, 0.5f));
    ZBoundingBox box = quad.GetBounds();
    EXPECT_FLOAT_EQ(box.mMin.x, -5);
    EXPECT_FLOAT_EQ(box.mMax.x, 5);
    EXPECT_FLOAT_EQ(box.mMin.y, -10);
    EXPECT_FLOAT_EQ(box.mMax.y, 10);
    ExpectPosition(*quad.GetVertex(1), -5, 10);
    EXPECT_EQ(quad.GetVertex(1)->mTexCoord.y, 1.0f);
    EXPECT_EQ(Indices(quad), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));

    // The texture's own quad: anchor (0, 1) spans y from -height to 0.
    ZMesh texture = ZMesh::CreateQuad(vec2(0, 0), vec2(4, 3), vec2(0, 1));
    ExpectPosition(*texture.GetVertex(0), 0, -3);
    ExpectPosition(*texture.GetVertex(2), 4, 0);
}

TEST(Mesh, GridVerticesRunDownEachColumn)
{
    // A vertex has index i * rows + j, with steps of 10 / (3 - 1) = 5 in x and 20 / (2 - 1) = 20
    // in y. Each of the two cells gives two triangles.
    ZMesh grid = ZMesh::CreateGrid(vec2(0, 0), vec2(10, 20), 3, 2, vec2(0, 0));
    ASSERT_EQ(grid.GetVertexCount(), 6u);
    ExpectPosition(*grid.GetVertex(1), 0, 20); // i = 0, j = 1
    ExpectPosition(*grid.GetVertex(2), 5, 0);  // i = 1, j = 0
    EXPECT_FLOAT_EQ(grid.GetVertex(5)->mTexCoord.x, 1.0f);
    EXPECT_EQ(Indices(grid), (std::vector<uint16_t>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));

    // The second size component runs along z while y stays at 7. The anchor puts x between 1 - 5 =
    // -4 and 6, and z goes from 0 to 4 in steps of 4 / (3 - 1) = 2.
    ZMesh water = ZMesh::CreateGridXZ(vec3(1, 7, 0), vec2(10, 4), 2, 3, vec2(0.5f, 0));
    ASSERT_EQ(water.GetVertexCount(), 6u);
    ExpectPosition(*water.GetVertex(1), -4, 7, 2);
    ExpectPosition(*water.GetVertex(5), 6, 7, 4);
    EXPECT_EQ(water.GetIndexCount(), 12u);
}

TEST(Mesh, DegenerateOrOversizedGridsAreEmpty)
{
    // One column would divide by zero; 300 × 300 vertices would not fit 16-bit indices.
    for (auto [cols, rows] : {std::pair{1u, 5u}, std::pair{5u, 0u}, std::pair{300u, 300u}})
    {
        ZMesh grid = ZMesh::CreateGrid(vec2(0, 0), vec2(1, 1), cols, rows, vec2(0, 0));
        EXPECT_EQ(grid.GetVertexCount(), 0u) << cols << "x" << rows;
        EXPECT_EQ(grid.GetIndexCount(), 0u);
        EXPECT_EQ(ZMesh::CreateGridXZ(vec3(0, 0, 0), vec2(1, 1), cols, rows, vec2(0, 0)).GetVertexCount(), 0u);
    }
    // 256 * 256 = 65536 vertices is the exact limit, since the last index, 65535, is the highest a
    // uint16_t can hold.
    ZMesh largest = ZMesh::CreateGrid(vec2(0, 0), vec2(1, 1), 256, 256, vec2(0, 0));
    EXPECT_EQ(largest.GetVertexCount(), 65536u);
    EXPECT_EQ(largest.mIndices.back(), 65535);
}

TEST(Mesh, EllipseFanStartsToTheRight)
{
    // The size is the full width and height, so the radii are 2 and 1. Vertex 0 is the centre and
    // the rim follows from angle 0 towards +y.
    ZMesh ellipse = ZMesh::CreateEllipse(vec2(0, 0), vec2(4, 2), 4, vec2(0.5f, 0.5f));
    ASSERT_EQ(ellipse.GetVertexCount(), 5u);
    EXPECT_EQ(ellipse.GetTriangleCount(), 4u);
    ExpectPosition(*ellipse.GetVertex(0), 0, 0);
    ExpectPosition(*ellipse.GetVertex(1), 2, 0);
    ExpectPosition(*ellipse.GetVertex(2), 0, 1);
    // The last triangle goes back to rim vertex 1 instead of a duplicate at the seam, which is why
    // four segments need only five vertices.
    EXPECT_EQ(Indices(ellipse), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 1, 4}));
    EXPECT_EQ(ZMesh::CreateEllipse(vec2(0, 0), vec2(1, 1), 0, vec2(0, 0)).GetVertexCount(), 0u);
}

TEST(Mesh, StripOffsetsAlongTheBackwardNormal)
{
    ZStripStyle style;
    // CreateStrip writes the strip's extent back into this box, so the style is an output as well:
    // its maximum x goes from 0 to 10.
    style.mBoundingBox = ZBoundingBox(vec2(0, 0), vec2(0, 0));
    style.mStartWidth = 2;
    style.mEndWidth = 4;
    style.mStartColor = vec4(0, 0, 0, 1);
    style.mEndColor = vec4(1, 0.5f, 0, 1);
    const vec3 points[2] = {vec3(0, 0, 3), vec3(10, 0, 3)};
    // Each point becomes two vertices, half the width to either side: 2 / 2 = 1 at the start, 4 /
    // 2 = 2 at the end. The z of the point is kept.
    ZMesh strip = ZMesh::CreateStrip(style, points, 2);
    ASSERT_EQ(strip.GetVertexCount(), 4u);
    ExpectPosition(*strip.GetVertex(0), 0, 1, 3);
    ExpectPosition(*strip.GetVertex(1), 0, -1, 3);
    ExpectPosition(*strip.GetVertex(2), 10, 2, 3);
    ExpectPosition(*strip.GetVertex(3), 10, -2, 3);
    EXPECT_EQ(strip.GetVertex(0)->mTexCoord.y, 1.0f);
    EXPECT_EQ(strip.GetVertex(3)->mTexCoord.x, 1.0f);
    EXPECT_FLOAT_EQ(strip.GetVertex(3)->mColor.y, 0.5f);
    EXPECT_FLOAT_EQ(strip.GetVertex(0)->mColor.x, 0.0f);
    EXPECT_EQ(Indices(strip), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
    EXPECT_FLOAT_EQ(style.mBoundingBox.mMax.x, 10);
    // A single point has no direction to offset from, so the strip is empty.
    EXPECT_EQ(ZMesh::CreateStrip(style, points, 1).GetVertexCount(), 0u);
}

TEST(Mesh, EdgesOfAQuadAreUnique)
{
    ZMesh quad = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    using Edge = std::pair<uint16_t, uint16_t>;
    // The six triangle sides reduce to five edges. The second triangle's side 0 to 2 is the first
    // one's 2 to 0, so direction doesn't matter when comparing, and the edge keeps the direction
    // seen first.
    EXPECT_EQ(quad.GetEdges(), (std::vector<Edge>{{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}}));
}

TEST(Mesh, CopyMoveClearKeepModes)
{
    ZMesh a = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    // Differs from the default mode, so a copy that lost the mode would be noticed.
    a.SetMode(ZMesh::Triangles);
    ZMesh b(a);
    EXPECT_EQ(b.GetVertexCount(), 4u);
    EXPECT_EQ(b.GetMode(), ZMesh::Triangles);
    b = b; // self-copy keeps the lists
    EXPECT_EQ(b.GetVertexCount(), 4u);
    ZMesh c(std::move(b));
    EXPECT_EQ(c.GetIndexCount(), 6u);
    c.SetColor(vec4(0.25f, 0.5f, 0.75f, 1));
    EXPECT_FLOAT_EQ(c.GetVertex(3)->mColor.z, 0.75f);
    c.Clear();
    EXPECT_EQ(c.GetVertexCount(), 0u);
    EXPECT_EQ(c.GetMode(), ZMesh::Indexed);
}

class MeshDraw : public ztest::HeadlessGLTest
{
};

TEST_F(MeshDraw, IndexedMeshWithoutIndicesDrawsNothing)
{
    // Earlier runs are sent off first, and the counter is read as a baseline because it's shared
    // by the whole process.
    gRender.Flush();
    const uint64_t before = ZEngineStats::Instance()->mBatchedDraws;
    ZMesh noIndices = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    noIndices.mIndices.clear();
    noIndices.Draw();
    ZMesh empty;
    empty.Draw();
    ZMesh odd = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    odd.SetMode(3);
    odd.Draw();
    EXPECT_EQ(ZEngineStats::Instance()->mBatchedDraws, before);
    ZMesh quad = ZMesh::CreateQuad(vec2(0, 0), vec2(1, 1), vec2(0, 0));
    // The draw is counted when it's queued, before the flush below. This also shows that the
    // counter does move, which gives the unchanged value above its meaning.
    quad.Draw();
    EXPECT_EQ(ZEngineStats::Instance()->mBatchedDraws, before + 1);
    gRender.Flush();
}
