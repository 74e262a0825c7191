// ZDragHandlerDefault: the drag every widget's default OnDragStart begins. It moves its widget with the
// pointer, or resizes it from the border band in which the press began; the first move decides which.
#pragma once

#include "math/ZRectF.h"
#include "math/vec2.h"
#include "widgets/ZDragHandler.h"
#include "widgets/ZWidget.h"

class ZDragHandlerDefault : public ZDragHandler
{
public:
    explicit ZDragHandlerDefault(ZWidget* widget);

    bool Begin() override;
    void OnMouseEvent(ZMouseEvent* event) override;

    ZWidget* GetWidget() const { return mWidget.get(); }
    ZResizeEdge GetEdge() const { return mEdge; }

private:
    void MoveTop(const vec2& point);
    void MoveLeft(const vec2& point);

    // Held for the drag's duration, so that a widget closed mid-drag is never touched after it died.
    ptr<ZWidget> mWidget;
    bool mStarted = false;
    ZResizeEdge mEdge = ResizeEdgeNone;
    vec2 mOffset{ 0.0f, 0.0f };
    ZRectF mStartRect;
    vec2 mStartPoint{ 0.0f, 0.0f };
};
