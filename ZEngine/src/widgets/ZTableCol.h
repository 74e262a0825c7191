// ZTableCol: a column record of a ZTable, owned by the table; the width counterpart of ZTableRow.
#pragma once

#include <cstdint>

class ZTableCol
{
public:
    // Scripts may still hold the record (from the table's GetCol); they then see it destroyed.
    ~ZTableCol();

    void SetWidth(bool isPercent, float value);

    int32_t mMinWidth = 0;
    int32_t mMaxWidth = 0;
    bool mIsWidthPercent = true;
    float mWidth = 100.0f;
    int32_t mCurrentWidth = 10;
    int32_t mCurrentX = 0;
};
