/*
 * Scales colours, alpha included, and compares them channel by channel, with a colour object
 * always equal to itself.
 */
#include "math/ZColor.h"

#include "math/vec2.h"

ZColor ZColor::operator*(float f) const
{
    return { Clamp01(r * f), Clamp01(g * f), Clamp01(b * f), Clamp01(a * f) };
}

bool ZColor::operator==(const ZColor& o) const
{
    if (this == &o)
        return true;
    return RelativelyEqual(r, o.r) && RelativelyEqual(g, o.g) && RelativelyEqual(b, o.b) && RelativelyEqual(a, o.a);
}
