/*
 * Resizes a free outline by scaling its vertices, and draws it through the node's world matrix.
 * With vertices present, the new size is not stored directly: the inherited RebuildPolygon derives
 * it from the scaled outline.
 */
#include "physics/ZColliderShape.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZColliderShape>("ZColliderShape", &ZColliderShape::Reflect);
    return true;
}();
} // namespace

ZColliderShape::ZColliderShape(const std::string& name) : ZIndexedPolygonColliderBase(name) {}

ZMetaData* ZColliderShape::GetMetaData() const
{
    return ::GetMetaData<ZColliderShape>();
}

void ZColliderShape::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZIndexedPolygonColliderBase, ZColliderShape>().AddConstructor<ZColliderShape>();
}

void ZColliderShape::SetSize(const vec2& size)
{
    if (IsSameSize(size))
        return;
    // No vertices to scale or fit to, so the size is simply stored.
    if (mPolygon->GetVerticesCount() == 0)
    {
        ZNode2D::SetSize(size);
        return;
    }
    const vec2 current = GetSize();
    // From (2, 4) to (4, 2) the factors are 2 and 0.5, so vertex (1, -4) becomes (2, -2).
    const float sx = current.x != 0.0f ? size.x / current.x : 1.0f;
    const float sy = current.y != 0.0f ? size.y / current.y : 1.0f;
    for (int i = 0; i < mPolygon->GetVerticesCount(); ++i)
    {
        const vec2 v = mPolygon->GetVertex(i);
        mPolygon->SetVertex(i, vec2(v.x * sx, v.y * sy));
    }
    RebuildPolygon();
}

void ZColliderShape::DrawDebug()
{
    UpdateMatrixIfNeeded();
    // Saved and put back so that later drawing keeps its own model matrix.
    const mat4x4 saved = gRender.GetMatrix(ZMatrixType::Model);
    gRender.SetMatrix(ZMatrixType::Model, GetWorldMatrix());
    mPolygon->DrawDebug();
    gRender.SetMatrix(ZMatrixType::Model, saved);
}
