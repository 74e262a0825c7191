#include "math/ZBoundingBox.h"

namespace
{
ZBoundingBox MakeEmpty()
{
    ZBoundingBox box;
    box.mMin = vec2(1.0f, 1.0f);
    box.mMax = vec2(-1.0f, -1.0f);
    return box;
}
} // namespace

const ZBoundingBox ZBoundingBox::Empty = MakeEmpty();

bool ZBoundingBox::IntersectRay(const vec2& origin, const vec2& direction, float* tNear, float* tFar, bool forwardOnly,
                                float maxDistance) const
{
    // A zero component gives an infinite inverse, which the min and max below handle; 0 * inf (an
    // origin on a slab's plane) gives NaN, which they skip.
    const vec2 inv(1.0f / direction.x, 1.0f / direction.y);
    const float t1x = inv.x * (mMin.x - origin.x);
    const float t2x = inv.x * (mMax.x - origin.x);
    const float t1y = inv.y * (mMin.y - origin.y);
    const float t2y = inv.y * (mMax.y - origin.y);
    *tNear = std::max(std::min(t1x, t2x), std::min(t1y, t2y));
    *tFar = std::min(std::max(t1x, t2x), std::max(t1y, t2y));
    if (*tNear > maxDistance)
        return false;
    return *tNear <= *tFar && (!forwardOnly || *tFar >= 0.0f);
}
