/*
 * Derives rectangles from corners, margins and other rectangles, working on edges and turning them
 * back into position and size. Contains sorts each axis before testing, whereas Intersection and
 * Union use the edges as they stand.
 */
#include "math/ZRectF.h"

#include "math/MathUtils.h"
#include "math/ZMargins.h"
#include "math/ZRectI.h"

#include <algorithm>

namespace
{
bool ContainsOnAxis(float start, float extent, float p)
{
    // A negative extent swaps the ends: start 5 with extent -3 covers 2 to 5.
    const float lo = extent < 0.0f ? start + extent : start;
    const float hi = extent < 0.0f ? start : start + extent;
    // Must come before the inclusive test, which would otherwise accept a point lying exactly on a
    // collapsed axis.
    if (lo == hi)
        return false;
    return p >= lo && p <= hi;
}
}

ZRectF::ZRectF(const ZRectI& rect)
    : mPosition(static_cast<float>(rect.GetX()), static_cast<float>(rect.GetY())),
      mSize(static_cast<float>(rect.GetWidth()), static_cast<float>(rect.GetHeight()))
{
}

ZRectF ZRectF::FromCorners(float x0, float y0, float x1, float y1)
{
    return ZRectF(x0, y0, x1 - x0, y1 - y0);
}

bool ZRectF::Contains(const vec2& p) const
{
    return ContainsOnAxis(mPosition.x, mSize.x, p.x) && ContainsOnAxis(mPosition.y, mSize.y, p.y);
}

ZRectF ZRectF::Intersection(const ZRectF& o) const
{
    const float x0 = std::max(mPosition.x, o.mPosition.x);
    const float w = std::min(GetRight(), o.GetRight()) - x0;
    // Strictly less, so touching spans pass: 0 to 2 and 2 to 5 give x0 = 2 and w = 0.
    if (w < 0.0f)
        return ZRectF();
    const float y0 = std::max(mPosition.y, o.mPosition.y);
    const float h = std::min(mPosition.y + mSize.y, o.mPosition.y + o.mSize.y) - y0;
    if (h < 0.0f)
        return ZRectF();
    return ZRectF(x0, y0, w, h);
}

ZRectF ZRectF::Union(const ZRectF& o) const
{
    // A zero rectangle is not skipped but counts as the point at its position: uniting the default
    // one with (3, 3, 1, 1) gives (0, 0, 4, 4).
    const float x0 = std::min(mPosition.x, o.mPosition.x);
    const float y0 = std::min(mPosition.y, o.mPosition.y);
    const float x1 = std::max(GetRight(), o.GetRight());
    const float y1 = std::max(mPosition.y + mSize.y, o.mPosition.y + o.mSize.y);
    return ZRectF(x0, y0, x1 - x0, y1 - y0);
}

bool ZRectF::operator==(const ZRectF& o) const
{
    if (this == &o)
        return true;
    return NearlyEqual(mPosition.x, o.mPosition.x) && NearlyEqual(mPosition.y, o.mPosition.y) &&
           NearlyEqual(mSize.x, o.mSize.x) && NearlyEqual(mSize.y, o.mSize.y);
}

ZRectF ZRectF::Expand(const ZMargins& m) const
{
    // The size takes both margins because the position has already moved back by one: x 10, width
    // 20, left 2, right 3 give x 8, width 25.
    return ZRectF(mPosition.x - m.GetLeft(), mPosition.y - m.GetTop(), mSize.x + m.GetLeft() + m.GetRight(),
                  mSize.y + m.GetTop() + m.GetBottom());
}
