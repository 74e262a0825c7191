/*
 * Takes a fixed width as current at once, cut to a whole number, while a percentage leaves the
 * current width alone.
 */
#include "widgets/ZTableCol.h"

#include "core/ZObjectHooks.h"

#include <cmath>

ZTableCol::~ZTableCol()
{
    if (gPlainObjectDestroyedHook)
        gPlainObjectDestroyedHook(this);
}

void ZTableCol::SetWidth(bool isPercent, float value)
{
    if (!isPercent)
    {
        mCurrentWidth = static_cast<int32_t>(std::trunc(value));
        mWidth = static_cast<float>(mCurrentWidth);
    }
    else
        mWidth = value;
    mIsWidthPercent = isPercent;
}
