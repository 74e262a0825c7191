/*
 * Builds quads, grids, ellipses and strips, and edits, measures and draws meshes. The builders
 * return a mesh by value with vertices and 16-bit indices filled in; where a builder refuses its
 * input, the mesh has no vertices and Draw skips it. The two grid builders share BuildGrid and
 * differ in the function that turns u and v into a position. SetColor, MapUV and Append then
 * change the arrays in place, and mMode decides whether drawing and triangle visits read the
 * vertices directly or through the indices.
 */
#include "render/ZMesh.h"

#include "core/ZLog.h"
#include "render/ZRender.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr uint64_t kMaxVertices = 65536; // what 16-bit indices can address

ZVertex MakeVertex(float x, float y, float z, float u, float v)
{
    ZVertex vertex;
    vertex.mPosition = vec3(x, y, z);
    vertex.mTexCoord = vec2(u, v);
    return vertex;
}

// Grids of fewer than two columns or rows would divide by zero; larger than 16-bit indices can address
// would wrap. Both give an empty mesh.
bool GridFits(uint32_t cols, uint32_t rows, const char* builder)
{
    if (cols < 2 || rows < 2)
        return false;
    // The product is taken in 64 bits so that it cannot wrap before the test. 256 x 256 is exactly
    // 65536 and passes; 257 x 256 is refused.
    if (uint64_t(cols) * rows > kMaxVertices)
    {
        gLog->Print(LOG_ERROR, builder, ": ", cols, " x ", rows, " vertices do not fit 16-bit indices");
        return false;
    }
    return true;
}

void GridIndices(ZMesh& mesh, uint32_t cols, uint32_t rows)
{
    mesh.mIndices.reserve(size_t(cols - 1) * (rows - 1) * 6);
    for (uint32_t i = 0; i + 1 < cols; ++i)
        for (uint32_t j = 0; j + 1 < rows; ++j)
        {
            // A column's vertices are consecutive, so adding rows steps to the next column. With 3
            // rows the first cell has a = 0 and b = 3, giving triangles 0, 3, 1 and 1, 3, 4.
            const uint16_t a = static_cast<uint16_t>(i * rows + j);
            const uint16_t b = static_cast<uint16_t>(a + rows);
            for (uint16_t index : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                mesh.mIndices.push_back(index);
        }
}

// Vertex (i, j) at i × rows + j with uv (i / (cols − 1), j / (rows − 1)), placed by `place`.
template <typename Place>
ZMesh BuildGrid(uint32_t cols, uint32_t rows, const char* builder, Place place)
{
    ZMesh mesh;
    if (!GridFits(cols, rows, builder))
        return mesh;
    mesh.mVertices.reserve(size_t(cols) * rows);
    for (uint32_t i = 0; i < cols; ++i)
        for (uint32_t j = 0; j < rows; ++j)
        {
            const float u = float(i) / float(cols - 1), v = float(j) / float(rows - 1);
            const vec3 p = place(u, v);
            mesh.mVertices.push_back(MakeVertex(p.x, p.y, p.z, u, v));
        }
    GridIndices(mesh, cols, rows);
    return mesh;
}

// The colour type's saturating interpolation: start + clamp01(end - start) × t, each step clamped.
vec4 SaturatingLerp(const vec4& start, const vec4& end, float t)
{
    // A channel can rise but not fall: 0.2 to 0.8 at t = 0.5 gives 0.5, while 1 to 0 stays at 1
    // because the negative difference clamps to 0.
    auto one = [t](float s, float e) { return Clamp01(s + Clamp01(Clamp01(e - s) * t)); };
    return vec4(one(start.x, end.x), one(start.y, end.y), one(start.z, end.z), one(start.w, end.w));
}
} // namespace

void ZMesh::Copy(const ZMesh& other)
{
    if (&other != this)
    {
        mVertices = other.mVertices;
        mIndices = other.mIndices;
    }
    mMode = other.mMode;
}

void ZMesh::Assign(ZMesh&& other)
{
    // Moving a vector onto itself could lose its contents, hence the test. Another mesh gives up
    // its arrays but keeps its mode.
    if (&other != this)
    {
        mVertices = std::move(other.mVertices);
        mIndices = std::move(other.mIndices);
    }
    mMode = other.mMode;
}

void ZMesh::Clear()
{
    mVertices.clear();
    mIndices.clear();
    mMode = Indexed;
}

uint32_t ZMesh::GetTriangleCount() const
{
    // Whole division drops an incomplete last triangle: 7 vertices count as 2.
    if (mMode == Triangles)
        return GetVertexCount() / 3;
    if (mMode == Indexed)
        return GetIndexCount() / 3;
    return 0;
}

void ZMesh::SetColor(const vec4& color)
{
    for (ZVertex& vertex : mVertices)
        vertex.mColor = color;
}

void ZMesh::Append(const ZMesh& other)
{
    if (other.mVertices.empty())
        return;
    const uint16_t base = static_cast<uint16_t>(mVertices.size());
    mVertices.insert(mVertices.end(), other.mVertices.begin(), other.mVertices.end());
    mIndices.reserve(mIndices.size() + other.mIndices.size());
    // Appended indices still count from the other mesh's first vertex. A quad added to a quad has
    // base 4, so 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    for (uint16_t index : other.mIndices)
        mIndices.push_back(static_cast<uint16_t>(index + base));
}

void ZMesh::MapUV(const ZRectF& uv)
{
    // The rectangle's second vector is read as the high uv corner, not as a size. With low 0.2 and
    // high 0.6, u = 0.5 becomes 0.4. The mapping starts from the present coordinates, so repeated
    // calls compound.
    const vec2& low = uv.mPosition;
    const vec2& high = uv.mSize;
    for (ZVertex& vertex : mVertices)
    {
        vertex.mTexCoord.x = low.x + (high.x - low.x) * vertex.mTexCoord.x;
        vertex.mTexCoord.y = low.y + (high.y - low.y) * vertex.mTexCoord.y;
    }
}

ZBoundingBox ZMesh::GetBounds() const
{
    ZBoundingBox box;
    if (mVertices.empty())
    {
        // An empty mesh gives an inverted box, minimum above maximum, which tells it apart from a
        // mesh with a single point.
        box.mMin = vec2(1.0f, 1.0f);
        box.mMax = vec2(-1.0f, -1.0f);
        return box;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    // Depth is ignored.
    const vec3& first = mVertices.front().mPosition;
    box = ZBoundingBox(vec2(first.x, first.y), vec2(first.x, first.y));
    for (const ZVertex& vertex : mVertices)
        box.Expand(vec2(vertex.mPosition.x, vertex.mPosition.y));
    return box;
}

void ZMesh::ForEachTriangle(const std::function<void(ZVertex&, ZVertex&, ZVertex&)>& visit)
{
    if (!visit)
        return;
    if (mMode == Triangles)
    {
        for (size_t i = 0; i + 2 < mVertices.size(); i += 3)
            visit(mVertices[i], mVertices[i + 1], mVertices[i + 2]);
    }
    else if (mMode == Indexed && !mIndices.empty() && mIndices.size() % 3 == 0)
    {
        // The visitor gets references to the stored vertices, so a shared vertex is visited once
        // per triangle: in a quad, vertices 0 and 2 come twice, and a change made in place is
        // applied twice. The visitor must not resize the vertex list, which would invalidate the
        // references.
        for (size_t i = 0; i + 2 < mIndices.size(); i += 3)
        {
            // Indices outside the vertex list are skipped rather than followed.
            const size_t a = mIndices[i], b = mIndices[i + 1], c = mIndices[i + 2];
            if (a < mVertices.size() && b < mVertices.size() && c < mVertices.size())
                visit(mVertices[a], mVertices[b], mVertices[c]);
        }
    }
}

std::vector<std::pair<uint16_t, uint16_t>> ZMesh::GetEdges() const
{
    std::vector<std::pair<uint16_t, uint16_t>> edges;
    auto add = [&edges](uint16_t a, uint16_t b) {
        // Direction does not matter when comparing, so an edge shared by two triangles is kept
        // once; a quad gives 5 edges, not 6. The search is linear, so the cost grows with the
        // square of the edge count.
        for (const auto& e : edges)
            if ((e.first == a && e.second == b) || (e.first == b && e.second == a))
                return;
        edges.emplace_back(a, b);
    };
    // Only the indices are read, whatever the mode, so a mesh without indices has no edges.
    for (size_t i = 0; i + 2 < mIndices.size(); i += 3)
    {
        add(mIndices[i], mIndices[i + 1]);
        add(mIndices[i + 1], mIndices[i + 2]);
        add(mIndices[i + 2], mIndices[i]);
    }
    return edges;
}

void ZMesh::Draw() const
{
    if (mVertices.empty())
        return;
    if (mMode == Triangles)
        gRender.DrawArrays(GL_TRIANGLES, mVertices.data(), static_cast<int>(mVertices.size()));
    else if (mMode == Indexed && !mIndices.empty())
        gRender.DrawElements(GL_TRIANGLES, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                             static_cast<int>(mIndices.size()));
}

ZMesh ZMesh::CreateQuad(const vec2& position, const vec2& size, const vec2& anchor)
{
    ZMesh mesh;
    // The anchor is the fraction of the size that lies before position. Position (10, 10), size
    // (4, 2) and anchor (0.5, 0.5) put the first corner at (8, 9).
    const float cx = position.x - size.x * anchor.x, cy = position.y - size.y * anchor.y;
    mesh.mVertices = {MakeVertex(cx, cy, 0, 0, 0), MakeVertex(cx, cy + size.y, 0, 0, 1),
                      MakeVertex(cx + size.x, cy + size.y, 0, 1, 1), MakeVertex(cx + size.x, cy, 0, 1, 0)};
    mesh.mIndices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

ZMesh ZMesh::CreateGrid(const vec2& position, const vec2& size, uint32_t cols, uint32_t rows, const vec2& anchor)
{
    return BuildGrid(cols, rows, "CreateGrid", [&](float u, float v) {
        return vec3(position.x - size.x * anchor.x + u * size.x, position.y - size.y * anchor.y + v * size.y, 0);
    });
}

ZMesh ZMesh::CreateGridXZ(const vec3& position, const vec2& size, uint32_t cols, uint32_t rows, const vec2& anchor)
{
    return BuildGrid(cols, rows, "CreateGridXZ", [&](float u, float v) {
        return vec3(position.x - size.x * anchor.x + u * size.x, position.y, v * size.y);
    });
}

ZMesh ZMesh::CreateEllipse(const vec2& position, const vec2& size, uint32_t segments, const vec2& anchor)
{
    ZMesh mesh;
    if (segments < 1 || segments + 1 > kMaxVertices)
        return mesh;
    // This is the centre of the anchored rectangle; with an anchor of 0.5 it falls on position
    // itself.
    const float cx = position.x + size.x / 2 - size.x * anchor.x;
    const float cy = position.y + size.y / 2 - size.y * anchor.y;
    mesh.mVertices.reserve(segments + 1);
    mesh.mVertices.push_back(MakeVertex(cx, cy, 0, 0, 0));
    for (uint32_t k = 1; k <= segments; ++k)
    {
        // Dividing by segments, not segments - 1, keeps the last rim vertex off the first. Four
        // segments give 0, 90, 180 and 270 degrees.
        const float theta = 2 * kPi * float(k - 1) / float(segments);
        mesh.mVertices.push_back(
            MakeVertex(cx + size.x / 2 * std::cos(theta), cy + size.y / 2 * std::sin(theta), 0, 0, 0));
    }
    for (uint32_t k = 2; k <= segments; ++k)
        for (uint32_t index : {0u, k - 1, k})
            mesh.mIndices.push_back(static_cast<uint16_t>(index));
    // The closing triangle joins the last rim vertex to vertex 1, since the rim's start is not
    // duplicated.
    for (uint32_t index : {0u, 1u, segments})
        mesh.mIndices.push_back(static_cast<uint16_t>(index));
    return mesh;
}

ZMesh ZMesh::CreateStrip(ZStripStyle& style, const vec3* points, uint32_t count)
{
    ZMesh mesh;
    // Each point becomes two vertices, so 32768 points is the most that fits. At least two are
    // needed for the division by count - 1 below.
    if (!points || count < 2 || uint64_t(count) * 2 > kMaxVertices)
        return mesh;
    mesh.ResizeVertices(size_t(count) * 2);
    vec2 direction(0.0f, 0.0f);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float t = float(i) / float(count - 1);
        // The last point has no successor and keeps the direction of the segment before it.
        if (i + 1 < count)
            direction = vec2(points[i].x - points[i + 1].x, points[i].y - points[i + 1].y);
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        // Coinciding neighbours have no direction; the zero normal avoids a division by zero and
        // pinches the strip to no width there. For points (0, 0) and (10, 0) with a half width of
        // 1, a lies at y = 1 and b at y = -1.
        const vec2 normal = length > 0 ? vec2(-direction.y / length, direction.x / length) : vec2(0.0f, 0.0f);
        const float half = (style.mStartWidth + t * (style.mEndWidth - style.mStartWidth)) / 2;
        const vec4 color = SaturatingLerp(style.mStartColor, style.mEndColor, t);
        ZVertex& a = mesh.mVertices[size_t(i) * 2];
        ZVertex& b = mesh.mVertices[size_t(i) * 2 + 1];
        a = MakeVertex(points[i].x - normal.x * half, points[i].y - normal.y * half, points[i].z, t, 1);
        b = MakeVertex(points[i].x + normal.x * half, points[i].y + normal.y * half, points[i].z, t, 0);
        a.mColor = color;
        b.mColor = color;
        // The caller's box grows by the centre line only, without the width, and is not reset
        // here, so it gathers every strip built with the same style.
        style.mBoundingBox.Expand(vec2(points[i].x, points[i].y));
    }
    style.mBoundingBox.Expand(vec2(points[count - 1].x, points[count - 1].y));
    mesh.mIndices.reserve(size_t(count - 1) * 6);
    // Each segment joins its own pair of vertices to the next pair: segment 0 uses 0, 1, 2 and 1,
    // 2, 3, and segment 1 starts at 2.
    for (uint32_t k = 0; k + 1 < count; ++k)
        for (uint32_t index : {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 1, 2 * k + 2, 2 * k + 3})
            mesh.mIndices.push_back(static_cast<uint16_t>(index));
    return mesh;
}
