/*
 * Turns pointer moves into a new position or size for one widget. Begin refuses the drag when
 * there is nothing to move or resize, and otherwise takes the press position as the reference
 * point. The first move fixes the edge, the pointer offset and the starting rectangle, and later
 * moves measure against these, so rounding does not pile up from move to move.
 */
#include "widgets/ZDragHandlerDefault.h"

#include "platform/ZMouseEvent.h"
#include "widgets/ZUIManager.h"

ZDragHandlerDefault::ZDragHandlerDefault(ZWidget* widget) : mWidget(widget) {}

bool ZDragHandlerDefault::Begin()
{
    if (!mWidget)
    {
        mFinished = true;
        return false;
    }
    if (!mWidget->IsMovable() && !mWidget->IsResizable())
        return false;
    mStartPoint = ZUIManager::Instance()->GetPressPosition();
    return true;
}

// The bottom edge stays put while the top follows the pointer. With the widget at y 100, 50 high
// and an offset of -1, a pointer at 91 gives y 90 and height 60.
void ZDragHandlerDefault::MoveTop(const vec2& point)
{
    const vec3 position = mWidget->GetPosition();
    const vec2 size = mWidget->GetSize();
    const float bottom = position.y + size.y;
    const float y = point.y + mOffset.y;
    mWidget->SetPosition(vec3(position.x, y, 0.0f));
    mWidget->SetSize(vec2(size.x, bottom - y));
}

// As MoveTop, with the right edge held. It writes back the current height, so a corner drag can
// call it after MoveTop without undoing that change.
void ZDragHandlerDefault::MoveLeft(const vec2& point)
{
    const vec3 position = mWidget->GetPosition();
    const vec2 size = mWidget->GetSize();
    const float right = position.x + size.x;
    const float x = point.x + mOffset.x;
    mWidget->SetPosition(vec3(x, position.y, 0.0f));
    mWidget->SetSize(vec2(right - x, size.y));
}

void ZDragHandlerDefault::OnMouseEvent(ZMouseEvent* event)
{
    if (mFinished || !mWidget)
        return;
    const bool ends = event->mType == ZMouseEventType::MouseUp || event->mType == ZMouseEventType::MouseLost;
    // Releasing another button does not end this drag, unlike in the base class.
    if (ends && event->mButton == ZMouseButton::Left)
    {
        mWidget->OnDragEnd(event);
        mFinished = true;
        return;
    }
    if (event->mType == ZMouseEventType::MouseMove)
    {
        const vec2 p = event->mPosition;
        if (!mStarted)
        {
            // The edge is looked up at the press point, not at the pointer, which may have left
            // the border band by now.
            mEdge = mWidget->GetResizeEdge(mStartPoint);
            mStarted = true;
            const vec3 position = mWidget->GetPosition();
            mOffset = vec2(position.x - mStartPoint.x, position.y - mStartPoint.y);
            mStartRect = ZRectF(vec2(position.x, position.y), mWidget->GetSize());
        }
        const float dx = p.x - mStartPoint.x;
        const float dy = p.y - mStartPoint.y;
        const vec2 start = mStartRect.mSize;
        switch (mEdge)
        {
        case ResizeEdgeNone:
            mWidget->SetPosition(vec3(p.x + mOffset.x, p.y + mOffset.y, 0.0f));
            mWidget->OnDragMove(p);
            break;
        case ResizeEdgeTop: MoveTop(p); break;
        case ResizeEdgeBottom: mWidget->SetSize(vec2(start.x, start.y + dy)); break;
        case ResizeEdgeLeft: MoveLeft(p); break;
        case ResizeEdgeRight: mWidget->SetSize(vec2(start.x + dx, start.y)); break;
        case ResizeEdgeTopLeft:
            MoveTop(p);
            MoveLeft(p);
            break;
        case ResizeEdgeTopRight:
            MoveTop(p);
            // The height is read back because MoveTop has just changed it; start.y would undo
            // that.
            mWidget->SetSize(vec2(start.x + dx, mWidget->GetSize().y));
            break;
        case ResizeEdgeBottomLeft:
            MoveLeft(p);
            mWidget->SetSize(vec2(mWidget->GetSize().x, start.y + dy));
            break;
        case ResizeEdgeBottomRight:
            mWidget->SetSize(vec2(start.x + dx, start.y + dy));
            break;
        }
    }
    mWidget->UpdateMatrixIfNeeded();
}
