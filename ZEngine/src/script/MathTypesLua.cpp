#include "script/MathTypesLua.h"

#include "core/RegisterType.h"
#include "math/ZColor.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec3.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sMathOperations = [] {
    ZLuaFillValueOperations<vec2>();
    ZLuaFillValueOperations<vec3>();
    ZLuaFillValueOperations<ZColor>();
    ZLuaFillValueOperations<ZRectF>();
    return true;
}();

// The vectors and the colour name their bindings as their own "RegisterTypeLua". The rectangle has
// none of its own: its usertype, made of two vec2 values, comes with vec2's.
const bool sVec2Bound = ZLuaBindType<vec2>(&RegisterVec2Lua);
const bool sVec3Bound = ZLuaBindType<vec3>(&RegisterVec3Lua);
const bool sColorBound = ZLuaBindType<ZColor>(&RegisterColorLua);

// The arithmetic metamethods take the vector on the left and a number on the right; a number on
// the left fails the argument check and raises an error in the script.
template <typename V>
void AddArithmetic(ZLuaClass<V>& type)
{
    type.Meta("__add", [](const V& a, const V& b) { return a + b; })
        .Meta("__sub", [](const V& a, const V& b) { return a - b; })
        .Meta("__eq", [](const V& a, const V& b) { return a == b; })
        .Meta("__mul", [](const V& v, float f) { return v * f; })
        .Meta("__div", [](const V& v, float f) { return v / f; });
}
} // namespace

void RegisterVec2Lua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<vec2> v2(state->GetLuaState(), "vec2");
    v2.Constructors<ZLuaCtor<>, ZLuaCtor<float>, ZLuaCtor<float, float>>()
        .Field("x", &vec2::x)
        .Field("y", &vec2::y)
        .Method("Length", &vec2::Length)
        .Method("LengthSq", &vec2::LengthSq)
        .Method("NormalizeSelf", &vec2::NormalizeSelf)
        .Method("Normalize", &vec2::Normalize);
    AddArithmetic(v2);
    RegisterRectFLua(state);
}

void RegisterVec3Lua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<vec3> v3(state->GetLuaState(), "vec3");
    v3.Constructors<ZLuaCtor<>, ZLuaCtor<float>, ZLuaCtor<float, float>, ZLuaCtor<float, float, float>>()
        .Field("x", &vec3::x)
        .Field("y", &vec3::y)
        .Field("z", &vec3::z)
        .Method("Length", &vec3::Length)
        .Method("LengthSq", &vec3::LengthSq)
        .Method("NormalizeSelf", &vec3::NormalizeSelf)
        .Method("Normalize", &vec3::Normalize);
    AddArithmetic(v3);
}

void RegisterColorLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZColor>(state->GetLuaState(), "ZColor")
        .Constructors<ZLuaCtor<>>()
        .Field("r", &ZColor::r)
        .Field("g", &ZColor::g)
        .Field("b", &ZColor::b)
        .Field("a", &ZColor::a)
        .Method("Set", &ZColor::Set)
        .Meta("__eq", [](const ZColor& a, const ZColor& b) { return a == b; });
}

void RegisterRectFLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZRectF>(state->GetLuaState(), "ZRectF")
        .Constructors<ZLuaCtor<>>()
        .Method("Position", [](const ZRectF& r) { return r.Position(); })
        .Method("Size", [](const ZRectF& r) { return r.Size(); })
        .Meta("__eq", [](const ZRectF& a, const ZRectF& b) { return a == b; });
}
