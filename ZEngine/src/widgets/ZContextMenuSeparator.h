// ZContextMenuSeparator: the grey line between groups of a context menu.
#pragma once

#include "widgets/ZWidget.h"

class ZContextMenuSeparator : public ZWidget
{
public:
    ZContextMenuSeparator();

    void Draw() override;
};
