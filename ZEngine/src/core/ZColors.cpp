// The clamped colour sum.
#include "core/ZColors.h"

#include "math/vec2.h"

// Alpha is summed and clamped like the colours: 0.7 + 0.6 gives 1.
ZColor AddClamped(const ZColor& a, const ZColor& b)
{
    return ZColor(Clamp01(a.r + b.r), Clamp01(a.g + b.g), Clamp01(a.b + b.b), Clamp01(a.a + b.a));
}
