// Quaternions {w, x, y, z} and the rotation matrices they stand for; projection of points through a
// model, view and projection matrix onto a viewport, and back.
#pragma once

#include "math/mat4x4.h"
#include "math/vec3.h"

struct ZQuaternion
{
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr ZQuaternion() = default;
    constexpr ZQuaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

    // The Hamilton product: the rotation of o followed by this one.
    ZQuaternion operator*(const ZQuaternion& o) const
    {
        return { w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                 w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w };
    }
};

// The rotation matrix of a (unit) quaternion, column-major, translation zero.
mat4x4 QuaternionToMatrix(const ZQuaternion& q);
// The quaternion of the rotation part of a matrix (trace method with the largest-diagonal fallback).
ZQuaternion QuaternionFromMatrix(const mat4x4& m);

// clip = projection * view * model * (point, 1); ok is false and the result zero when clip.w is 0.
vec3 Project(const mat4x4& model, const mat4x4& view, const mat4x4& projection, float width, float height,
             const vec3& point, bool& ok);
// The inverse of Project for a combined matrix: ndc from the window point, through inverse(matrix).
vec3 Unproject(const mat4x4& matrix, float width, float height, const vec3& window, bool& ok);
