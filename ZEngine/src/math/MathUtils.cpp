/*
 * Stateless number and geometry helpers. Degenerate input, such as a zero vector, coincident
 * centres or a segment parallel to the plane, is sorted out before the division or arc sine that
 * could not handle it.
 */
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

bool NearlyEqual(float a, float b)
{
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

vec3 ClampLength(const vec3& v, float maxLength)
{
    const float lengthSq = v.LengthSq();
    // Comparing squares avoids a root for short vectors, and the zero vector leaves here before
    // the division by its length.
    if (lengthSq <= maxLength * maxLength)
        return v;
    return v * (1.0f / std::sqrt(lengthSq)) * maxLength;
}

float DirectionToAngle(const vec2& d)
{
    if (d.x == 0.0f)
        return d.y < 0.0f ? 180.0f : 0.0f;
    if (d.y == 0.0f)
        return d.x > 0.0f ? 90.0f : -90.0f;
    // atan2 counts counter-clockwise from +X, hence the negative factor and the 90: (1, 1) gives
    // 90 - 45 = 45, and (-1, -1) gives 90 + 135 = 225.
    return 90.0f + std::atan2(d.y, d.x) * -57.29578f;
}

int NextPowerOfTwo(int n)
{
    if (n <= 0)
        return 0;
    constexpr int kLargest = 1 << 30;
    if (n > kLargest)
        return kLargest;
    // Starts at the lowest set bit of n and doubles: 12 gives 4, 8, 16, while a power of two is
    // returned at once.
    int r = n & -n;
    while (r < n)
        r <<= 1;
    return r;
}

void GetOuterTangents(const vec2& c1, const vec2& c2, vec2 out[4], float r1, float r2)
{
    const float dx = c1.x - c2.x;
    const float dy = c1.y - c2.y;
    const float distanceSq = dx * dx + dy * dy;
    const float difference = std::max(r1, r2) - std::min(r1, r2);
    const float ratio = distanceSq > 0.0f ? difference * difference / distanceSq : 2.0f;
    // Written as a negation so that a NaN ratio also takes this branch; the 2.0 above sends
    // coincident centres here.
    if (!(ratio <= 1.0f))
    {
        out[0] = c1;
        out[1] = c2;
        out[2] = c1;
        out[3] = c2;
        return;
    }
    const float alpha = std::asin(ratio);
    const float phi = std::atan2(dy, dx);
    const float s1 = std::sin(phi - alpha);
    const float k1 = std::cos(phi - alpha);
    const float s2 = std::sin(phi + alpha);
    const float k2 = std::cos(phi + alpha);
    out[0] = vec2(c1.x + s1 * r1, c1.y - k1 * r1);
    out[1] = vec2(c2.x + s2 * r2, c2.y - k2 * r2);
    out[2] = vec2(c1.x - s1 * r1, c1.y + k1 * r1);
    out[3] = vec2(c2.x - s2 * r2, c2.y + k2 * r2);
}

int IntersectSegmentPlane(const vec3& p0, const vec3& p1, const vec3& planePoint, const vec3& planeNormal, vec3* out)
{
    const vec3 d = p1 - p0;
    const float h = planeNormal.Dot(d);
    const float distance = planeNormal.Dot(p0 - planePoint);
    if (std::fabs(h) < 1e-6f)
        return distance == 0.0f ? 2 : 0;
    // From height 3 to height -1 over the plane, h is -4 and distance 3, so t is 0.75.
    const float t = -distance / h;
    if (t < 0.0f || t > 1.0f)
        return 0;
    if (out)
        *out = p0 + d * t;
    return 1;
}
