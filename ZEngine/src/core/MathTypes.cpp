// Registration of the math value types with the type registry, so that they can be boxed, written
// to object JSON and edited in property grids. The types themselves know nothing of the registry;
// their script bindings live in the script area.
#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "math/ZColor.h"
#include "math/ZInterval.h"
#include "math/ZRectF.h"
#include "math/ZRectI.h"
#include "math/vec2.h"
#include "math/vec2i.h"
#include "math/vec3.h"

namespace
{
// Registered below as the "(cast)" method of vec2. The pointer is dereferenced unchecked, so it
// must point to a live vec2.
std::string Vec2ToString(vec2* v)
{
    return ToString<vec2>(*v);
}

std::string Vec3ToString(vec3* v)
{
    return ToString<vec3>(*v);
}

// Object JSON uses these strings as member keys. If "x" were renamed here, the reader would skip
// an "x" in a saved document as an unknown member and leave the field as CreateInstance made it.
void ReflectVec2(ZMetaData& meta)
{
    meta.AddConstructor<vec2>()
        .AddConstructor<vec2, const vec2&>()
        .AddStaticMethod("(cast)", &Vec2ToString)
        .AddField("x", &vec2::x)
        .AddField("y", &vec2::y)
        .AddMethod("Length", &vec2::Length)
        .AddMethod("LengthSq", &vec2::LengthSq)
        .AddMethod("NormalizeSelf", &vec2::NormalizeSelf)
        .AddMethod("Normalize", &vec2::Normalize);
}

// vec3::Set is overloaded, so each static_cast picks the overload whose address is taken. Both are
// added under the one name "Set", one taking three floats and one taking a single float.
void ReflectVec3(ZMetaData& meta)
{
    meta.AddConstructor<vec3>()
        .AddConstructor<vec3, const vec3&>()
        .AddStaticMethod("(cast)", &Vec3ToString)
        .AddField("x", &vec3::x)
        .AddField("y", &vec3::y)
        .AddField("z", &vec3::z)
        .AddMethod("Length", &vec3::Length)
        .AddMethod("LengthSq", &vec3::LengthSq)
        .AddMethod("Inverse", &vec3::Inverse)
        .AddMethod("NormalizeSelf", &vec3::NormalizeSelf)
        .AddMethod("Normalize", &vec3::Normalize)
        .AddMethod("Set", static_cast<void (vec3::*)(float, float, float)>(&vec3::Set))
        .AddMethod("Set", static_cast<void (vec3::*)(float)>(&vec3::Set));
}

// &vec2i::Set works without a cast only while vec2i has a single Set; a second overload would need
// the static_cast used for vec3.
void ReflectVec2i(ZMetaData& meta)
{
    meta.AddConstructor<vec2i>()
        .AddConstructor<vec2i, const vec2i&>()
        .AddField("x", &vec2i::x)
        .AddField("y", &vec2i::y)
        .AddMethod("Set", &vec2i::Set);
}

// Values pass through the getters and setters, not a field's address. The JSON reader assigns
// members in document order, so either setter may run first.
void ReflectRectI(ZMetaData& meta)
{
    meta.AddConstructor<ZRectI>()
        .AddConstructor<ZRectI, const ZRectI&>()
        .AddProperty("Position", &ZRectI::GetPosition, &ZRectI::SetPosition)
        .AddProperty("Size", &ZRectI::GetSize, &ZRectI::SetSize);
}

std::string ColorToString(ZColor* color)
{
    return ToString<ZColor>(*color);
}

std::string IntervalToString(ZInterval* interval)
{
    return ToString<ZInterval>(*interval);
}

void ReflectColor(ZMetaData& meta)
{
    meta.AddConstructor<ZColor>()
        .AddConstructor<ZColor, const ZColor&>()
        .AddField("r", &ZColor::r)
        .AddField("g", &ZColor::g)
        .AddField("b", &ZColor::b)
        .AddField("a", &ZColor::a)
        .AddMethod("Set", &ZColor::Set)
        .AddStaticMethod("(cast)", &ColorToString);
}

void ReflectInterval(ZMetaData& meta)
{
    meta.AddConstructor<ZInterval>()
        .AddConstructor<ZInterval, const ZInterval&>()
        .AddField("mMin", &ZInterval::mMin)
        .AddField("mMax", &ZInterval::mMax)
        .AddStaticMethod("(cast)", &IntervalToString);
}

void ReflectRectF(ZMetaData& meta)
{
    meta.AddConstructor<ZRectF>()
        .AddConstructor<ZRectF, const ZRectF&>()
        .AddProperty("Position", &ZRectF::Position, &ZRectF::SetPosition)
        .AddProperty("Size", &ZRectF::Size, &ZRectF::SetSize);
}

// The registrations run when this constant is initialised; the returned true only gives it a
// value. The reader looks types up by a document's "Type" text, so renaming a type here cuts off
// documents saved under the old name.
const bool sMathTypesRegistered = [] {
    RegisterType<vec2>("vec2", &ReflectVec2);
    RegisterType<vec3>("vec3", &ReflectVec3);
    RegisterType<vec2i>("vec2i", &ReflectVec2i);
    RegisterType<ZRectI>("ZRectI", &ReflectRectI);
    RegisterType<ZRectF>("ZRectF", &ReflectRectF);
    RegisterType<ZColor>("ZColor", &ReflectColor);
    RegisterType<ZInterval>("ZInterval", &ReflectInterval);
    return true;
}();
} // namespace
