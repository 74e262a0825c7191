// ZCurveEditor: the timing curve of one key's interpolator, from (0, 0) at the bottom-left corner to
// (1, 1) at the top-right one; the two control points of a Bezier interpolator are dragged with the
// left button and written straight into it. The interpolator is borrowed: whoever shows one sets null
// before it goes.
#pragma once

#include "widgets/ZWidget.h"

class ZInterpolator;

class ZCurveEditor : public ZWidget
{
public:
    // A press this close to a control point (in points) grabs it.
    static constexpr float kGrabDistance = 10.0f;

    ZCurveEditor();
    ~ZCurveEditor() override;

    void Draw() override;
    void OnMouseEvent(ZMouseEvent* event) override;

    // Shows that interpolator, or none, and ends a drag.
    void SetInterpolator(ZInterpolator* interpolator);
    ZInterpolator* GetInterpolator() const { return mInterpolator; }
    // 0 none, 1 "ControlA", 2 "ControlB".
    int GetDraggedHandle() const { return mDraggedHandle; }
    // A curve point in the widget's own coordinates (y downward).
    vec2 CurveToLocal(const vec2& point);

private:
    int mDraggedHandle = 0;
    ZInterpolator* mInterpolator = nullptr;
};
