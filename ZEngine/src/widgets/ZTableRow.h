// ZTableRow: a row record of a ZTable, owned by the table. The height is a fixed number of pixels or a
// percentage of what the fixed rows leave; the current height and top come from the last layout.
#pragma once

#include <cstdint>

class ZTableRow
{
public:
    // Scripts may still hold the record (from the table's GetRow); they then see it destroyed.
    ~ZTableRow();

    // A fixed row takes the whole number at once as its current height; a percent row waits for the
    // table's next layout.
    void SetHeight(bool isPercent, float value);

    int32_t mMinHeight = 0;
    int32_t mMaxHeight = 0;
    bool mIsHeightPercent = true;
    float mHeight = 100.0f;
    int32_t mCurrentHeight = 10;
    int32_t mCurrentY = 0;
};
