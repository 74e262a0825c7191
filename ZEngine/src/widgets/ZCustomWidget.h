// ZCustomWidget: a widget whose drawing and mouse behaviour are callables filled by its owner.
#pragma once

#include "widgets/ZWidget.h"

#include <functional>

class ZCustomWidget : public ZWidget
{
public:
    void Draw() override;
    void OnMouseEnter(const vec2& position) override;
    void OnMouseLeave(ZWidget* next) override;
    void OnMouseEvent(ZMouseEvent* event) override;

    // Runs after the background fill.
    std::function<void()> mDrawHook;
    std::function<void(ZMouseEvent*)> mMouseHook;
    std::function<void(const vec2&)> mMouseEnterHook;
    std::function<void()> mMouseLeaveHook;
};
