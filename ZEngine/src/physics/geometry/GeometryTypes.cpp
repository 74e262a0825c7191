// Registration of the geometry value types with the type registry, so that they can be boxed,
// written to object JSON and edited in property grids. Their script bindings live in the script area.
#include "core/RegisterType.h"
#include "physics/geometry/ZRectF.h"
#include "physics/geometry/ZRectI.h"
#include "physics/geometry/vec2.h"
#include "physics/geometry/vec2i.h"
#include "physics/geometry/vec3.h"

namespace
{
void ReflectVec2(ZMetaData& meta)
{
    meta.AddConstructor<vec2>()
        .AddConstructor<vec2, const vec2&>()
        .AddField("x", &vec2::x)
        .AddField("y", &vec2::y);
}

void ReflectVec3(ZMetaData& meta)
{
    meta.AddConstructor<vec3>()
        .AddConstructor<vec3, const vec3&>()
        .AddField("x", &vec3::x)
        .AddField("y", &vec3::y)
        .AddField("z", &vec3::z);
}

void ReflectVec2i(ZMetaData& meta)
{
    meta.AddConstructor<vec2i>()
        .AddConstructor<vec2i, const vec2i&>()
        .AddField("x", &vec2i::x)
        .AddField("y", &vec2i::y);
}

void ReflectRectI(ZMetaData& meta)
{
    meta.AddConstructor<ZRectI>()
        .AddConstructor<ZRectI, const ZRectI&>()
        .AddProperty("Position", &ZRectI::GetPosition, &ZRectI::SetPosition)
        .AddProperty("Size", &ZRectI::GetSize, &ZRectI::SetSize);
}

void ReflectRectF(ZMetaData& meta)
{
    meta.AddConstructor<ZRectF>()
        .AddConstructor<ZRectF, const ZRectF&>()
        .AddProperty("Position", &ZRectF::Position, &ZRectF::SetPosition)
        .AddProperty("Size", &ZRectF::Size, &ZRectF::SetSize);
}

const bool sGeometryRegistered = [] {
    RegisterType<vec2>("vec2", &ReflectVec2);
    RegisterType<vec3>("vec3", &ReflectVec3);
    RegisterType<vec2i>("vec2i", &ReflectVec2i);
    RegisterType<ZRectI>("ZRectI", &ReflectRectI);
    RegisterType<ZRectF>("ZRectF", &ReflectRectF);
    return true;
}();
} // namespace
