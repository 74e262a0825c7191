/*
 * Scales and compares colours channel by channel, alpha included; scaling limits each result to
 * the range 0 to 1, so 0.75 times 2 gives 1.
 */
#include "physics/geometry/ZColor.h"

#include "physics/geometry/vec2.h"

namespace
{
float Clamp01(float v)
{
    if (v > 1.0f)
        return 1.0f;
    if (v <= 0.0f)
        return 0.0f;
    return v;
}
}

ZColor ZColor::operator*(float f) const
{
    return { Clamp01(r * f), Clamp01(g * f), Clamp01(b * f), Clamp01(a * f) };
}

bool ZColor::operator==(const ZColor& o) const
{
    if (this == &o)
        return true;
    return NearlyEqual(r, o.r) && NearlyEqual(g, o.g) && NearlyEqual(b, o.b) && NearlyEqual(a, o.a);
}
