#include "widgets/ZTableCol.h"

#include <cmath>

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
