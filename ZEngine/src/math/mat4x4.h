// mat4x4: the column-major 4x4 float matrix of transforms and projections, used with column vectors.
// The element of row r and column c is m[4c + r]; the translation lives in m[12], m[13], m[14].
#pragma once

#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

struct mat4x4
{
    float m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    mat4x4() = default;
    // Sixteen values in memory (column-major) order.
    mat4x4(const float (&values)[16]);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float At(int row, int column) const { return m[4 * column + row]; }

    // A <- B * A: the argument is applied after this matrix.
    mat4x4& operator*=(const mat4x4& b);
    bool operator==(const mat4x4& o) const
    {
        for (int i = 0; i < 16; ++i)
        {
            if (m[i] != o.m[i])
                return false;
        }
        return true;
    }
    bool operator!=(const mat4x4& o) const { return !(*this == o); }

    // In place: self <- Make...(...) * self.
    void Rotate(const vec3& axis, float degrees);
    void Scale(float x, float y, float z);
    void Translate(float x, float y, float z);

    // Adjugate over the determinant; a singular matrix (determinant exactly 0) gives the identity.
    mat4x4 Inverse() const;
    mat4x4 Transposed() const;

    // The point (w = 1) and the direction (w = 0) transformed as column vectors; no division by w.
    vec3 TransformPoint(const vec3& p) const;
    vec2 TransformPoint(const vec2& p) const;
    vec3 TransformDirection(const vec3& d) const;
    vec4 Transform(const vec4& v) const;

    static mat4x4 MakeRotation(const vec3& axis, float degrees);
    static mat4x4 MakeScale(float x, float y, float z);
    static mat4x4 MakeTranslation(float x, float y, float z);
    // GL conventions: clip z from -1 (near) to 1 (far).
    static mat4x4 MakeOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    static mat4x4 MakePerspective(float fovYDegrees, float aspect, float zNear, float zFar);

    static const mat4x4 Identity;
};

// The plain product a * b: a point transformed by the result is transformed by b first, then by a.
inline mat4x4 operator*(const mat4x4& a, const mat4x4& b)
{
    // Each element sums its four products in the order k = 0..3, a whole column at a time.
    mat4x4 r;
    for (int c = 0; c < 4; ++c)
    {
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4; ++k)
        {
            const float factor = b.m[4 * c + k];
            for (int row = 0; row < 4; ++row)
                sum[row] += a.m[4 * k + row] * factor;
        }
        for (int row = 0; row < 4; ++row)
            r.m[4 * c + row] = sum[row];
    }
    return r;
}
vec4 operator*(const mat4x4& a, const vec4& v);
