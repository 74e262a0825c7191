// vec2: the engine's 2D float vector (positions, sizes, directions). A plain value.
#pragma once

#include <cmath>

struct vec2i;

// Relative comparison used by the vector, colour and rectangle equalities: the tolerance is taken
// relative to the right operand (absolute when that operand is 0), so the test is not symmetric.
inline bool RelativelyEqual(float a, float b)
{
    const float scale = (b == 0.0f) ? 1.0f : b;
    return std::fabs((a - b) / scale) < 1e-6f;
}

// Limits a colour channel or a blend factor to [0, 1]; NaN passes through.
inline float Clamp01(float v)
{
    if (v > 1.0f)
        return 1.0f;
    if (v <= 0.0f)
        return 0.0f;
    return v;
}

struct vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr vec2() = default;
    constexpr explicit vec2(float v) : x(v), y(v) {}
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
    explicit vec2(const vec2i& v);

    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSq() const { return x * x + y * y; }

    // Returns the length before normalising; the zero vector stays zero.
    float NormalizeSelf()
    {
        const float length = Length();
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        x *= scale;
        y *= scale;
        return length;
    }

    vec2 Normalize() const
    {
        vec2 copy = *this;
        copy.NormalizeSelf();
        return copy;
    }

    float Dot(const vec2& o) const { return x * o.x + y * o.y; }

    vec2 operator+(const vec2& o) const { return { x + o.x, y + o.y }; }
    vec2 operator-(const vec2& o) const { return { x - o.x, y - o.y }; }
    vec2 operator-() const { return { -x, -y }; }
    vec2 operator*(float f) const { return { x * f, y * f }; }
    vec2 operator/(float f) const { return { x / f, y / f }; }
    vec2& operator+=(const vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    vec2& operator-=(const vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    vec2& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }

    bool operator==(const vec2& o) const { return RelativelyEqual(x, o.x) && RelativelyEqual(y, o.y); }
    bool operator!=(const vec2& o) const { return !(*this == o); }

    static const vec2 Zero;
    static const vec2 One;
};
