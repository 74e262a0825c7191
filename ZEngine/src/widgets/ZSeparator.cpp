/*
 * Uses one 1 by 1 size for both orientations: the flagged axis reads it as a share of the parent.
 */
#include "widgets/ZSeparator.h"

ZSeparator::ZSeparator(int orientation) : mOrientation(orientation)
{
    if (orientation == 1)
        mSizePercent.x = true;
    else
        mSizePercent.y = true;
    SetSize(vec2(1.0f, 1.0f));
    SetColor(ZColor(0.5f, 0.5f, 0.5f, 1.0f));
    SetBorderColor(ZColor(0.0f, 0.0f, 0.0f, 0.0f));
}
