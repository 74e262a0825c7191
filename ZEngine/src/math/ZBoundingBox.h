// ZBoundingBox: an axis-aligned box given by its min and max corners.
#pragma once

#include "math/vec2.h"

#include <algorithm>

struct ZBoundingBox
{
    vec2 mMin{ 0.0f, 0.0f };
    vec2 mMax{ 0.0f, 0.0f };

    ZBoundingBox() = default;
    // One point given twice starts a box at that point.
    ZBoundingBox(const vec2& a, const vec2& b)
        : mMin(std::min(a.x, b.x), std::min(a.y, b.y)), mMax(std::max(a.x, b.x), std::max(a.y, b.y))
    {
    }

    void Expand(const vec2& p)
    {
        mMin.x = std::min(mMin.x, p.x);
        mMin.y = std::min(mMin.y, p.y);
        mMax.x = std::max(mMax.x, p.x);
        mMax.y = std::max(mMax.y, p.y);
    }

    void Inflate(float amount)
    {
        mMin.x -= amount * 0.5f;
        mMin.y -= amount * 0.5f;
        mMax.x += amount * 0.5f;
        mMax.y += amount * 0.5f;
    }

    bool IsValid() const { return mMin.x <= mMax.x && mMin.y <= mMax.y; }
};
