// ZBoundingBox: an axis-aligned box given by its min and max corners (the physics broad phase, ray
// casts, mesh bounds). Valid when min <= max on both axes.
#pragma once

#include "math/vec2.h"

#include <algorithm>

struct ZBoundingBox
{
    vec2 mMin{ 0.0f, 0.0f };
    vec2 mMax{ 0.0f, 0.0f };

    ZBoundingBox() = default;
    // The corners in either order; one point given twice starts a box at that point.
    ZBoundingBox(const vec2& a, const vec2& b)
        : mMin(std::min(a.x, b.x), std::min(a.y, b.y)), mMax(std::max(a.x, b.x), std::max(a.y, b.y))
    {
    }

    // Touching boxes overlap.
    bool Overlaps(const ZBoundingBox& o) const
    {
        return !(mMin.x > o.mMax.x || o.mMin.x > mMax.x || mMin.y > o.mMax.y || o.mMin.y > mMax.y);
    }

    // Edges included.
    bool Contains(const vec2& p) const { return mMin.x <= p.x && p.x <= mMax.x && mMin.y <= p.y && p.y <= mMax.y; }

    // The slab test. tNear and tFar are always written; without forwardOnly a box lying wholly behind
    // the origin on the ray's line passes.
    bool IntersectRay(const vec2& origin, const vec2& direction, float* tNear, float* tFar, bool forwardOnly,
                      float maxDistance) const;

    void Expand(const vec2& p)
    {
        mMin.x = std::min(mMin.x, p.x);
        mMin.y = std::min(mMin.y, p.y);
        mMax.x = std::max(mMax.x, p.x);
        mMax.y = std::max(mMax.y, p.y);
    }

    // Grows the box by amount in width and in height, half on each side.
    void Inflate(float amount)
    {
        mMin.x -= amount * 0.5f;
        mMin.y -= amount * 0.5f;
        mMax.x += amount * 0.5f;
        mMax.y += amount * 0.5f;
    }

    bool IsValid() const { return mMin.x <= mMax.x && mMin.y <= mMax.y; }
    vec2 GetSize() const { return mMax - mMin; }

    // Min (1, 1), max (-1, -1): invalid; bounds of nothing.
    static const ZBoundingBox Empty;
};
