// ZMesh: the plain triangle geometry every drawable hands to the renderer: ZVertex records and, for indexed
// meshes, 16-bit indices. A value type without virtual operations, with builders for quads, grids,
// ellipses and tapering strips.
#pragma once

#include "math/ZBoundingBox.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "render/ZVertex.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The look of a strip built by ZMesh::CreateStrip; the bounding box grows by every point of the strip.
struct ZStripStyle
{
    ZBoundingBox mBoundingBox;
    vec4 mStartColor{1.0f, 1.0f, 1.0f, 1.0f};
    vec4 mEndColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mStartWidth = 1.0f;
    float mEndWidth = 1.0f;
};

class ZMesh
{
public:
    enum Mode : int32_t
    {
        Indexed = 0,
        Triangles = 1,
    };

    ZMesh() = default;
    ZMesh(const ZMesh& other) { Copy(other); }
    ZMesh(ZMesh&& other) noexcept { Assign(std::move(other)); }
    ZMesh& operator=(const ZMesh& other)
    {
        Copy(other);
        return *this;
    }
    ZMesh& operator=(ZMesh&& other) noexcept
    {
        Assign(std::move(other));
        return *this;
    }

    void Copy(const ZMesh& other);
    void Assign(ZMesh&& other);

    void SetMode(int32_t mode) { mMode = mode; }
    int32_t GetMode() const { return mMode; }
    // Empties both lists (their capacity is kept) and sets mode 0.
    void Clear();

    void ResizeVertices(size_t count) { mVertices.resize(count); }
    void ResizeIndices(size_t count) { mIndices.resize(count, 0); }
    void AddVertex(const ZVertex& vertex) { mVertices.push_back(vertex); }
    void AddIndex(uint16_t index) { mIndices.push_back(index); }

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(mVertices.size()); }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(mIndices.size()); }
    // No bounds checks: callers stay inside the lists.
    ZVertex* GetVertex(size_t i) { return &mVertices[i]; }
    const ZVertex* GetVertex(size_t i) const { return &mVertices[i]; }
    uint16_t* GetIndex(size_t i) { return &mIndices[i]; }
    std::vector<ZVertex>& GetVertices() { return mVertices; }
    const std::vector<ZVertex>& GetVertices() const { return mVertices; }
    std::vector<uint16_t>& GetIndices() { return mIndices; }
    const std::vector<uint16_t>& GetIndices() const { return mIndices; }

    uint32_t GetTriangleCount() const;
    void SetColor(const vec4& color);
    // Appends the other mesh's vertices and its indices moved past this mesh's vertices (16-bit).
    void Append(const ZMesh& other);
    // Maps texture coordinates 0..1 into the rectangle, whose size field holds its upper corner.
    void MapUV(const ZRectF& uv);
    // Over x and y; the empty box (1, 1)-(-1, -1) for a mesh without vertices.
    ZBoundingBox GetBounds() const;
    void ForEachTriangle(const std::function<void(ZVertex&, ZVertex&, ZVertex&)>& visit);
    std::vector<std::pair<uint16_t, uint16_t>> GetEdges() const;
    void Draw() const;

    static ZMesh CreateQuad(const vec2& position, const vec2& size, const vec2& anchor);
    static ZMesh CreateGrid(const vec2& position, const vec2& size, uint32_t cols, uint32_t rows, const vec2& anchor);
    static ZMesh CreateGridXZ(const vec3& position, const vec2& size, uint32_t cols, uint32_t rows,
                              const vec2& anchor);
    static ZMesh CreateEllipse(const vec2& position, const vec2& size, uint32_t segments, const vec2& anchor);
    static ZMesh CreateStrip(ZStripStyle& style, const vec3* points, uint32_t count);

    int32_t mMode = Indexed;
    std::vector<ZVertex> mVertices;
    std::vector<uint16_t> mIndices;
};
