#include "physics/ZCollider2D.h"

#include "core/RegisterType.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZCollider2D>("ZCollider2D", &ZCollider2D::Reflect);
    RegisterType<ZIndexedPolygonColliderBase>("ZIndexedPolygonColliderBase", &ZIndexedPolygonColliderBase::Reflect);
    return true;
}();
} // namespace

ZCollider2D::ZCollider2D()
{
    SetName("NewCollider2D");
}

ZMetaData* ZCollider2D::GetMetaData() const
{
    return ::GetMetaData<ZCollider2D>();
}

void ZCollider2D::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZCollider2D>().AddConstructor<ZCollider2D>();
}

ZIndexedPolygonColliderBase::ZIndexedPolygonColliderBase() : mPolygon(new ZIndexedPolygon())
{
    SetName("newCollider2D");
}

ZMetaData* ZIndexedPolygonColliderBase::GetMetaData() const
{
    return ::GetMetaData<ZIndexedPolygonColliderBase>();
}

void ZIndexedPolygonColliderBase::Reflect(ZMetaData& meta)
{
    using C = ZIndexedPolygonColliderBase;
    meta.AddBase<ZCollider2D, C>()
        .AddConstructor<C>()
        .AddField("Polygon", &C::mPolygon);
}
