// ZScrollBar: a bar with a draggable 30-pixel thumb that scrolls another widget, its target, by setting
// the target's scroll offset. ZHScrollBar scrolls horizontally, ZVScrollBar vertically; both dock Fill.
#pragma once

#include "math/ZRectF.h"
#include "widgets/ZWidget.h"

class ZScrollBar : public ZWidget
{
public:
    // Length of the thumb along the bar, whatever the content's size.
    static constexpr float kThumbLength = 30.0f;

    ZScrollBar();

    // Moves the thumb and the target's offset; true when the position had to be clamped to an end of
    // the track. With relative the position is a fraction of the track.
    virtual bool ScrollTo(bool relative, float position) = 0;

    ZWidget* GetThumb() const;
    // Borrowed: the widget whose scroll offset the bar drives.
    void SetTarget(ZWidget* target) { mTarget = target; }
    ZWidget* GetTarget() const { return mTarget; }
    bool IsGrabbing() const { return mGrabbing; }

protected:
    // The shared mouse handling; axis 0 is x, 1 is y.
    void HandleMouse(ZMouseEvent* event, int axis);
    // Both bars: the thumb placed at position on the axis, the target offset following it.
    bool ScrollAlong(int axis, bool relative, float position);

    ZWidget* mTarget = nullptr;
    bool mGrabbing = false;
    // Where inside the thumb the pointer took hold.
    vec2 mGrabOffset{ 0.0f, 0.0f };
};

class ZHScrollBar : public ZScrollBar
{
public:
    ZHScrollBar();
    void OnMouseEvent(ZMouseEvent* event) override;
    bool ScrollTo(bool relative, float x) override;
};

class ZVScrollBar : public ZScrollBar
{
public:
    ZVScrollBar();
    void OnMouseEvent(ZMouseEvent* event) override;
    bool ScrollTo(bool relative, float y) override;
};

// In world space: with includeSelf the node's world rectangle united with the bounds of each child;
// without it the union over the children alone, or the empty rectangle for a node without children.
ZRectF GetContentBounds(ZNode2D* node, bool includeSelf);
