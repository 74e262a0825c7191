// The vertex of every drawable: 48 bytes, uploaded to GL exactly as it lies in memory.
// Attribute locations: vPosition 0, vNormal 1, vColor 2, vTexCoord 3.
#pragma once

#include "math/vec2.h"
#include "math/vec3.h"
#include "math/vec4.h"

struct ZVertex
{
    vec3 mPosition{0.0f, 0.0f, 0.0f};
    vec2 mTexCoord{0.0f, 0.0f};
    vec4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    vec3 mNormal{0.0f, 0.0f, 0.0f};

    void SetColor(const vec4& color) { mColor = color; }

    // Two triangles of an axis-aligned quad at z 0, every vertex in the colour; normals untouched.
    static void SetQuad(ZVertex* six, const vec4& color, float x0, float y0, float x1, float y1, float s0,
                        float t0, float s1, float t1);
};

static_assert(sizeof(ZVertex) == 48, "ZVertex is uploaded as 48 tightly packed bytes");

inline vec3 vec3FromVec2(float x, float y)
{
    return vec3(x, y, 0.0f);
}
