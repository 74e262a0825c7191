/*
 * Pure float maths in degrees: one function turns a vector into an angle, the other keeps an angle
 * within limits.
 */
#include "animation/ik/ZIKMath.h"

#include <cmath>

float ZUtils_vec2_Angle2(const vec2& v)
{
    if (v.x == 0.0f)
    {
        if (v.y == 0.0f)
            return 0.0f;
        return v.y > 0.0f ? 90.0f : -90.0f;
    }
    if (v.y == 0.0f)
        return v.x > 0.0f ? 0.0f : -180.0f;
    return std::atan2(v.y, v.x) * 57.29578f;
}

float ApplyJointLimits(float r, float min, float max, float current)
{
    bool inside = false;
    // With min 150 and max -150, r 170 passes, while r 0 with current 100 gives 150.
    if (min < max)
        inside = min <= r && r <= max;
    else if (min * max >= 0.0f)
        inside = (-180.0f <= r && r < max) || (min < r && r <= 180.0f);
    else
        inside = r <= max || r >= min;
    if (inside)
        return r;
    return std::fabs(max - current) < std::fabs(min - current) ? max : min;
}
