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
    return NearlyEqual(r, o.r) && NearlyEqual(g, o.g) && NearlyEqual(b, o.b) && NearlyEqual(a, o.a);
}
