// ZScrollBar: the thumb, its drag, and the mapping of the thumb's place on the track to the target's
// scroll offset (the content's overflow spread over the track).
#include "widgets/ZScrollBar.h"

#include "platform/ZMouseEvent.h"

#include <algorithm>

namespace
{
const ZColor kIdleThumb(0.5f, 0.5f, 0.5f, 1.0f);
const ZColor kHeldThumb(1.0f, 0.647f, 0.0f, 1.0f);

float& Axis(vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float Axis(const vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// The thumb spans the bar's thickness through a percent size on that axis, so it follows the bar
// when resized, and keeps a fixed length along the other axis.
ZWidget* MakeThumb(bool horizontal)
{
    ZWidget* thumb = new ZWidget();
    if (horizontal)
    {
        thumb->mSizePercent.y = true;
        thumb->SetSize(vec2(ZScrollBar::kThumbLength, 1.0f));
    }
    else
    {
        thumb->mSizePercent.x = true;
        thumb->SetSize(vec2(1.0f, ZScrollBar::kThumbLength));
    }
    thumb->SetPosition(vec3(0.0f, 0.0f, 0.0f));
    thumb->SetColor(kIdleThumb);
    return thumb;
}
} // namespace

ZRectF GetContentBounds(ZNode2D* node, bool includeSelf)
{
    if (!node)
        return ZRectF();
    // Until `any` is set there is no real rectangle yet, so the first child's bounds replace the
    // empty one; uniting with it could stretch the result to the origin. The recursion passes
    // true, so descendants at every depth count.
    bool any = includeSelf;
    ZRectF bounds = includeSelf ? node->GetWorldRect() : ZRectF();
    for (ZNode2D* child : node->GetChilds())
    {
        const ZRectF childBounds = GetContentBounds(child, true);
        bounds = any ? bounds.Union(childBounds) : childBounds;
        any = true;
    }
    return bounds;
}

ZScrollBar::ZScrollBar()
{
    SetDockType(ZDockType::Fill);
}

ZWidget* ZScrollBar::GetThumb() const
{
    // The thumb is recognised by its place as the first child, which the constructors of both bars
    // arrange; a widget put in front of it would be moved and coloured in its stead.
    return mChilds.empty() ? nullptr : dynamic_cast<ZWidget*>(mChilds.front());
}

bool ZScrollBar::ScrollAlong(int axis, bool relative, float position)
{
    ZWidget* thumb = GetThumb();
    // A bar nobody pointed at a widget yet has nothing to scroll.
    if (!mTarget || !thumb)
        return false;
    const float content = Axis(GetContentBounds(mTarget, false).mSize, axis);
    const float target = Axis(mTarget->GetSize(), axis);
    const float overflow = content - target;
    // Content smaller than the target never scrolls. An exact fit stops the vertical bar alone: a
    // horizontal thumb still moves, with a ratio of 0.
    if (overflow < 0.0f || (axis == 1 && overflow <= 0.0f))
        return false;
    const float bar = Axis(GetSize(), axis);
    const float thumbLength = Axis(thumb->GetSize(), axis);
    const float travel = bar - thumbLength;
    if (relative)
    {
        // The fraction is of the thumb's travel, not of the bar's length, so 1 puts the thumb
        // flush with the far end.
        position = travel * position;
        mGrabOffset = vec2(0.0f, 0.0f);
    }
    // A thumb as long as the bar or longer leaves no track to map the overflow onto.
    if (travel <= 0.0f)
        return false;
    // Target pixels per thumb pixel: a 230 bar with a 30 thumb has a travel of 200, so an overflow
    // of 400 gives 2, and a thumb at 50 sets an offset of -100.
    const float ratio = overflow / travel;
    bool clamped = position < 0.0f;
    position = std::max(position, 0.0f);
    if (position + thumbLength > bar)
    {
        position = bar - thumbLength;
        clamped = true;
    }
    vec3 place(0.0f, 0.0f, 0.0f);
    (axis == 0 ? place.x : place.y) = position;
    thumb->SetPosition(place);
    vec2 offset = mTarget->mScrollOffset;
    // Negative because the content moves against the thumb. The other axis keeps the offset read
    // above, so the two bars can share one target.
    Axis(offset, axis) = ratio * -Axis(vec2(thumb->GetPosition().x, thumb->GetPosition().y), axis);
    mTarget->SetScrollOffset(offset);
    return clamped;
}

void ZScrollBar::HandleMouse(ZMouseEvent* event, int axis)
{
    ZWidget* thumb = GetThumb();
    if (!thumb)
        return;
    const vec3 local = WorldToLocal(vec3(event->mPosition.x, event->mPosition.y, 0.0f));
    if (event->mButton == ZMouseButton::Left && event->mType == ZMouseEventType::MouseDown)
    {
        if (thumb->GetWorldRect().Contains(event->mPosition))
        {
            thumb->SetColor(kHeldThumb);
            mGrabbing = true;
            const vec3 at = thumb->GetPosition();
            // Keeps the grabbed point under the pointer: pressed at 62 with the thumb at 50 stores
            // 12, and a move to 80 then asks for 68.
            mGrabOffset = vec2(local.x - at.x, local.y - at.y);
            event->SetHandled(true);
        }
    }
    else if (event->mButton == ZMouseButton::Left && event->mType == ZMouseEventType::MouseUp)
    {
        // Release has no hit test, so a drag ending off the thumb still lets go.
        thumb->SetColor(kIdleThumb);
        mGrabbing = false;
        event->SetHandled(true);
    }
    else if (event->mType == ZMouseEventType::MouseMove && mGrabbing)
    {
        ScrollTo(false, Axis(vec2(local.x, local.y), axis) - Axis(mGrabOffset, axis));
        event->SetHandled(true);
    }
}

ZHScrollBar::ZHScrollBar()
{
    AttachChild(MakeThumb(true));
}

void ZHScrollBar::OnMouseEvent(ZMouseEvent* event)
{
    HandleMouse(event, 0);
}

bool ZHScrollBar::ScrollTo(bool relative, float x)
{
    return ScrollAlong(0, relative, x);
}

ZVScrollBar::ZVScrollBar()
{
    AttachChild(MakeThumb(false));
}

void ZVScrollBar::OnMouseEvent(ZMouseEvent* event)
{
    HandleMouse(event, 1);
}

bool ZVScrollBar::ScrollTo(bool relative, float y)
{
    return ScrollAlong(1, relative, y);
}
