/*
 * Forwards drawing and mouse callbacks to hooks and skips empty ones; Draw alone also runs the
 * base class behaviour, before its hook.
 */
#include "widgets/ZCustomWidget.h"

void ZCustomWidget::Draw()
{
    ZWidget::Draw();
    if (mDrawHook)
        mDrawHook();
}

void ZCustomWidget::OnMouseEnter(const vec2& position)
{
    if (mMouseEnterHook)
        mMouseEnterHook(position);
}

void ZCustomWidget::OnMouseLeave(ZWidget* /*next*/)
{
    if (mMouseLeaveHook)
        mMouseLeaveHook();
}

void ZCustomWidget::OnMouseEvent(ZMouseEvent* event)
{
    if (mMouseHook)
        mMouseHook(event);
}
