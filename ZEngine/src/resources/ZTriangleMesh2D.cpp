/*
 * Registers the mesh's stored fields for reflection and merges meshes part by part into one shared
 * vertex and index list.
 */
#include "resources/ZTriangleMesh2D.h"

#include "core/RegisterType.h"

void ZTriangleMesh2D::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZTriangleMesh2D>()
        .AddConstructor<ZTriangleMesh2D, const ZTriangleMesh2D&>()
        .AddField("mVertices", &ZTriangleMesh2D::mVertices)
        .AddField("mIndices", &ZTriangleMesh2D::mIndices);
}

void AppendTriangleMesh(ZTriangleMesh2D& target, const ZTriangleMesh2D& part)
{
    // Taken before the insert grows the vertex list: with 4 vertices already in target, the part's
    // index 2 becomes 6.
    const size_t base = target.mVertices.size();
    target.mVertices.insert(target.mVertices.end(), part.mVertices.begin(), part.mVertices.end());
    target.mIndices.reserve(target.mIndices.size() + part.mIndices.size());
    for (uint16_t index : part.mIndices)
        target.mIndices.push_back(static_cast<uint16_t>(index + base));
    target.mPartTriangleCounts.push_back(static_cast<int32_t>(part.mIndices.size() / 3));
}
