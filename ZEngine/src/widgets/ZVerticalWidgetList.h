// ZVerticalWidgetList: stacks its child widgets from the top down and takes their total height; a list
// inside a list brings the outer one up to date too. Only attaching relayouts.
#pragma once

#include "widgets/ZWidget.h"

class ZVerticalWidgetList : public ZWidget
{
public:
    ZVerticalWidgetList();
    ZMetaData* GetMetaData() const override;
    static void Reflect(ZMetaData& meta);

    // Refuses a widget whose height is in percent.
    bool AttachChild(ZNode2D* child) override;
    void Relayout();
};
