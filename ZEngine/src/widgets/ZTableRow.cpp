#include "widgets/ZTableRow.h"

#include <cmath>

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
