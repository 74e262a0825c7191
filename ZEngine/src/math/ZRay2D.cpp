/*
 * Solves a ray against an edge as two linear equations, and builds the outline test on that by
 * counting crossed edges. The constructor and SetDirection both normalise the direction, so t is a
 * distance. A zero direction makes each edge count as parallel, and nothing is hit.
 */
#include "math/ZRay2D.h"

#include <cmath>

ZRay2D::ZRay2D(const vec2& origin, const vec2& direction) : mOrigin(origin), mDirection(direction.Normalize()) {}

void ZRay2D::SetDirection(const vec2& direction)
{
    mDirection = direction.Normalize();
}

bool ZRay2D::IntersectSegment(const vec2& a, const vec2& b, float* t, float maxT) const
{
    const vec2& o = mOrigin;
    const vec2& r = mDirection;
    const float e = r.x * (b.y - a.y) - (b.x - a.x) * r.y;
    if (std::fabs(e) < 1e-6f)
    {
        *t = std::numeric_limits<float>::max();
        return false;
    }
    *t = ((b.y - a.y) * (a.x - o.x) - (b.x - a.x) * (a.y - o.y)) / e;
    // u is the position along a-b. From (0, 0) along (1, 0), the segment (2, -1) to (2, 1) gives e
    // = 2, t = 2 and u = 0.5.
    const float u = ((a.x - o.x) * r.y - (a.y - o.y) * r.x) / e;
    return *t >= 0.0f && u >= 0.0f && u <= 1.0f && *t <= maxT;
}

bool ZRay2D::IntersectPolygon(const std::vector<vec2>& points, float* t, vec2* point, vec2* normal,
                              float maxDistance) const
{
    *t = std::numeric_limits<float>::max();
    *point = mOrigin;
    *normal = mDirection;
    if (points.empty())
        return false;
    int crossings = 0;
    for (size_t i = 0, prev = points.size() - 1; i < points.size(); prev = i++)
    {
        const vec2& a = points[prev];
        const vec2& b = points[i];
        float h = 0.0f;
        if (!IntersectSegment(a, b, &h, std::numeric_limits<float>::max()))
            continue;
        ++crossings;
        // maxDistance limits only the reported hit; farther crossings still count, because the
        // parity test needs them all.
        if (h < *t && h <= maxDistance)
        {
            *t = h;
            *point = PointAt(h);
            *normal = vec2(b.y - a.y, a.x - b.x).Normalize();
        }
    }
    return crossings > 0 && crossings % 2 == 0;
}
