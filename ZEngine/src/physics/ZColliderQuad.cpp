/*
 * Keeps a four-corner outline in step with the node's size. SetSize stores a changed size, then
 * RebuildPolygon refills the corners from it and notifies the polygon's subscribers.
 */
#include "physics/ZColliderQuad.h"

#include "core/RegisterType.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZColliderQuad>("ZColliderQuad", &ZColliderQuad::Reflect);
    return true;
}();
} // namespace

ZColliderQuad::ZColliderQuad(const vec2& size, const vec3& position)
{
    Setup(size, position);
    SetName("newColliderQuad");
}

ZColliderQuad::ZColliderQuad(const std::string& name) : ZIndexedPolygonColliderBase(name) {}

ZMetaData* ZColliderQuad::GetMetaData() const
{
    return ::GetMetaData<ZColliderQuad>();
}

void ZColliderQuad::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZIndexedPolygonColliderBase, ZColliderQuad>().AddConstructor<ZColliderQuad>();
}

void ZColliderQuad::AddCorners(const vec2& size)
{
    // Clockwise from the top-left corner, y up: size (4, 2) gives (0, 0), (4, 0), (4, -2), (0,
    // -2).
    mPolygon->AddVertex(vec2(0.0f, 0.0f));
    mPolygon->AddVertex(vec2(size.x, 0.0f));
    mPolygon->AddVertex(vec2(size.x, -size.y));
    mPolygon->AddVertex(vec2(0.0f, -size.y));
}

void ZColliderQuad::Setup(const vec2& size, const vec3& position)
{
    mPolygon->Clear();
    // Added before SetSize, which skips the rebuild when the node already has this size.
    AddCorners(size);
    SetPosition(position);
    SetSize(size);
}

void ZColliderQuad::SetSize(const vec2& size)
{
    if (IsSameSize(size))
        return;
    ZNode2D::SetSize(size);
    RebuildPolygon();
}

void ZColliderQuad::RebuildPolygon()
{
    mPolygon->Clear();
    AddCorners(GetSize());
    EmitPolygonChanged();
}
