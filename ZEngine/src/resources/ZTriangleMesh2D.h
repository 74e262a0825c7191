// ZTriangleMesh2D: the polygon mesh of one atlas frame, in pixels of the source image (top-left
// origin, y down). A plain value; only the vertices and indices are stored in atlas files.
#pragma once

#include "math/vec2.h"

#include <cstdint>
#include <vector>

class ZMetaData;

class ZTriangleMesh2D
{
public:
    static void Reflect(ZMetaData& meta);

    std::vector<vec2> mVertices;
    // Three indices into mVertices per triangle.
    std::vector<uint16_t> mIndices;
    // The outline points of every part, appended part after part (not stored).
    std::vector<vec2> mContourPoints;
    // Triangles of each part, in the order the parts were appended (not stored).
    std::vector<int32_t> mPartTriangleCounts;
};

// Merges one part's mesh into target: its vertices appended, its indices moved past the vertices target
// had (kept to 16 bits) and its triangle count recorded. The contour points are left alone.
void AppendTriangleMesh(ZTriangleMesh2D& target, const ZTriangleMesh2D& part);
