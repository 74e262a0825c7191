// ZSeparator: a grey one-pixel line between groups of buttons: horizontal across its parent
// (orientation 1) or vertical down it (any other value).
#pragma once

#include "widgets/ZWidget.h"

class ZSeparator : public ZWidget
{
public:
    explicit ZSeparator(int orientation);

    int GetOrientation() const { return mOrientation; }

private:
    int mOrientation;
};
