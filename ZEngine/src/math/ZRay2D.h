// ZRay2D: a 2D ray (origin and unit direction) with its segment and outline tests, and ZRayCastInfo,
// the record that ray casts fill.
#pragma once

#include "math/vec2.h"

#include <limits>
#include <vector>

struct ZRayCastInfo
{
    bool IsNull = true;
    vec2 Normal;
    vec2 Point;
    // Distance along the ray.
    float Time = std::numeric_limits<float>::max();
};

class ZRay2D
{
public:
    ZRay2D() = default;
    // The direction is kept at unit length; a zero direction stays zero.
    ZRay2D(const vec2& origin, const vec2& direction);

    const vec2& GetOrigin() const { return mOrigin; }
    void SetOrigin(const vec2& origin) { mOrigin = origin; }
    const vec2& GetDirection() const { return mDirection; }
    void SetDirection(const vec2& direction);

    vec2 PointAt(float t) const { return mOrigin + mDirection * t; }

    // The ray against the closed segment a-b; *t is written whenever the two are not parallel (else it
    // becomes the float maximum).
    bool IntersectSegment(const vec2& a, const vec2& b, float* t, float maxT) const;
    // The ray against the closed outline through points: true when it starts outside and passes
    // through (a positive, even number of crossings). The nearest crossing within maxDistance is
    // written with the outward normal of its edge (for a counter-clockwise outline).
    bool IntersectPolygon(const std::vector<vec2>& points, float* t, vec2* point, vec2* normal, float maxDistance) const;

private:
    vec2 mOrigin;
    vec2 mDirection;
};
