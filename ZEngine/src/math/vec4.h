// vec4: four floats (homogeneous points, rectangles handed to GL, quaternions stored {w, x, y, z}).
#pragma once

#include "math/vec2.h"
#include "math/vec3.h"

// Holds four floats and treats w like the other components in its arithmetic, so adding two points
// with w = 1 gives w = 2. The meaning of w is up to the caller: mat4x4 passes 1 for points and 0
// for directions.
struct vec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr vec4() = default;
    // Fills w as well, whereas the default constructor leaves it 0.
    constexpr explicit vec4(float v) : x(v), y(v), z(v), w(v) {}
    constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr vec4(const vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Drops w without dividing by it.
    vec3 XYZ() const { return { x, y, z }; }

    vec4 operator+(const vec4& o) const { return { x + o.x, y + o.y, z + o.z, w + o.w }; }
    vec4 operator-(const vec4& o) const { return { x - o.x, y - o.y, z - o.z, w - o.w }; }
    vec4 operator*(float f) const { return { x * f, y * f, z * f, w * f }; }
    vec4 operator/(float f) const { return { x / f, y / f, z / f, w / f }; }

    bool operator==(const vec4& o) const
    {
        return RelativelyEqual(x, o.x) && RelativelyEqual(y, o.y) && RelativelyEqual(z, o.z) && RelativelyEqual(w, o.w);
    }
    bool operator!=(const vec4& o) const { return !(*this == o); }
};
