/*
 * Converts rotations between quaternion and column-major matrix form, and carries points between
 * model space and window coordinates. The two conversions share one element layout, so a unit
 * quaternion survives the round trip up to sign and rounding. Project divides by clip w and then
 * scales to the viewport; Unproject undoes those steps with the inverse of a matrix that the
 * caller has already combined.
 */
#include "math/ZQuaternion.h"

#include <cmath>

mat4x4 QuaternionToMatrix(const ZQuaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    mat4x4 m;
    m[0] = 1.0f - 2.0f * (yy + zz);
    m[1] = 2.0f * (xy + wz);
    m[2] = 2.0f * (xz - wy);
    m[4] = 2.0f * (xy - wz);
    m[5] = 1.0f - 2.0f * (xx + zz);
    m[6] = 2.0f * (yz + wx);
    m[8] = 2.0f * (xz + wy);
    m[9] = 2.0f * (yz - wx);
    m[10] = 1.0f - 2.0f * (xx + yy);
    return m;
}

ZQuaternion QuaternionFromMatrix(const mat4x4& m)
{
    // Row r, column c is m[4c + r].
    const float m00 = m[0], m11 = m[5], m22 = m[10];
    const float trace = m00 + m11 + m22;
    ZQuaternion q;
    if (trace > 0.0f)
    {
        // For a unit quaternion trace + 1 is 4w², so s is 4w and above 2 in this branch, which
        // keeps the divisions well conditioned. The identity has trace 3, giving s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[6] - m[9]) / s;
        q.y = (m[8] - m[2]) / s;
        q.z = (m[1] - m[4]) / s;
    }
    else
    {
        // The largest diagonal element leads; ties keep the earlier axis.
        int i = m00 < m11 ? 1 : 0;
        if (m22 > m[5 * i])
            i = 2;
        const int j = (i + 1) % 3;
        const int k = (j + 1) % 3;
        const auto at = [&m](int column, int row) { return m[4 * column + row]; };
        // s is twice the leading component. A half turn about x has the diagonal 1, -1, -1, so s =
        // sqrt(1 + 2 + 1) = 2 and v[0] = 1.
        const float s = std::sqrt(at(i, i) - (at(j, j) + at(k, k)) + 1.0f);
        const float f = 0.5f / s;
        float v[3];
        v[i] = 0.5f * s;
        v[j] = f * (at(i, j) + at(j, i));
        v[k] = f * (at(i, k) + at(k, i));
        q.w = f * (at(j, k) - at(k, j));
        q.x = v[0];
        q.y = v[1];
        q.z = v[2];
    }
    return q;
}

vec3 Project(const mat4x4& model, const mat4x4& view, const mat4x4& projection, float width, float height,
             const vec3& point, bool& ok)
{
    const vec4 clip = projection * (view * (model * vec4(point.x, point.y, point.z, 1.0f)));
    if (clip.w == 0.0f)
    {
        ok = false;
        return vec3(0.0f, 0.0f, 0.0f);
    }
    ok = true;
    const float nx = clip.x / clip.w, ny = clip.y / clip.w, nz = clip.z / clip.w;
    // Moves [-1, 1] to the viewport and depth to [0, 1]: nx = 0 with width 800 gives x = 400.
    return vec3(width * (nx * 0.5f + 0.5f), height * (ny * 0.5f + 0.5f), (nz + 1.0f) * 0.5f);
}

vec3 Unproject(const mat4x4& matrix, float width, float height, const vec3& window, bool& ok)
{
    const vec4 ndc(2.0f * window.x / width - 1.0f, 2.0f * window.y / height - 1.0f, 2.0f * window.z - 1.0f, 1.0f);
    // A singular matrix inverts to the identity, so r.w is then 1 and the ndc point comes back
    // with ok true.
    const vec4 r = matrix.Inverse() * ndc;
    if (r.w == 0.0f)
    {
        ok = false;
        return vec3(0.0f, 0.0f, 0.0f);
    }
    ok = true;
    return vec3(r.x / r.w, r.y / r.w, r.z / r.w);
}
