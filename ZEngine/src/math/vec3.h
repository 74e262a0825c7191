// vec3: the 3D float vector of node positions and of the camera's and renderer's points. A plain value.
#pragma once

#include "math/vec2.h"

#include <cmath>

// Provides three-component arithmetic, products and normalising. Binary operators, Normalize and
// Inverse return new values, while the compound operators, Set and NormalizeSelf change the vector
// in place. Equality is approximate and relies on RelativelyEqual from vec2.h, so two vectors that
// compare equal may still differ in their bits.
struct vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr vec3() = default;
    constexpr explicit vec3(float v) : x(v), y(v), z(v) {}
    constexpr vec3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit vec3(const vec2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSq() const { return x * x + y * y + z * z; }

    void NormalizeSelf()
    {
        const float length = Length();
        // A zero vector gets scale 0 and stays zero instead of being divided by its length.
        const float scale = length != 0.0f ? 1.0f / length : 0.0f;
        x *= scale;
        y *= scale;
        z *= scale;
    }

    vec3 Normalize() const
    {
        vec3 copy = *this;
        copy.NormalizeSelf();
        return copy;
    }

    // Negates each component, as unary minus does; these are not reciprocals.
    vec3 Inverse() const { return { -x, -y, -z }; }

    void Set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    void Set(float v) { x = y = z = v; }

    float Dot(const vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Not commutative: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the operands flips
    // the sign.
    vec3 Cross(const vec3& o) const { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
    vec2 XY() const { return { x, y }; }

    vec3 operator+(const vec3& o) const { return { x + o.x, y + o.y, z + o.z }; }
    vec3 operator-(const vec3& o) const { return { x - o.x, y - o.y, z - o.z }; }
    vec3 operator-() const { return { -x, -y, -z }; }
    vec3 operator*(float f) const { return { x * f, y * f, z * f }; }
    vec3 operator/(float f) const { return { x / f, y / f, z / f }; }
    vec3& operator+=(const vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    vec3& operator-=(const vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

    bool operator==(const vec3& o) const
    {
        // The tolerance follows each component of o separately: 1000.0005 matches 1000, but
        // against 0 the difference must stay below 1e-6.
        return RelativelyEqual(x, o.x) && RelativelyEqual(y, o.y) && RelativelyEqual(z, o.z);
    }
    bool operator!=(const vec3& o) const { return !(*this == o); }
};
