/*
 * Implements the arithmetic behind transforms and projections. The Make functions start from an
 * identity matrix and overwrite the elements they need; Rotate, Scale and Translate multiply such
 * a matrix onto the left of the current one, so successive calls act on a point in the order they
 * are written. The point and direction helpers all end in Transform, differing in the w they
 * supply, and discard the resulting w.
 */
#include "math/mat4x4.h"

#include <cmath>

namespace
{
// The engine's degree-to-radian constant: the float one step below pi.
constexpr float kDegreesToRadians = 3.1415925f / 180.0f;
}

// The default member initialisers supply the identity values.
const mat4x4 mat4x4::Identity;

mat4x4::mat4x4(const float (&values)[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

vec4 operator*(const mat4x4& a, const vec4& v)
{
    return a.Transform(v);
}

// The product is completed in a separate matrix before the assignment, so b may be this same
// matrix.
mat4x4& mat4x4::operator*=(const mat4x4& b)
{
    *this = b * *this;
    return *this;
}

void mat4x4::Rotate(const vec3& axis, float degrees)
{
    *this = MakeRotation(axis, degrees) * *this;
}

void mat4x4::Scale(float x, float y, float z)
{
    *this = MakeScale(x, y, z) * *this;
}

// Order matters: Scale by 2 then Translate by 10 takes x = 1 to 12, while the reverse order gives
// 22.
void mat4x4::Translate(float x, float y, float z)
{
    *this = MakeTranslation(x, y, z) * *this;
}

mat4x4 mat4x4::Inverse() const
{
    // Lets the formulas below use row, column order although storage is column-major.
    auto a = [this](int row, int column) { return m[4 * column + row]; };

    // 2x2 minors of the upper row pair (s) and of the lower row pair (c).
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);

    // c and s minors with the same number use the same pair of columns, so c5 and s5 both take
    // columns 2 and 3.
    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);

    // Expansion along the upper two rows: each s minor meets the c minor of the two remaining
    // columns, so their numbers add up to 5.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero is caught; a tiny determinant goes on and yields very large elements.
    if (det == 0.0f)
        return mat4x4();
    const float inv = 1.0f / det;

    float b[4][4];
    // For a diagonal matrix 2, 4, 5, 1: s0 = 8, c5 = 5, det = 40, and this element is 4 * 5 / 40 =
    // 0.5.
    b[0][0] = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv;
    b[0][1] = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv;
    b[0][2] = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv;
    b[0][3] = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv;

    b[1][0] = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv;
    b[1][1] = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv;
    b[1][2] = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv;
    b[1][3] = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv;

    b[2][0] = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv;
    b[2][1] = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv;
    b[2][2] = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv;
    b[2][3] = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv;

    b[3][0] = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv;
    b[3][1] = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv;
    b[3][2] = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv;
    b[3][3] = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv;

    mat4x4 r;
    for (int row = 0; row < 4; ++row)
    {
        // b is indexed by row first, so it has to be rearranged into column-major storage.
        for (int column = 0; column < 4; ++column)
            r.m[4 * column + row] = b[row][column];
    }
    return r;
}

mat4x4 mat4x4::Transposed() const
{
    mat4x4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            r.m[4 * column + row] = m[4 * row + column];
    }
    return r;
}

vec4 mat4x4::Transform(const vec4& v) const
{
    return { m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
             m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
             m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
             m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w };
}

vec3 mat4x4::TransformPoint(const vec3& p) const
{
    return Transform(vec4(p, 1.0f)).XYZ();
}

vec2 mat4x4::TransformPoint(const vec2& p) const
{
    // With z = 0 the third column has no effect, and the resulting z is dropped.
    return TransformPoint(vec3(p.x, p.y, 0.0f)).XY();
}

vec3 mat4x4::TransformDirection(const vec3& d) const
{
    // w = 0 cancels m[12] to m[14], so translation leaves directions unchanged.
    return Transform(vec4(d, 0.0f)).XYZ();
}

mat4x4 mat4x4::MakeRotation(const vec3& axis, float degrees)
{
    // The axis must already have unit length, as it is not normalised here; any other length
    // distorts the result. 90 degrees about (0, 0, 1) gives m[1] near 1 and m[4] near -1, turning
    // (1, 0) into (0, 1).
    const float theta = degrees * kDegreesToRadians;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;

    mat4x4 r;
    r.m[0] = c + t * x * x;
    r.m[1] = t * x * y + s * z;
    r.m[2] = t * x * z - s * y;
    r.m[3] = 0.0f;
    r.m[4] = t * x * y - s * z;
    r.m[5] = c + t * y * y;
    r.m[6] = t * y * z + s * x;
    r.m[7] = 0.0f;
    r.m[8] = t * x * z + s * y;
    r.m[9] = t * y * z - s * x;
    r.m[10] = c + t * z * z;
    r.m[11] = 0.0f;
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    r.m[15] = 1.0f;
    return r;
}

mat4x4 mat4x4::MakeScale(float x, float y, float z)
{
    mat4x4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

mat4x4 mat4x4::MakeTranslation(float x, float y, float z)
{
    mat4x4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

mat4x4 mat4x4::MakeOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    mat4x4 r;
    // Opposite planes must differ, or these divisions are by zero. With left 0 and right 800, m[0]
    // is 0.0025 and m[12] is -1, so x = 800 lands on 1.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    // Negative because the view looks down -z: zNear and zFar are distances, and z = -zNear maps
    // to -1.
    r.m[10] = -2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

mat4x4 mat4x4::MakePerspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fovYDegrees * kDegreesToRadians * 0.5f);
    mat4x4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (zFar + zNear) / (zNear - zFar);
    // Makes clip w equal to -z, so the later division by w shrinks distant points.
    r.m[11] = -1.0f;
    // With zNear 1 and zFar 3, m[10] = -2 and m[14] = -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1.
    r.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    // Clears the 1 left by the identity, which would otherwise be added to clip w.
    r.m[15] = 0.0f;
    return r;
}
