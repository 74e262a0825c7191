// Printers for the math value types, so that a failing expectation shows the values it compared.
#pragma once

#include "math/ZColor.h"
#include "math/ZRectF.h"
#include "math/mat4x4.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const vec2& v)
{
    return out << "vec2(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const vec3& v)
{
    return out << "vec3(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const ZColor& c)
{
    return out << "ZColor(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline std::ostream& operator<<(std::ostream& out, const ZRectF& r)
{
    return out << "ZRectF(" << r.mPosition.x << ", " << r.mPosition.y << ", " << r.mSize.x << ", " << r.mSize.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const mat4x4& m)
{
    out << "mat4x4(";
    for (int i = 0; i < 16; ++i)
        out << m.m[i] << (i < 15 ? ", " : ")");
    return out;
}
