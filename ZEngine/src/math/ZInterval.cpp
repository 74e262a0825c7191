/*
 * Maps one draw from the shared generator linearly onto the range.
 */
#include "math/ZInterval.h"

#include "math/ZRandom.h"

float ZInterval::Random() const
{
    return mMin + RandomUnit() * (mMax - mMin);
}
