// ZConstraint: the base of every position constraint. Once per sub-step Update moves the two or three
// particles it holds (borrowed pointers) directly toward its goal; whoever created it deletes it.
#pragma once

#include "math/vec2.h"

class ZConstraint
{
public:
    virtual ~ZConstraint() = default;
    virtual void Update(float step) = 0;
};

// The point of segment a-b nearest to p; with clamp the parameter stays in [0, 1]. For a = b: a.
inline vec2 ClosestPointOnSegment(const vec2& a, const vec2& b, const vec2& p, bool clamp)
{
    const vec2 ab = b - a;
    const float lengthSq = ab.LengthSq();
    if (lengthSq <= 0.0f)
        return a;
    float t = (p - a).Dot(ab) / lengthSq;
    if (clamp)
    {
        if (t > 1.0f)
            t = 1.0f;
        else if (t <= 0.0f)
            t = 0.0f;
    }
    return a + ab * t;
}
