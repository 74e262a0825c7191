/*
 * Draws a menu separator as a horizontal line at half height, 5 pixels in from either side: y = 3
 * in a 6-pixel row.
 */
#include "widgets/ZContextMenuSeparator.h"

#include "render/ZRender.h"

ZContextMenuSeparator::ZContextMenuSeparator()
{
    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
    SetDockType(ZDockType::Fill);
    SetMargins(0, 0, 0, 0);
}

void ZContextMenuSeparator::Draw()
{
    const vec2 size = GetSize();
    gRender.DrawLine(vec2(5.0f, size.y / 2.0f), vec2(size.x - 5.0f, size.y / 2.0f), vec4(0.5f, 0.5f, 0.5f, 1.0f));
}
