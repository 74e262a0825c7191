// ZContextView: a widget that marks a popup. The UI manager keeps such a widget inside the window
// when it is added and closes all of them when a press begins outside them.
#pragma once

#include "widgets/ZWidget.h"

class ZContextView : public ZWidget
{
public:
    ZContextView() = default;
    ~ZContextView() override;
};
