/*
 * Draws an interpolator's curve and lets the mouse move the two control points of a Bezier one.
 * Drawing and hit testing both go through CurveToLocal, so a point is grabbed where it is seen. A
 * drag lasts in mDraggedHandle from the press to the release, and each move writes to the
 * interpolator, which Draw reads afresh.
 */
#include "editor/panels/ZCurveEditor.h"

#include "animation/ZInterpolator.h"
#include "animation/ZInterpolatorBezier.h"
#include "platform/ZMouseEvent.h"
#include "render/ZRender.h"

namespace
{
const vec4 kGrey{ 0.5f, 0.5f, 0.5f, 1.0f };
const vec4 kBlack{ 0.0f, 0.0f, 0.0f, 1.0f };
const vec4 kWhite{ 1.0f, 1.0f, 1.0f, 1.0f };
constexpr int kSegments = 256;

// The cubic Bezier from (0, 0) to (1, 1): the first end adds nothing and the last adds just its
// weight. At t = 0.5 the weights of a, b and the last end are 0.375, 0.375 and 0.125.
vec2 BezierPoint(const vec2& a, const vec2& b, float t)
{
    const float u = 1.0f - t;
    const float ca = 3.0f * u * u * t, cb = 3.0f * u * t * t, cd = t * t * t;
    return vec2(ca * a.x + cb * b.x + cd, ca * a.y + cb * b.y + cd);
}
} // namespace

ZCurveEditor::ZCurveEditor()
{
    mBorderColor = ZColor(0.5f, 0.5f, 0.5f, 1.0f);
    SetColor(ZColor(1.0f, 1.0f, 1.0f, 1.0f));
}

ZCurveEditor::~ZCurveEditor() = default;

void ZCurveEditor::SetInterpolator(ZInterpolator* interpolator)
{
    mInterpolator = interpolator;
    mDraggedHandle = 0;
}

vec2 ZCurveEditor::CurveToLocal(const vec2& point)
{
    const vec2 size = GetSize();
    // In a widget of 200 by 100, the point (0.25, 0.75) lands at (50, 25), because y is turned
    // over.
    return vec2(size.x * point.x, size.y - size.y * point.y);
}

void ZCurveEditor::Draw()
{
    ZWidget::Draw();
    if (!mInterpolator)
        return;
    if (mInterpolator->GetKind() == ZInterpolator::Bezier)
    {
        auto* bezier = static_cast<ZInterpolatorBezier*>(mInterpolator);
        const vec2 a = bezier->GetControlA(), b = bezier->GetControlB();
        for (int i = 0; i < kSegments; ++i)
            gRender.DrawLine(CurveToLocal(BezierPoint(a, b, float(i) / kSegments)),
                             CurveToLocal(BezierPoint(a, b, float(i + 1) / kSegments)), kGrey);
        const vec2 start = CurveToLocal(vec2(0.0f, 0.0f)), end = CurveToLocal(vec2(1.0f, 1.0f));
        const vec2 sa = CurveToLocal(a), sb = CurveToLocal(b);
        gRender.DrawLine(sa, start, kBlack);
        gRender.DrawLine(sb, end, kBlack);
        // Each black disc is later covered by a smaller white one, which leaves a ring. The discs
        // come after the lines to hide their ends.
        for (const vec2& at : { start, end })
            gRender.FillEllipse(at, vec2(10.0f, 10.0f), kBlack, true, 32);
        for (const vec2& at : { start, end })
            gRender.FillEllipse(at, vec2(7.0f, 7.0f), kWhite, true, 32);
        for (const vec2& at : { sa, sb })
            gRender.FillEllipse(at, vec2(10.0f, 10.0f), kBlack, true, 32);
        for (const vec2& at : { sa, sb })
            gRender.FillEllipse(at, vec2(7.0f, 7.0f), kWhite, true, 32);
    }
    else if (mInterpolator->GetKind() == ZInterpolator::Linear)
    {
        for (int i = 0; i < kSegments; ++i)
        {
            const float t0 = float(i) / kSegments, t1 = float(i + 1) / kSegments;
            gRender.DrawLine(CurveToLocal(vec2(t0, mInterpolator->ModifyTime(t0))),
                             CurveToLocal(vec2(t1, mInterpolator->ModifyTime(t1))), kGrey);
        }
    }
}

void ZCurveEditor::OnMouseEvent(ZMouseEvent* event)
{
    if (!event || !mInterpolator || mInterpolator->GetKind() != ZInterpolator::Bezier)
        return;
    auto* bezier = static_cast<ZInterpolatorBezier*>(mInterpolator);
    const vec2 size = GetSize();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    const vec3 local = WorldToLocal(vec3(event->mPosition.x, event->mPosition.y, 0.0f));
    const vec2 pointer(local.x, local.y);
    // The inverse of CurveToLocal, not limited here to the range 0 to 1 when the pointer leaves
    // the widget.
    const vec2 p(local.x / size.x, 1.0f - local.y / size.y);
    auto near = [&](const vec2& control) {
        const vec2 d = CurveToLocal(control) - pointer;
        // Squares are compared, so no root is needed: an offset of (6, 7) gives 85, under 100, and
        // grabs, while (8, 6) gives exactly 100 and does not.
        return d.x * d.x + d.y * d.y < kGrabDistance * kGrabDistance;
    };
    // Takes any handle but 1 for ControlB, so it must run only while a drag is on.
    auto moveDragged = [&] {
        if (mDraggedHandle == 1)
            bezier->SetControlA(p);
        else
            bezier->SetControlB(p);
    };
    if (event->mType == ZMouseEventType::MouseDown && event->mButton == ZMouseButton::Left && mDraggedHandle == 0)
    {
        if (near(bezier->GetControlA()))
            mDraggedHandle = 1;
        else if (near(bezier->GetControlB()))
            mDraggedHandle = 2;
        if (mDraggedHandle != 0)
            moveDragged();
        event->SetHandled(true);
        return;
    }
    if ((event->mType == ZMouseEventType::MouseMove || event->mType == ZMouseEventType::MouseUp) && mDraggedHandle != 0)
    {
        // Comes before the reset below, so the release position still goes to the dragged point.
        moveDragged();
        event->SetHandled(true);
        if (event->mType == ZMouseEventType::MouseUp)
            mDraggedHandle = 0;
    }
}
