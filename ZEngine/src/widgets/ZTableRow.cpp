/*
 * Cuts a fixed height to a whole number, so 18.9 is stored as 18, and reports the record's
 * destruction through a hook.
 */
#include "widgets/ZTableRow.h"

#include "core/ZObjectHooks.h"

#include <cmath>

ZTableRow::~ZTableRow()
{
    if (gPlainObjectDestroyedHook)
        gPlainObjectDestroyedHook(this);
}

void ZTableRow::SetHeight(bool isPercent, float value)
{
    if (!isPercent)
    {
        mCurrentHeight = static_cast<int32_t>(std::trunc(value));
        mHeight = static_cast<float>(mCurrentHeight);
    }
    else
        mHeight = value;
    mIsHeightPercent = isPercent;
}
